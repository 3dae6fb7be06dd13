#pragma once
// The frame clock. Game time is scaled by timeScale; unscaled time always runs. Inside a fixed step
// deltaTime() reads the fixed step, so per-step code can use it either way.

#include <cstdint>

namespace engine {

class Time {
  public:
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void setFixedDeltaTime(float v) { fixedDeltaTime_ = v > 0.0001f ? v : 0.0001f; }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float v) { timeScale_ = v < 0.0f ? 0.0f : v; }
    static float time() { return inFixedStep_ ? static_cast<float>(fixedTime_) : static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float realtimeSinceStartup();
    static int64_t frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }
    // Most game time one frame may advance; longer stalls are dropped rather than replayed.
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void setMaximumDeltaTime(float v) { maximumDeltaTime_ = v; }
    // -1: as fast as the display allows (vsync) or unlimited headless.
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Back to launch values; tests call this between cases.
    static void Reset();

  private:
    friend class Engine;
    static float deltaTime_, unscaledDeltaTime_, fixedDeltaTime_, timeScale_, maximumDeltaTime_;
    static double time_, fixedTime_, unscaledTime_;
    static int64_t frameCount_;
    static bool inFixedStep_;
    static int targetFrameRate_;
};

}  // namespace engine
