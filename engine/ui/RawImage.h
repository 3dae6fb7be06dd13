#pragma once
// A whole texture in a rectangle, where Image shows a sprite of the atlas: a picture made at run
// time, or a camera's RenderTexture (a live 3D model inside a panel, see ModelView). It draws in
// the canvas's order like any graphic, so panels and popups of the same or a higher canvas lie
// over it.

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
  public:
    // Null draws nothing.
    std::shared_ptr<Texture> texture;
    // Part of the texture shown, 0..1 with (0, 0) at its bottom left ({1, 0, -1, 1} mirrors it).
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Populate(UiMesh& mesh, const GraphicContext& ctx) override;
};

}  // namespace engine
