#pragma once
// A clean engine for each test, with helpers to step frames of a known length.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        engine::SceneManager::ClearRegistry();
        engine::Random::InitState(12345);
    }
    void TearDown() override { engine::Engine::Get().Reset(); }

    static void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i)
            engine::Engine::Get().Frame(dt);
    }
    // Steps whole frames until `seconds` of real time have passed.
    static void Simulate(float seconds, float dt = 1.0f / 60.0f) {
        int n = static_cast<int>(seconds / dt + 0.5f);
        Step(n, dt);
    }
};

}  // namespace testing_support
