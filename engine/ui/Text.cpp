#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

const TextLayoutResult& Text::Layout(float ppu) {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // Colour is part of the key because runs carry their colour into the glyphs.
    FontLibrary& fonts = FontLibrary::Get();
    const uint64_t atlas = fonts.atlasGeneration();
    Key k{text, fontSize, lineSpacing, ppu, minFontSize, bold, wrap, richText, bestFit, alignment, r, color, atlas};
    if (hasLayout_ && k == key_) return layout_;
    TextStyle base{fontSize, color, bold};
    const auto runs = richText ? ParseRichText(text, base) : PlainText(text, base);
    TextLayoutSettings st{r, alignment, wrap, lineSpacing, ppu};
    auto fits = [&](const TextLayoutResult& l) {
        // Half a unit of slack: rounding glyph sizes to whole pixels must not shrink a text that fits.
        return !l.brokeWord && l.size.x <= r.width + 0.5f && l.size.y <= r.height + 0.5f;
    };
    shownSize_ = fontSize;
    if (!bestFit || fontSize <= 0.0f) {
        layout_ = LayoutText(runs, st, fonts);
    } else {
        // Sizes are tried by measuring alone; only the size shown gets its glyphs made.
        TextLayoutSettings measure = st;
        measure.measureOnly = true;
        TextLayoutResult full = LayoutText(runs, measure, fonts);
        if (fits(full)) {
            layout_ = LayoutText(runs, st, fonts);
        } else {
            // Glyphs exist only at whole pixel sizes: search those, largest first, so each size
            // tried is one the cache keeps anyway.
            int hiPx = std::max(1, static_cast<int>(std::floor(fontSize * ppu))) - 1;
            int loPx = std::max(1, static_cast<int>(std::ceil(std::min(minFontSize, fontSize) * ppu)));
            auto layoutAt = [&](int px, const TextLayoutSettings& how) {
                float k = px / (fontSize * ppu);
                auto scaled = runs;
                for (TextRun& run : scaled)
                    run.style.size *= k;
                return LayoutText(scaled, how, fonts);
            };
            // Without wrapping the size scales about linearly with the font: start just above that
            // guess.
            if (!wrap && full.size.x > 0.0f && full.size.y > 0.0f) {
                float ratio = std::min(r.width / full.size.x, r.height / full.size.y);
                hiPx = std::clamp(static_cast<int>(std::floor(fontSize * ppu * ratio)) + 1, loPx,
                                  std::max(loPx, hiPx));
            }
            int best = loPx;
            while (loPx <= hiPx) {
                int mid = (loPx + hiPx + 1) / 2;
                if (fits(layoutAt(mid, measure))) {
                    best = mid;
                    loPx = mid + 1;
                } else {
                    hiPx = mid - 1;
                }
            }
            layout_ = layoutAt(best, st);
            shownSize_ = best / ppu;
        }
    }
    key_ = std::move(k);
    hasLayout_ = true;
    // A glyph made for this text can grow its page, which moves the uv of the glyphs laid out
    // before it: lay out once more, from glyphs that are all made by now.
    if (fonts.atlasGeneration() != atlas) return Layout(ppu);
    return layout_;
}

Vector2 Text::preferredSize() {
    RectTransform* rt = rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    return Layout(c ? c->scaleFactor() : 1.0f).size;
}

void Text::Populate(UiMesh& mesh, const GraphicContext& ctx) {
    if (text.empty()) return;
    if (std::fabs(ctx.toPixels.determinant()) <= 1e-8f || ctx.canvasScale <= 1e-4f) return;
    const TextLayoutResult& lay = Layout(ctx.canvasScale);
    // Per-glyph colours come from the markup; the tint and the groups' alpha multiply on top.
    Color mul = tint;
    mul.a *= ctx.alpha;
    const Affine2& m = ctx.toPixels;
    auto emit = [&](const LaidGlyph& g, Vector2 off, Color c) {
        const Rect& q = g.quad;
        const Rect& uv = g.uv;
        mesh.AddQuad(
            g.page,
            {m.Apply({q.xMin() + off.x, q.yMin() + off.y}), m.Apply({q.xMin() + off.x, q.yMax() + off.y}),
             m.Apply({q.xMax() + off.x, q.yMax() + off.y}), m.Apply({q.xMax() + off.x, q.yMin() + off.y})},
            {Vector2{uv.xMin(), uv.yMax()}, Vector2{uv.xMin(), uv.yMin()}, Vector2{uv.xMax(), uv.yMin()},
             Vector2{uv.xMax(), uv.yMax()}},
            c);
    };
    auto effect = [&](Color fx, const LaidGlyph& g) {
        Color c = fx * mul;
        c.a *= g.color.a;
        return c;
    };
    // Underlines are drawn as glyph-like bars, so the shadow and outline treat them like letters.
    std::vector<LaidGlyph> bars;
    if (underline) {
        const Sprite* w = SpriteAtlas::Get().white();
        Rect mid{w->uv.center().x, w->uv.center().y, 0, 0};
        float thick = underlineThickness > 0.0f ? underlineThickness : shownFontSize() / 12.0f;
        for (size_t i = 0; i < lay.lines.size(); ++i) {
            const LaidLine& ln = lay.lines[i];
            if (ln.width <= 0.0f) continue;
            Color c = color;
            if (underlineColor.a > 0.0f) {
                c = underlineColor;
            } else {
                for (const LaidGlyph& g : lay.glyphs)
                    if (g.line == static_cast<int>(i)) {
                        c = g.color;
                        break;
                    }
            }
            float y = ln.baseline - ln.descent * 0.4f;
            bars.push_back(
                {{ln.x, y - thick * 0.5f, ln.width, thick}, mid, w->page, c, 0, static_cast<int>(i)});
        }
    }
    auto each = [&](auto&& fn) {
        for (const LaidGlyph& g : bars)
            fn(g);
        for (const LaidGlyph& g : lay.glyphs)
            fn(g);
    };
    if (shadow) each([&](const LaidGlyph& g) { emit(g, shadowOffset, effect(shadowColor, g)); });
    if (outline) {
        static constexpr float kDirs[8][2] = {{1, 0},
                                              {-1, 0},
                                              {0, 1},
                                              {0, -1},
                                              {0.7071f, 0.7071f},
                                              {-0.7071f, 0.7071f},
                                              {0.7071f, -0.7071f},
                                              {-0.7071f, -0.7071f}};
        each([&](const LaidGlyph& g) {
            for (const auto& d : kDirs)
                emit(g, {d[0] * outlineWidth, d[1] * outlineWidth}, effect(outlineColor, g));
        });
    }
    each([&](const LaidGlyph& g) { emit(g, {}, g.color * mul); });
}

}  // namespace engine
