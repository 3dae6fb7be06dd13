#pragma once
// What the render system hands a backend each frame: one pass per camera, in drawing order, each
// with its draws already culled and sorted. The GL backend draws them; the null backend keeps
// counts and makes no GL call.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer;
class RenderTexture;

struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;
    float distance = 0.0f;  // from the camera to the bounds' centre, world units
    int queue = 0;
    int sortingOrder = 0;
    const Renderer* renderer = nullptr;
};

struct LightingState {
    Vector3 lightDirection{0.3f, -1.0f, 0.5f};  // world direction the light travels, unit length
    Color lightColor = Color::white();          // colour * intensity
    Color ambient{0.35f, 0.35f, 0.4f, 1.0f};
    bool fog = false;
    Color fogColor;
    float fogStart = 0.0f, fogEnd = 300.0f;
    float time = 0.0f;  // seconds since launch, for waves
};

struct CameraPass {
    const Camera* camera = nullptr;
    Matrix4x4 view, projection;  // identity when the backend wants no draws
    Vector3 cameraPosition;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor;
    int viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;  // pixels
    // Where the pass draws: the backend's own target when null.
    const RenderTexture* target = nullptr;
    // The camera's own light; the frame's lighting when empty.
    std::optional<LightingState> lighting;
    std::vector<DrawItem> items;
    int culled = 0;  // renderers in the mask that the culling volume dropped
    // A background pass followed by a pass that draws over it (a sky camera clearing the screen,
    // then the world's camera clearing only depth) can be drawn the other way round: this pass
    // only clears, and the next one draws these items after its own opaque draws, on the far plane,
    // so they are shaded only where nothing covers them. Set by the render system when that gives
    // the same pixels (see RenderSystem); `behind` points into the same frame's passes.
    bool drawnBehindNext = false;
    const CameraPass* behind = nullptr;
    // Set by the render system for a pass that clears only depth when nothing reads or writes that
    // depth: every draw blends (writes no depth) and the next pass into the same target clears
    // depth again (or, on the backend's own target, none follows). A cleared depth buffer passes
    // every draw inside the view, so the backend may skip both the clear and the test (an overlay
    // of the interface no longer clears the whole screen's depth mid-frame).
    bool depthUnused = false;
};

struct FrameStats {
    int passes = 0;
    int texturePasses = 0;  // of the passes, those drawn into a render texture
    int drawCalls = 0;
    int64_t triangles = 0;
    // Vertices the draws hand to the vertex stage, as the backend counts them (VerticesOf).
    int64_t vertices = 0;
    int culled = 0;
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // The size of the target in pixels; the render system copies it to Screen each frame.
    virtual void GetTargetSize(int& width, int& height) const = 0;
    virtual void BeginFrame(const LightingState& lighting) = 0;
    virtual void DrawPass(const CameraPass& pass) = 0;
    virtual void EndFrame() = 0;
    virtual bool drawsPixels() const = 0;
    // False when nothing will ever look at the passes: the render system then still runs the
    // cameras' hooks but skips culling and building draws (particle quads, interface meshes).
    virtual bool wantsDraws() const { return true; }
    // The vertices a drawn item handed to the vertex stage. By default the mesh's own vertex count
    // (shared between its triangles when indexed), shared out between its sub-meshes by their
    // indices; a backend that lays meshes out its own way counts its own vertices.
    virtual int64_t VerticesOf(const DrawItem& item) const;
};

// Keeps everything as data: for headless runs, where the game must behave the same without GL.
// With `recordDraws` false the passes hold their cameras but no draws, which spares a headless
// run the purely visual work; tests that look at the draws keep the default. Render textures keep
// the pixels they were made with.
class NullRenderBackend : public RenderBackend {
  public:
    NullRenderBackend(int width = 540, int height = 960, bool recordDraws = true)
        : width_(width), height_(height), recordDraws_(recordDraws) {}
    void GetTargetSize(int& w, int& h) const override {
        w = width_;
        h = height_;
    }
    void BeginFrame(const LightingState&) override {}
    void DrawPass(const CameraPass&) override {}
    void EndFrame() override {}
    bool drawsPixels() const override { return false; }
    bool wantsDraws() const override { return recordDraws_; }

  private:
    int width_, height_;
    bool recordDraws_;
};

}  // namespace engine
