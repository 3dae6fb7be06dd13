/*
 * Paints the toolkit's basic shapes, packs them with later pictures into texture pages, and looks
 * them up by name. The first call to Get builds the atlas; each Add then reserves a slot on the
 * newest page, writes the pixels and records a sprite pointing at that page. Texture coordinates
 * depend on the page's current size, so growth means recomputing them for the sprites already
 * there.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/SpritePainter.h"

namespace engine {

using namespace sdf;

namespace {

struct Painted {
    std::string name;
    SpritePainter painter;
    std::array<float, 4> border{};
};

Painted Panel(const char* name, int size, float radius, bool lip) {
    Painted p{name, SpritePainter(size, size), {}};
    float h = size * 0.5f;
    if (lip) {
        // A darker lip under the face gives buttons a pressable depth once tinted.
        p.painter.Fill(RoundBox({h, h}, {h - 1, h - 1}, radius), Color(0.72f, 0.72f, 0.72f, 1));
        // At size 96 the base spans y 1 to 95 and the face 9 to 95, so an 8 pixel strip of the
        // base stays visible.
        p.painter.FillGradient(RoundBox({h, h + 4}, {h - 1, h - 5}, radius - 2),
                               Color(0.93f, 0.93f, 0.93f, 1), Color::white(), 8, static_cast<float>(size));
    } else {
        p.painter.Fill(RoundBox({h, h}, {h - 1, h - 1}, radius), Color::white());
    }
    // The border takes in the whole rounded corner plus 4 pixels, so slicing stretches only
    // straight edges: radius 28 gives 32.
    float b = radius + 4;
    p.border = {b, b, b, b};
    return p;
}

Painted Round(const char* name, int size, bool knob) {
    Painted p{name, SpritePainter(size, size), {}};
    float h = size * 0.5f;
    if (knob) {
        p.painter.FillSoft(Circle({h, h - 3}, h - 6), Color(0, 0, 0, 0.35f), 5);
        p.painter.FillGradient(Circle({h, h}, h - 7), Color(0.88f, 0.88f, 0.88f, 1), Color::white(), 0,
                               static_cast<float>(size));
    } else {
        p.painter.Fill(Circle({h, h}, h - 1), Color::white());
    }
    return p;
}

}  // namespace

SpriteAtlas& SpriteAtlas::Get() {
    static SpriteAtlas atlas;
    return atlas;
}

SpriteAtlas::SpriteAtlas() {
    Build();
}

void SpriteAtlas::Build() {
    pages_.push_back(std::make_unique<AtlasPage>(kPageSize, kPageSize, AtlasPage::Format::Rgba8,
                                                 AtlasPage::Growth::ToFit));
    std::vector<Painted> all;
    {
        // Must be added first: white() returns the front sprite, and failed lookups fall back on
        // it.
        Painted white{"white", SpritePainter(8, 8), {}};
        // A constant negative distance counts as inside everywhere, so the whole square is filled.
        white.painter.Fill([](Vector2) { return -100.0f; }, Color::white());
        all.push_back(std::move(white));
    }
    all.push_back(Panel("panel", 96, 28, false));
    all.push_back(Panel("button", 96, 26, true));
    all.push_back(Panel("bar", 48, 23, false));
    all.push_back(Round("circle", 128, false));
    all.push_back(Round("knob", 96, true));
    for (Painted& p : all)
        Add(p.name, p.painter, p.border);
}

const Sprite* SpriteAtlas::Add(std::string name, const SpritePainter& painter, std::array<float, 4> border) {
    return Add(std::move(name), painter.width(), painter.height(), painter.ToRgba(), border);
}

const Sprite* SpriteAtlas::Add(std::string name, int w, int h, const std::vector<uint8_t>& rgba,
                               std::array<float, 4> border) {
    // Duplicates are caught before any space is reserved, so a repeated name costs no room on a
    // page.
    for (const Sprite& s : sprites_)
        if (s.name == name) {
            Log::Warning("Sprites: '", name, "' is already in the atlas; the first picture stays");
            return &s;
        }
    // Two pixels per side length are held back, so the largest picture is 1022 x 1022. The cast to
    // size_t comes first so the byte count is not multiplied as int.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4 || w + 2 > kPageSize ||
        h + 2 > kPageSize) {
        Log::Error("Sprites: '", name, "' (", w, "x", h, ") cannot go into the atlas; it draws as white");
        return sprites_.empty() ? nullptr : white();
    }
    // Remembered before Allocate, which may make the page taller.
    const int rowsBefore = pages_.back()->height();
    auto slot = pages_.back()->Allocate(w, h);
    if (!slot) {
        // Only the newest page is tried, so space left on earlier pages is not revisited.
        pages_.push_back(std::make_unique<AtlasPage>(kPageSize, kPageSize, AtlasPage::Format::Rgba8,
                                                     AtlasPage::Growth::ToFit));
        slot = pages_.back()->Allocate(w, h);
    } else if (pages_.back()->height() != rowsBefore) {
        // Old coordinates are fractions of the old height: row 64 is at 0.5 on a page 128 tall but
        // at 0.25 once it is 256 tall.
        for (Sprite& other : sprites_)
            if (other.page == pages_.back().get()) PlaceOnPage(other);
    }
    AtlasPage& page = *pages_.back();
    page.Write(slot->x, slot->y, w, h, rgba.data());
    Sprite s;
    s.name = std::move(name);
    // Pages are held by unique_ptr, so this pointer survives pages_ growing.
    s.page = &page;
    s.x = slot->x;
    s.y = slot->y;
    s.size = {static_cast<float>(w), static_cast<float>(h)};
    PlaceOnPage(s);
    std::copy(border.begin(), border.end(), s.border);
    sprites_.push_back(std::move(s));
    return &sprites_.back();
}

// Needs page, x, y and size set. A 96 pixel wide picture at x 0 on a 1024 page starts at 0.5 /
// 1024 and spans 95 / 1024.
void SpriteAtlas::PlaceOnPage(Sprite& s) const {
    // Half a texel in from the edge, so bilinear sampling never reads the neighbour.
    const float kx = 1.0f / static_cast<float>(s.page->width());
    const float ky = 1.0f / static_cast<float>(s.page->height());
    s.uv = {(s.x + 0.5f) * kx, (s.y + 0.5f) * ky, (s.size.x - 1.0f) * kx, (s.size.y - 1.0f) * ky};
}

bool SpriteAtlas::Has(std::string_view name) const {
    return std::any_of(sprites_.begin(), sprites_.end(), [&](const Sprite& s) { return s.name == name; });
}

const Sprite* SpriteAtlas::Find(std::string_view name) {
    for (const Sprite& s : sprites_)
        if (s.name == name) return &s;
    // Missing names are remembered so that a lookup repeated every frame logs once. A sprite added
    // later under that name is still found, since sprites are searched first.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) == reportedMissing_.end()) {
        reportedMissing_.emplace_back(name);
        Log::Warning("Sprites: no sprite named '", name, "'; drawing white instead");
    }
    return white();
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const Sprite& s : sprites_)
        out.push_back(s.name);
    return out;
}

}  // namespace engine
