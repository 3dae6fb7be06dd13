/*
 * Defines the clock's shared values and measures real time since launch. Reset() repeats the
 * initial values given here, so both lists must change together.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {

float Time::deltaTime_ = 0.0f;
float Time::unscaledDeltaTime_ = 0.0f;
float Time::fixedDeltaTime_ = 0.02f;
float Time::timeScale_ = 1.0f;
float Time::maximumDeltaTime_ = 0.3333333f;
double Time::time_ = 0.0;
double Time::fixedTime_ = 0.0;
double Time::unscaledTime_ = 0.0;
int64_t Time::frameCount_ = 0;
bool Time::inFixedStep_ = false;
int Time::targetFrameRate_ = -1;

namespace {
// Taken during static initialisation from a clock that never steps backwards. Reset() leaves it
// alone, so real time keeps counting across resets.
const auto kStart = std::chrono::steady_clock::now();
}

float Time::realtimeSinceStartup() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - kStart).count();
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1.0f;
    maximumDeltaTime_ = 0.3333333f;
    time_ = fixedTime_ = unscaledTime_ = 0.0;
    frameCount_ = 0;
    inFixedStep_ = false;
    targetFrameRate_ = -1;
}

}  // namespace engine
