/*
 * Keeps a list of the existing listeners, which join when constructed and leave when destroyed.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/core/Mathf.h"

namespace engine {

namespace {
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> all;
    return all;
}
}  // namespace

AudioListener::AudioListener() {
    Listeners().push_back(this);
}

AudioListener::~AudioListener() {
    std::erase(Listeners(), this);
}

// Searches in order of construction, so with two usable listeners the older one is heard.
AudioListener* AudioListener::main() {
    for (AudioListener* l : Listeners())
        if (!l->isDestroying() && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioListener::setVolume(float v) {
    volume_ = Mathf::Clamp01(v);
}

}  // namespace engine
