/*
 * Turns styled runs into positioned glyph quads in one pass of four steps. The runs are flattened
 * into a list of characters with their advances, the list is cut into lines as index ranges, each
 * line is measured, and the measured block is then placed by its alignment. Fonts are asked in
 * whole pixels and everything else is in canvas units, so font values are divided by the pixel
 * scale. Nothing is kept between calls except what the font library holds.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One character ready for layout. The style pointer reaches into the caller's runs, so those must
// stay put until the layout is finished.
struct Item {
    uint32_t cp;
    const TextStyle* style;
    int px;  // pixel size
    FontMetrics metrics;
    float advance;  // canvas units
};

// Characters that allow a line break on either side without a space. The fullwidth forms count
// too, so closing marks among them are held back by NoBreakBefore.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

// Chinese punctuation that must not start a line.
bool NoBreakBefore(uint32_t cp) {
    switch (cp) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF09:
        case 0xFF1A:
        case 0xFF1B:
        case 0x300D:
        case 0x300F:
        case ',':
        case '.':
        case '!':
        case '?':
            return true;
        default:
            return false;
    }
}

// The wide space 0x3000 also passes IsCjk, which is why the break test excludes spaces separately.
bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Rounds to the nearest whole pixel and never below 1: size 15 at 1.5 pixels per unit gives 23,
// size 0 gives 1.
int PixelSize(float size, float ppu) {
    return std::max(1, static_cast<int>(std::lround(size * ppu)));
}

}  // namespace

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& st,
                            FontLibrary& fonts) {
    TextLayoutResult out;
    const float ppu = st.pixelsPerUnit > 0.0f ? st.pixelsPerUnit : 1.0f;

    std::vector<Item> items;
    for (const TextRun& run : runs) {
        int px = PixelSize(run.style.size, ppu);
        FontMetrics fm = fonts.Metrics(px, run.style.bold);
        for (size_t i = 0; i < run.text.size();) {
            uint32_t cp = DecodeUtf8(run.text, i);
            if (cp == '\r') continue;
            // A newline stays in the list as a zero-width item because the line breaker looks for
            // it.
            float advance = cp == '\n' ? 0.0f : fonts.Advance(cp, px, run.style.bold) / ppu;
            items.push_back({cp, &run.style, px, fm, advance});
        }
    }

    // Break into lines: [begin, end) ranges of items, trailing spaces and the '\n' excluded.
    struct Line {
        size_t begin, end;
    };
    std::vector<Line> lines;
    // lastBreak is the item that would start the next line; while it equals lineStart, the line
    // has no place to break yet.
    size_t lineStart = 0, lastBreak = 0;
    float width = 0.0f;
    auto trimmedEnd = [&](size_t b, size_t e) {
        while (e > b && IsSpace(items[e - 1].cp))
            --e;
        return e;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.cp == '\n') {
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            lastBreak = lineStart;
            width = 0.0f;
            continue;
        }
        if (i > lineStart && !NoBreakBefore(it.cp) && (IsCjk(it.cp) || IsCjk(items[i - 1].cp)) &&
            !IsSpace(it.cp))
            lastBreak = i;
        // Spaces may hang past the edge, since trailing ones are not measured. The small tolerance
        // absorbs rounding in the summed widths.
        bool overflow = st.wrap && width + it.advance > st.rect.width + 1e-3f && !IsSpace(it.cp);
        // The first item of a line stays even when wider than the box, so a line is never cut
        // before it holds something. With unit advances and width 5, "ab cdef" overflows at e: the
        // cut falls before c, the first line is "ab", and c and d carry over with width 2.
        if (overflow && i > lineStart) {
            size_t cut = lastBreak > lineStart ? lastBreak : i;
            if (lastBreak <= lineStart) out.brokeWord = true;
            lines.push_back({lineStart, trimmedEnd(lineStart, cut)});
            lineStart = cut;
            while (lineStart < i && IsSpace(items[lineStart].cp))
                ++lineStart;
            lastBreak = lineStart;
            width = 0.0f;
            for (size_t k = lineStart; k < i; ++k)
                width += items[k].advance;
        }
        width += it.advance;
        if (IsSpace(it.cp)) lastBreak = i + 1;
    }
    // Added unconditionally, so empty text still has one line and a final newline leaves an empty
    // line after it.
    lines.push_back({lineStart, items.size()});

    // Measure every line; an empty line takes the height of the first run's style.
    struct Metrics {
        float width, ascent, descent, height;
    };
    TextStyle base = runs.empty() ? TextStyle{} : runs.front().style;
    FontMetrics baseFm = fonts.Metrics(PixelSize(base.size, ppu), base.bold);
    std::vector<Metrics> metrics;
    float total = 0.0f, widest = 0.0f;
    for (const Line& ln : lines) {
        Metrics m{0, 0, 0, 0};
        // The width leaves out trailing spaces, while the heights below still count them.
        size_t e = trimmedEnd(ln.begin, ln.end);
        for (size_t k = ln.begin; k < e; ++k)
            m.width += items[k].advance;
        float skip = 0.0f;
        for (size_t k = ln.begin; k < ln.end; ++k) {
            m.ascent = std::max(m.ascent, items[k].metrics.ascent / ppu);
            m.descent = std::max(m.descent, items[k].metrics.descent / ppu);
            skip = std::max(skip, items[k].metrics.lineSkip / ppu);
        }
        if (ln.begin == ln.end) {
            m.ascent = baseFm.ascent / ppu;
            m.descent = baseFm.descent / ppu;
            skip = baseFm.lineSkip / ppu;
        }
        // The larger of the two heights wins before spacing: ascent 30, descent 8 and skip 36 give
        // 38, or 57 at spacing 1.5.
        m.height = std::max(skip, m.ascent + m.descent) * st.lineSpacing;
        metrics.push_back(m);
        total += m.height;
        widest = std::max(widest, m.width);
        out.lineWidths.push_back(m.width);
    }
    out.size = {widest, total};

    // Relies on the enum running row by row from the upper left: value 5 gives column 2, row 1,
    // the middle right.
    int col = static_cast<int>(st.alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(st.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    float top = row == 0   ? st.rect.yMax()
                : row == 1 ? st.rect.center().y + total * 0.5f
                           : st.rect.yMin() + total;

    float y = top;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Metrics& m = metrics[li];
        // Extra line spacing goes below the text, so the first line stays against the top.
        float baseline = y - m.ascent;
        float x = col == 0   ? st.rect.xMin()
                  : col == 1 ? st.rect.center().x - m.width * 0.5f
                             : st.rect.xMax() - m.width;
        out.lines.push_back({x, baseline, m.width, m.descent});
        for (size_t k = lines[li].begin; k < lines[li].end; ++k) {
            const Item& it = items[k];
            // Measuring never asks for a glyph, yet the pen moves by the same advances either way,
            // so both modes agree on sizes.
            const GlyphInfo* glyph =
                st.measureOnly || it.cp == '\n' ? nullptr : &fonts.Glyph(it.cp, it.px, it.style->bold);
            if (glyph && glyph->page) {
                const GlyphInfo& g = *glyph;
                // The quad is stored from its lower left corner, so the height comes off the top:
                // at 2 pixels per unit, top 40 and height 50 span from 20 above the baseline to 5
                // below.
                float qx = x + g.left / ppu, qtop = baseline + g.top / ppu;
                float qw = g.width / ppu, qh = g.height / ppu;
                out.glyphs.push_back(
                    {{qx, qtop - qh, qw, qh}, g.uv, g.page, it.style->color, it.cp, static_cast<int>(li)});
            }
            x += it.advance;
        }
        y -= m.height;
    }
    return out;
}

}  // namespace engine
