#pragma once
// A particle colour range as levels author it: a random pick between two colours. Effects that take
// "the gradient's colour" take the second one (a single colour has both equal).

#include <functional>
#include <optional>

#include "engine/core/Color.h"

struct ParticleGradient {
    engine::Color color1 = engine::Color::white();
    engine::Color color2 = engine::Color::white();

    ParticleGradient() = default;
    explicit ParticleGradient(engine::Color c) : color1(c), color2(c) {}
    ParticleGradient(engine::Color a, engine::Color b) : color1(a), color2(b) {}

    engine::Color color() const { return color2; }

    // The current level's spray colours. The track generator, which sits above the effects, sets
    // it; while it is empty (no track in the scene) effects keep their authored colours.
    static inline std::function<std::optional<ParticleGradient>()> levelGradient;
};
