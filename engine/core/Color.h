/*
 * A plain value type whose arithmetic treats alpha like the other channels. Results are not
 * clamped, so sums and differences can leave 0..1; Lerp limits only its blend factor.
 */
#pragma once
// RGBA colour, each channel 0..1 (linear values, as authored).

#include <cstdint>
#include <ostream>

#include "engine/core/Mathf.h"

namespace engine {

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // 0xRRGGBB or 0xRRGGBBAA when withAlpha.
    static constexpr Color FromHex(uint32_t hex, bool withAlpha = false) {
        // With alpha the lowest byte is the alpha: 0xFF000080 is red at 128 / 255, about 0.5.
        if (withAlpha)
            return {((hex >> 24) & 0xff) / 255.0f, ((hex >> 16) & 0xff) / 255.0f,
                    ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f};
        // Without alpha the top byte is ignored and the colour is opaque: 0xFF8000 gives 1, 0.502,
        // 0.
        return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, 1.0f};
    }
    // Values outside 0..255 are scaled as they are: 510 gives 2.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    static Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    // Extrapolates when t is outside 0..1: from 0.2 to 0.6 at t = 1.5 gives 0.8, where Lerp stops
    // at 0.6.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too, so an opaque colour times 0.5 becomes half transparent; WithAlpha can
    // put the old alpha back.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Exact float comparison, so rounding differences make colours unequal, and a NaN channel
    // never equals itself.
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
