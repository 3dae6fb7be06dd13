#pragma once
// A texture a camera draws into instead of the screen (Camera::targetTexture), with a depth buffer
// of its own, so a 3D model can be shown inside the interface or on a material.
//
// On the GL backend the picture lives on the GPU only: the CPU pixels the Texture base keeps are
// what a backend that draws nothing shows (the clear colour the texture was made with) and are
// never updated by drawing. Read a drawn picture back through GlRenderBackend::ReadPixels. Its
// size is fixed; make a new one for a new size.

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
  public:
    // width x height pixels (at least 1 x 1, at most kMaxSize on a side).
    RenderTexture(int width, int height, const Color& fill = Color::clear());
    static std::shared_ptr<RenderTexture> Create(int width, int height, const Color& fill = Color::clear());

    static constexpr int kMaxSize = 4096;

    // The GPU framebuffer and depth buffer, made by the backend on first use.
    mutable std::shared_ptr<void> gpuTarget;
};

}  // namespace engine
