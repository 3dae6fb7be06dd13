#pragma once
// A block of UTF-8 text in a rectangle, with the game's rich-text tags, an optional outline and
// drop shadow and an underline. With bestFit the font shrinks (never grows) until the text fits its
// box without cutting a word, down to minFontSize; rich-text sizes shrink with it. Glyphs rasterise at the
// size the canvas shows them, so text stays sharp at any window size; an element's own scale (a pulse)
// stretches the glyphs instead. The layout is kept until something that affects it changes.

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;        // UTF-8
    float fontSize = 36.0f;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // false: one line per '\n', overflowing sideways
    bool richText = true;
    float lineSpacing = 1.0f;  // multiple of the font's line height

    bool outline = false;
    Color outlineColor = Color(0, 0, 0, 0.5f);
    float outlineWidth = 2.0f;  // canvas units
    bool shadow = false;
    Color shadowColor = Color(0, 0, 0, 0.5f);
    Vector2 shadowOffset{2.0f, -2.0f};  // canvas units
    bool underline = false;
    Color underlineColor = Color::clear();  // clear: the text's own colour
    float underlineThickness = 0.0f;        // canvas units; 0: a twelfth of the font size

    bool bestFit = false;
    float minFontSize = 12.0f;  // canvas units: below this it overflows rather than turn unreadable

    // The size the text is shown at: fontSize, or what best fit chose at the last layout.
    float shownFontSize() const { return shownSize_ > 0.0f ? shownSize_ : fontSize; }

    // Size of the laid-out text at the canvas's current scale, canvas units.
    Vector2 preferredSize();
    // The last layout, for tests and tools; valid after Populate or preferredSize.
    const TextLayoutResult& layout() const { return layout_; }

    void Populate(UiMesh& mesh, const GraphicContext& ctx) override;

  private:
    const TextLayoutResult& Layout(float pixelsPerUnit);

    struct Key {
        std::string text;
        float fontSize, lineSpacing, ppu;
        float minFontSize;
        bool bold, wrap, richText, bestFit;
        TextAnchor alignment;
        Rect rect;
        Color color;
        uint64_t atlasGeneration;  // glyph uv in a layout hold only while the glyph pages keep their size
        bool operator==(const Key&) const = default;
    };
    Key key_{};
    bool hasLayout_ = false;
    float shownSize_ = 0.0f;
    TextLayoutResult layout_;
};

}  // namespace engine
