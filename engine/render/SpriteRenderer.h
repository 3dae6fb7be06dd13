#pragma once
// A flat picture in the object's xy plane, facing -z (towards a camera looking down +z), drawn
// with "Wakeflip/Sprite": sprite texture * color. Sky gradients, icons over the world, decals.

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
  public:
    SpriteRenderer();

    std::shared_ptr<Texture> sprite;  // white when unset
    Color color = Color::white();
    Vector2 size{1.0f, 1.0f};   // world units before the object's scale
    Vector2 pivot{0.5f, 0.5f};  // 0..1 across the sprite; the object's origin sits here
    bool flipX = false, flipY = false;

    Bounds bounds() const override;
    bool Prepare(const Camera& camera, RenderDraw& out) override;

  private:
    void Rebuild();
    Mesh mesh_;
    Color builtColor_ = Color::clear();
    Vector2 builtSize_, builtPivot_;
    bool builtFlipX_ = false, builtFlipY_ = false;
    const Texture* builtSprite_ = nullptr;
    bool built_ = false;
};

}  // namespace engine
