#pragma once
// Draws every camera once per frame in the engine's Render phase: for each camera in depth order,
// OnPreCull on the components of the camera's object, culling by layer and by the camera's culling
// matrix, sorting (opaque by queue then near to far; transparent by queue, sorting order, then far
// to near), OnPreRender, then the backend draws the pass. A background pass that only blends (the
// sky) is drawn after the next pass's opaque draws, on the far plane (CameraPass::behind).

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Renderer;

class RenderSystem : public EngineSystem {
  public:
    // Installs the system in the engine with this backend (replacing any earlier one).
    static RenderSystem& Install(std::unique_ptr<RenderBackend> backend);
    static void Uninstall();
    static RenderSystem* instance();
    // False only while an installed backend wants no draws (a headless run): work that only feeds
    // the picture, such as merging meshes for fewer draw calls, can then be left out.
    static bool drawsWanted();

    int order() const override { return 100; }
    void Render() override;

    // Builds the frame's passes without drawing them (tests, tools), as Render does. For a backend
    // that wants no draws the passes carry their cameras, clears and viewports, but neither view
    // matrices nor items.
    std::vector<CameraPass> BuildPasses();
    // What the last frame drew. Its pointers are only good until something is destroyed; Render
    // refills it in place (the cameras' hooks run while it does).
    const std::vector<CameraPass>& lastPasses() const { return lastPasses_; }
    const FrameStats& lastStats() const { return stats_; }
    RenderBackend& backend() { return *backend_; }

  private:
    // Fills `passes` again, reusing its passes' room for their draws.
    void BuildPassesInto(std::vector<CameraPass>& passes);

    std::unique_ptr<RenderBackend> backend_;
    // Kept between frames so building the passes allocates nothing once they have grown.
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<CameraPass> lastPasses_;
    FrameStats stats_;
};

}  // namespace engine
