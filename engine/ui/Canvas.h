#pragma once
// The root of an interface tree. Layout is authored at a reference resolution (1080 x 1920
// portrait); the canvas scales it to the screen, matching the width, the height or a blend of the
// two (in log space, so halving one and doubling the other cancels out). Canvases draw in ascending
// sortOrder, over the 3D cameras, and the highest sortOrder is hit first.
//
// The object that carries the Canvas needs a RectTransform, and a CanvasRenderer to be drawn;
// Canvas::Create makes all three.
//
// A Canvas on an object inside another canvas's tree, with overrideSorting set, is a nested canvas:
// it keeps the outer canvas's space and scale (its elements are laid out like any other), but its
// subtree draws apart, at its own sortOrder among all canvases, and is hit in that order too. Flying
// coins on a nested canvas above a popup draw over the popup's later panels. It still takes the
// alpha, locks and masks of the elements above it. Canvas::CreateNested makes one.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RectTransform;

class Canvas final : public Component {
  public:
    Vector2 referenceResolution{1080.0f, 1920.0f};  // canvas units
    float matchWidthOrHeight = 0.5f;                // 0 matches the width, 1 the height
    int sortOrder = 0;
    bool overrideSorting = false;  // on a nested canvas: draw apart at sortOrder

    // A new object with a Canvas, a RectTransform and a CanvasRenderer, at the root of the scene.
    static Canvas* Create(std::string name = "Canvas", int sortOrder = 0);
    // A new nested canvas under `parent` (an element of a canvas) that fills it and draws at sortOrder.
    static Canvas* CreateNested(GameObject* parent, std::string name, int sortOrder);

    // Pixels of the surface the interface is drawn on (engine::Screen, which the renderer keeps at
    // the window's drawable size).
    static Vector2 screenSize();

    // Screen pixels per canvas unit (a nested canvas's are its root canvas's).
    float scaleFactor() const;
    // The canvas's extent in canvas units.
    Vector2 canvasSize() const;
    // canvasSize() of this canvas taken as its own root, without asking which canvas is on top
    // (its RectTransform asks this while working that out).
    Vector2 OwnCanvasSize() const;

    Canvas();
    ~Canvas() override;
    Vector2 ScreenToCanvas(Vector2 pixels) const { return pixels / scaleFactor(); }
    Vector2 CanvasToScreen(Vector2 units) const { return units * scaleFactor(); }

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    // The outermost canvas above (or this one); its scale and size are this canvas's.
    const Canvas* rootCanvas() const;
    // Root canvases, and nested ones with overrideSorting: the canvases that draw on their own.
    bool drawsApart() const;

    // Appends this canvas's graphics, in draw order, to `mesh` (positions in screen pixels).
    void BuildDrawList(UiMesh& mesh) const;

    // Active root canvases, lowest sortOrder first (creation order among equals).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    // Every canvas that draws apart, lowest sortOrder first; among equals, roots in creation order,
    // each followed by its nested canvases in creation order. The pointer hits them in reverse.
    static std::vector<Canvas*> CanvasesInDrawOrder();
};

}  // namespace engine
