#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const TextLayoutResult& Text::Layout(float ppu) {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // Colour is part of the key because runs carry their colour into the glyphs.
    Key k{text, fontSize, lineSpacing, ppu, bold, wrap, richText, alignment, r, color};
    if (hasLayout_ && k == key_) return layout_;
    TextStyle base{fontSize, color, bold};
    auto runs = richText ? ParseRichText(text, base) : PlainText(text, base);
    TextLayoutSettings st{r, alignment, wrap, lineSpacing, ppu};
    layout_ = LayoutText(runs, st, FontLibrary::Get());
    key_ = std::move(k);
    hasLayout_ = true;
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
    if (shadow)
        for (const LaidGlyph& g : lay.glyphs)
            emit(g, shadowOffset, effect(shadowColor, g));
    if (outline) {
        static constexpr float kDirs[8][2] = {{1, 0},
                                              {-1, 0},
                                              {0, 1},
                                              {0, -1},
                                              {0.7071f, 0.7071f},
                                              {-0.7071f, 0.7071f},
                                              {0.7071f, -0.7071f},
                                              {-0.7071f, -0.7071f}};
        for (const LaidGlyph& g : lay.glyphs)
            for (const auto& d : kDirs)
                emit(g, {d[0] * outlineWidth, d[1] * outlineWidth}, effect(outlineColor, g));
    }
    for (const LaidGlyph& g : lay.glyphs)
        emit(g, {}, g.color * mul);
}

}  // namespace engine
