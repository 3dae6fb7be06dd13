#pragma once
// Draws the render system's passes with OpenGL ES 3.0 into the window, or into an offscreen
// framebuffer of a fixed size (tests, benchmarks, screenshots at a chosen resolution). Needs the
// window's context to be current; GPU copies of meshes and textures are made on first use.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class RenderTexture;
class Window;
struct GlMesh;

class GlRenderBackend : public RenderBackend {
  public:
    // Draws into the window's framebuffer.
    explicit GlRenderBackend(Window& window);
    // Draws into an offscreen framebuffer of width x height pixels (the window only lends its
    // context).
    GlRenderBackend(Window& window, int width, int height);
    ~GlRenderBackend() override;

    // False when the shaders or the framebuffer could not be made; the backend then draws nothing.
    bool ok() const { return ok_; }

    void GetTargetSize(int& width, int& height) const override;
    void BeginFrame(const LightingState& lighting) override;
    void DrawPass(const CameraPass& pass) override;
    void EndFrame() override;
    bool drawsPixels() const override { return ok_; }
    // Counted on the GPU copy, which shares vertices the mesh's own arrays repeat.
    int64_t VerticesOf(const DrawItem& item) const override;

    // The pixels of the frame drawn last (rows bottom up, RGBA8). Call after the frame, before
    // the window swaps.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // What the cameras drew into `texture` (rows bottom up, RGBA8); false when it cannot be read.
    bool ReadPixels(const RenderTexture& texture, std::vector<uint8_t>& rgba, int& width, int& height);
    // Saves the next finished frame as PNG at `path`; the result shows in lastScreenshotOk().
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    bool lastScreenshotOk() const { return lastShotOk_; }
    // Waits until the GPU has finished everything asked so far (benchmarks time whole frames).
    void Finish();
    // Shader programs built so far: the four a race draws with at once, every other one at its
    // first draw.
    int programsBuilt() const;

    struct Program;

  private:
    bool Init();
    void BindTarget();
    // The whole target to black and far depth, if no pass has covered it yet this frame.
    void ClearPending();
    bool BindPassTarget(const CameraPass& pass);
    // Draws [from, to) of a pass's items with its camera's values.
    void DrawItems(const CameraPass& pass, std::vector<DrawItem>::const_iterator from,
                   std::vector<DrawItem>::const_iterator to);
    void Draw(const DrawItem& item, Program& program, GlMesh& mesh);

    Window& window_;
    bool offscreen_ = false;
    int width_ = 0, height_ = 0;
    bool ok_ = false;
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    // Each shader kind's programs: as written, flat-shaded (lit only) and for materials without a
    // texture, at ProgramSlot.
    static constexpr size_t kKinds = 7;
    static size_t ProgramSlot(size_t kind, bool flat, bool untextured) {
        return kind + kKinds * ((flat ? 1 : 0) + (untextured ? 2 : 0));
    }
    // The program for these, built on first use; null when its shaders do not build.
    Program* ProgramFor(ShaderKind kind, bool flat, bool untextured);
    bool BuildProgram(size_t slot);
    std::array<std::unique_ptr<Program>, kKinds * 4> programs_;
    std::array<bool, kKinds * 4> programFailed_{};
    LightingState lighting_;
    std::string screenshotPath_;
    bool lastShotOk_ = false;
    bool warnedBadMesh_ = false;
    bool clearPending_ = false;
};

}  // namespace engine
