#pragma once
// A designer's set of interchangeable clips, played through Audio::PlayClip.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

class AudioGroup {
  public:
    enum class Type { One = 0, Random = 1, Sequence = 2, Velocity = 3 };

    Type type = Type::One;
    std::vector<engine::AudioClipPtr> clipList;

    // None for an empty list; a uniform draw for Random; the first clip for every other type.
    engine::AudioClipPtr GetClip() const;
};

using AudioGroupPtr = std::shared_ptr<AudioGroup>;
