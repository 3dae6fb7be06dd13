#pragma once
// The interface's art, painted in code, so the game ships no image files. The toolkit paints its
// plain shapes at start-up, white so they can be tinted: white, panel, button, bar, circle, knob.
// The game adds its own icons (coin, gem, star, ...) from content/ through Add; the engine holds
// no game art. Sprites are packed into atlas pages; a full page starts another.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/AtlasPage.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class SpritePainter;

struct Sprite {
    std::string name;
    const AtlasPage* page = nullptr;
    Rect uv;               // 0..1 on the page, y down
    Vector2 size;          // pixels, drawn 1:1 in canvas units
    float border[4] = {};  // left, bottom, right, top: pixels kept unstretched when sliced
    int x = 0, y = 0;      // the picture's corner on its page, pixels from the top left
};

class SpriteAtlas {
  public:
    static SpriteAtlas& Get();

    // An unknown name logs once and gives the plain white sprite.
    const Sprite* Find(std::string_view name);
    bool Has(std::string_view name) const;
    const Sprite* white() const { return &sprites_.front(); }
    // The first page (the toolkit's shapes); a sprite's own page is in Sprite::page.
    const AtlasPage& page() const { return *pages_.front(); }
    size_t pageCount() const { return pages_.size(); }
    std::vector<std::string> names() const;

    // Adds a picture under `name`: `rgba` holds width x height pixels, rows from the top, straight
    // alpha. A name already taken keeps its first picture (and logs); a picture too large for a
    // page is refused (and logs). Returns the sprite, or white() when refused. Sprites never move,
    // so pointers to them stay good for the whole run; a page grows as pictures arrive (it holds
    // only the rows it needs), which moves the uv of the sprites already on it, so read uv when
    // drawing rather than keeping a copy.
    const Sprite* Add(std::string name, int width, int height, const std::vector<uint8_t>& rgba,
                      std::array<float, 4> border = {});
    const Sprite* Add(std::string name, const SpritePainter& painter, std::array<float, 4> border = {});

    static constexpr int kPageSize = 1024;

  private:
    SpriteAtlas();
    void Build();
    // A sprite's texture coordinates from its pixels and its page's size today.
    void PlaceOnPage(Sprite& s) const;

    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::deque<Sprite> sprites_;  // a deque, so adding never moves a sprite
    std::vector<std::string> reportedMissing_;
};

}  // namespace engine
