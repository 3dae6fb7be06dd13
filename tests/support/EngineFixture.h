#pragma once
// A clean engine for each test, with helpers to step frames of a known length.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/ScratchDataFolder.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
  protected:
    // A test that saves without naming a data folder of its own would otherwise write into the
    // player's real one ($XDG_DATA_HOME/wakeflip), shared by every test and every copy of the suite.
    // So the player's folder itself points into this test's scratch space. A fixture's own data
    // folder (a member or its SetUp) still takes over, being set after this.
    EngineTest() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome_ = old;
        hadDataHome_ = std::getenv("XDG_DATA_HOME") != nullptr;
        setenv("XDG_DATA_HOME", playerHome_.path().c_str(), 1);
        engine::DataFolder::ResetForTests();
    }
    ~EngineTest() override {
        engine::DataFolder::ResetForTests();
        if (hadDataHome_)
            setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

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

  private:
    ScratchFolder playerHome_{"home"};
    std::string oldDataHome_;
    bool hadDataHome_ = false;
};

}  // namespace testing_support
