/*
 * Chooses the clip a group's play request gets, remembering nothing between calls, so Random can
 * repeat itself.
 */
#include "audio/AudioGroup.h"

#include "engine/core/Random.h"

engine::AudioClipPtr AudioGroup::GetClip() const {
    if (clipList.empty()) return nullptr;
    if (type == Type::Random)
        return clipList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clipList.size())))];
    return clipList.front();
}
