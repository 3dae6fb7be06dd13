#pragma once
// Draws one root canvas through the renderer, as an overlay: its UI mesh becomes a screen-space
// mesh (one sub-mesh per atlas page) that only the overlay camera draws, after every 3D camera.
// Canvas::Create adds one; the overlay camera is made on first use and survives scene loads.

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class CanvasRenderer : public Renderer {
  public:
    // Depth of the overlay camera: above any camera the game makes (they use 0..100).
    static constexpr float kOverlayDepth = 10000.0f;

    // The camera that draws every canvas, made (and kept across scene loads) if missing.
    static Camera* EnsureOverlayCamera();
    static Camera* overlayCamera();

    Bounds bounds() const override { return mesh_.bounds(); }
    bool drawsInterface() const override { return true; }
    bool Prepare(const Camera& camera, RenderDraw& out) override;

    // The UI mesh built for the last frame drawn.
    const UiMesh& lastUiMesh() const { return ui_; }

  private:
    UiMesh ui_;
    Mesh mesh_{"Canvas"};
    std::vector<const AtlasPage*> pages_;
};

}  // namespace engine
