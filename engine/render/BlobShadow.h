#pragma once
// A soft dark spot cast straight down onto the water below its object, standing in for a
// projector shadow. It turns with the object's heading, shrinks and fades as the object rises.

#include "engine/render/Renderer.h"

namespace engine {

class BlobShadow : public Renderer {
  public:
    BlobShadow();

    float surfaceHeight = 0.02f;  // world y the shadow lies on (just above the water)
    Vector2 size{2.0f, 4.0f};     // world units across x and along z at the surface
    float maxHeight = 12.0f;      // world units above the surface at which it has faded out
    float opacity = 0.45f;        // 0..1 right at the surface

    // 0..1: how strongly it shows at the object's current height.
    float Strength() const;
    bool Prepare(const Camera& camera, RenderDraw& out) override;
    Bounds bounds() const override;

  private:
    Mesh mesh_;
};

}  // namespace engine
