#pragma once
// A sprite in a rectangle: stretched (Simple), nine-sliced so rounded corners keep their size
// (Sliced), and cut from the left by fillAmount (progress bars, timers). With `gradient` set, color is
// the top's colour and gradientBottom the bottom's, blended down the rectangle (button faces).

#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

enum class ImageType { Simple, Sliced };

class Image : public Graphic {
  public:
    const Sprite* sprite = nullptr;  // null draws a plain rectangle
    ImageType type = ImageType::Simple;
    float fillAmount = 1.0f;      // 0..1 of the width, from the left
    bool preserveAspect = false;  // Simple only: fit the sprite inside the rectangle, centred
    bool gradient = false;
    Color gradientBottom = Color::white();

    // Looks the sprite up in the generated atlas; slices it when it has borders.
    void SetSprite(std::string_view name);

    void Populate(UiMesh& mesh, const GraphicContext& ctx) override;
};

}  // namespace engine
