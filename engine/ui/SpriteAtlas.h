#pragma once
// The interface's art, painted in code at start-up into one atlas page, so the game ships no image
// files. Sprites are white where they are meant to be tinted (panels, buttons, bars, arrows, icons)
// and coloured where they have a look of their own (coin, gem, star, crown, trophy, lock, hand).
//
// Names: white, panel, button, bar, circle, knob, check, cross, coin, gem, star, crown, trophy,
// arrow_left, arrow_right, arrow_up, arrow_down, hand, lock, icon_share, icon_like, icon_friends,
// icon_chat.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/AtlasPage.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

struct Sprite {
    std::string name;
    const AtlasPage* page = nullptr;
    Rect uv;               // 0..1 on the page, y down
    Vector2 size;          // pixels, drawn 1:1 in canvas units
    float border[4] = {};  // left, bottom, right, top: pixels kept unstretched when sliced
};

class SpriteAtlas {
  public:
    static SpriteAtlas& Get();

    // An unknown name logs once and gives the plain white sprite.
    const Sprite* Find(std::string_view name);
    const Sprite* white() const { return &sprites_.front(); }
    const AtlasPage& page() const { return *page_; }
    std::vector<std::string> names() const;

  private:
    SpriteAtlas();
    void Build();

    std::unique_ptr<AtlasPage> page_;
    std::vector<Sprite> sprites_;
    std::vector<std::string> reportedMissing_;
};

}  // namespace engine
