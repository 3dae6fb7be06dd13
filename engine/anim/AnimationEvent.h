#pragma once
// A named moment inside an animation clip, and what a listener receives when playback crosses it.

#include <string>

namespace engine {

class Animator;

struct AnimationEvent {
    std::string name;   // what listeners register for ("PlaySound", "ImpactVibration")
    float time = 0.0f;  // seconds into the clip
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;

    // Filled in when the event fires; null in a clip's own list.
    Animator* animator = nullptr;
    const std::string* stateName = nullptr;  // valid for the duration of the handler call
};

}  // namespace engine
