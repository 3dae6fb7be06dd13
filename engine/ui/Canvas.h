#pragma once
// The root of an interface tree. Layout is authored at a reference resolution (1080 x 1920
// portrait); the canvas scales it to the screen, matching the width, the height or a blend of the
// two (in log space, so halving one and doubling the other cancels out). Canvases draw in ascending
// sortOrder, over the 3D cameras, and the highest sortOrder is hit first.
//
// The object that carries the Canvas needs a RectTransform, and a CanvasRenderer to be drawn;
// Canvas::Create makes all three.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
  public:
    Vector2 referenceResolution{1080.0f, 1920.0f};  // canvas units
    float matchWidthOrHeight = 0.5f;                // 0 matches the width, 1 the height
    int sortOrder = 0;

    // A new object with a Canvas, a RectTransform and a CanvasRenderer, at the root of the scene.
    static Canvas* Create(std::string name = "Canvas", int sortOrder = 0);

    // Pixels of the surface the interface is drawn on (engine::Screen, which the renderer keeps at
    // the window's drawable size).
    static Vector2 screenSize();

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's extent in canvas units.
    Vector2 canvasSize() const;
    Vector2 ScreenToCanvas(Vector2 pixels) const { return pixels / scaleFactor(); }
    Vector2 CanvasToScreen(Vector2 units) const { return units * scaleFactor(); }

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;

    // Appends this canvas's graphics, in draw order, to `mesh` (positions in screen pixels).
    void BuildDrawList(UiMesh& mesh) const;

    // Active root canvases, lowest sortOrder first (creation order among equals).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
};

}  // namespace engine
