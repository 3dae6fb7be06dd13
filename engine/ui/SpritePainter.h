#pragma once
// Paints sprites from signed distance functions: each shape gives the distance (pixels) from a
// point to its edge, negative inside, and a pixel's coverage is how much of it lies inside, which
// antialiases every edge at any size without supersampling. y grows upwards, origin bottom-left.
// The toolkit paints its plain shapes with it, and the game its icons (SpriteAtlas::Add).

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {

// The shapes, in a namespace of their own so their short names stay out of the engine's.
namespace sdf {

using Sdf = std::function<float(Vector2)>;

inline float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

inline Sdf Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return Length(p - c) - r; };
}
inline Sdf RoundBox(Vector2 c, Vector2 half, float radius) {
    return [=](Vector2 p) {
        Vector2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
// A stroke from a to b, `width` across, with round caps.
inline Sdf Segment(Vector2 a, Vector2 b, float width) {
    return [=](Vector2 p) {
        Vector2 pa = p - a, ba = b - a;
        float h = std::clamp(Vector2::Dot(pa, ba) / std::max(Vector2::Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return Length(pa - ba * h) - width * 0.5f;
    };
}
// Any simple polygon, either winding.
inline Sdf Polygon(std::vector<Vector2> v) {
    return [v = std::move(v)](Vector2 p) {
        float d = Vector2::Dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vector2 e = v[j] - v[i], w = p - v[i];
            float h = std::clamp(Vector2::Dot(w, e) / std::max(Vector2::Dot(e, e), 1e-6f), 0.0f, 1.0f);
            Vector2 b = w - e * h;
            d = std::min(d, Vector2::Dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
inline Sdf Union(std::initializer_list<Sdf> parts) {
    std::vector<Sdf> v(parts);
    return [v](Vector2 p) {
        float d = 1e9f;
        for (const Sdf& f : v)
            d = std::min(d, f(p));
        return d;
    };
}
inline Sdf Subtract(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::max(a(p), -b(p)); };
}
inline Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::max(a(p), b(p)); };
}
// Grows (positive) or shrinks a shape by `by` pixels.
inline Sdf Offset(Sdf a, float by) {
    return [=](Vector2 p) { return a(p) - by; };
}
inline Sdf Ring(Sdf a, float width) {
    return [=](Vector2 p) { return std::fabs(a(p)) - width * 0.5f; };
}

}  // namespace sdf

class SpritePainter {
    using Sdf = sdf::Sdf;

  public:
    SpritePainter(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, Color::clear()) {}
    int width() const { return w_; }
    int height() const { return h_; }

    void Fill(const Sdf& shape, Color c) {
        Paint(shape, [&](Vector2) { return c; });
    }
    // Vertical gradient from `bottom` at y0 to `top` at y1.
    void FillGradient(const Sdf& shape, Color bottom, Color top, float y0, float y1) {
        Paint(shape, [&](Vector2 p) {
            float t = std::clamp((p.y - y0) / std::max(y1 - y0, 1e-3f), 0.0f, 1.0f);
            return Color::LerpUnclamped(bottom, top, t);
        });
    }
    // Fill with a soft edge `blur` pixels wide (drop shadows).
    void FillSoft(const Sdf& shape, Color c, float blur) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                Vector2 p{x + 0.5f, y + 0.5f};
                float cov = std::clamp(0.5f - shape(p) / std::max(blur, 1.0f), 0.0f, 1.0f);
                Blend(x, y, c, cov * cov);
            }
    }

    // Rows from the top, straight alpha, as atlas pages store them.
    std::vector<uint8_t> ToRgba() const {
        std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Color& c = px_[static_cast<size_t>(y) * w_ + x];
                uint8_t* o = &out[(static_cast<size_t>(h_ - 1 - y) * w_ + x) * 4];
                float a = std::clamp(c.a, 0.0f, 1.0f);
                float inv = a > 1e-4f ? 1.0f / a : 0.0f;
                o[0] = Byte(c.r * inv);
                o[1] = Byte(c.g * inv);
                o[2] = Byte(c.b * inv);
                o[3] = Byte(a);
            }
        return out;
    }

  private:
    template <class ColorAt>
    void Paint(const Sdf& shape, ColorAt&& colorAt) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                Vector2 p{x + 0.5f, y + 0.5f};
                float cov = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                if (cov > 0.0f) Blend(x, y, colorAt(p), cov);
            }
    }
    // Source over, premultiplied in the buffer.
    void Blend(int x, int y, Color c, float coverage) {
        float a = c.a * coverage;
        Color& d = px_[static_cast<size_t>(y) * w_ + x];
        d = Color{c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a),
                  a + d.a * (1 - a)};
    }
    static uint8_t Byte(float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }

    int w_, h_;
    std::vector<Color> px_;  // premultiplied, rows from the bottom
};

}  // namespace engine
