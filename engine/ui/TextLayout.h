#pragma once
// Lays styled runs out into positioned glyph quads inside a rectangle: line breaks at '\n', word
// wrapping at spaces and between Chinese characters, and the nine alignments.

#include <vector>

#include "engine/render/TextMesh.h"  // TextAnchor, shared with world-space labels
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

struct TextLayoutSettings {
    Rect rect;  // the box to fill, canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;            // false: lines only break at '\n'
    float lineSpacing = 1.0f;    // multiple of the font's line height
    float pixelsPerUnit = 1.0f;  // screen pixels per canvas unit; glyphs rasterise at this size
    // Sizes and lines only, no glyph quads: a size tried and dropped leaves no bitmaps behind.
    bool measureOnly = false;
};

struct LaidGlyph {
    Rect quad;  // canvas units, y up
    Rect uv;    // on the page, y down
    const AtlasPage* page = nullptr;
    Color color;
    uint32_t codepoint = 0;
    int line = 0;
};

struct LaidLine {
    float x = 0, baseline = 0;  // left end of the line's text and its baseline, canvas units
    float width = 0;            // without trailing spaces
    float descent = 0;          // below the baseline, positive
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;  // drawable glyphs only (no spaces)
    std::vector<float> lineWidths;  // canvas units
    std::vector<LaidLine> lines;
    Vector2 size;  // of the laid-out block, canvas units
    // A word longer than the box was cut across lines (wrapping only).
    bool brokeWord = false;
};

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                            FontLibrary& fonts);

}  // namespace engine
