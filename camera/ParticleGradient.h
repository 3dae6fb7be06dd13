#pragma once
// A particle colour range as levels author it: a random pick between two colours. Effects that take
// "the gradient's colour" take the second one (a single colour has both equal).

#include "engine/core/Color.h"

struct ParticleGradient {
    engine::Color color1 = engine::Color::white();
    engine::Color color2 = engine::Color::white();

    ParticleGradient() = default;
    explicit ParticleGradient(engine::Color c) : color1(c), color2(c) {}
    ParticleGradient(engine::Color a, engine::Color b) : color1(a), color2(b) {}

    engine::Color color() const { return color2; }
};
