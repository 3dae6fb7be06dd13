#pragma once
// Colours along 0..1 (a bar's fill): blended between the two neighbouring keys, clamped past the
// first and the last key. No keys reads as white.

#include <algorithm>
#include <vector>

#include "engine/core/Color.h"

namespace ui {

struct ColorGradient {
    struct Key {
        float time;  // 0..1
        engine::Color color;
    };
    std::vector<Key> keys;  // by rising time

    engine::Color Evaluate(float t) const {
        if (keys.empty()) return engine::Color::white();
        if (t <= keys.front().time) return keys.front().color;
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const float span = keys[i].time - keys[i - 1].time;
                const float k = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
                return engine::Color::Lerp(keys[i - 1].color, keys[i].color, std::clamp(k, 0.0f, 1.0f));
            }
        }
        return keys.back().color;
    }
};

}  // namespace ui
