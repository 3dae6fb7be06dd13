/*
 * Gives nullopt without registered colours, or when those hold no gradient.
 */
#include "camera/LevelColors.h"

#include "core/The.h"

std::optional<ParticleGradient> LevelColors::Current() {
    if (const LevelColors* colors = The::levelColors.get()) return colors->LevelGradient();
    return std::nullopt;
}
