#pragma once
// A small object tree (Root / Panel / Icon) with an animator on Root, a fader component that takes
// animated floats, and a log recorder, shared by the animation tests.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animatable.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace anim_test {

// Stands in for an interface component: two animatable channels, anything else refused.
class Fader : public engine::Component, public engine::Animatable {
  public:
    float alpha = 1.0f;
    float colorA = 1.0f;
    int writes = 0;
    bool SetAnimatedFloat(std::string_view property, float value) override {
        ++writes;
        if (property == "alpha")
            alpha = value;
        else if (property == "color.a")
            colorA = value;
        else
            return false;
        return true;
    }
    std::optional<float> GetAnimatedFloat(std::string_view property) const override {
        if (property == "alpha") return alpha;
        if (property == "color.a") return colorA;
        return std::nullopt;
    }
};

// Claims every property on read but refuses writes of "broken": a component whose two halves disagree.
class Stubborn : public engine::Component, public engine::Animatable {
  public:
    bool SetAnimatedFloat(std::string_view property, float) override { return property != "broken"; }
    std::optional<float> GetAnimatedFloat(std::string_view) const override { return 0.0f; }
};

class AnimTest : public testing_support::EngineTest {
  protected:
    engine::GameObject* root = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* icon = nullptr;
    std::vector<std::string> warnings;
    int logId = 0;

    void SetUp() override {
        EngineTest::SetUp();
        logId = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning) warnings.push_back(line);
        });
        root = engine::GameObject::Create("Root");
        panel = engine::GameObject::Create("Panel", root);
        icon = engine::GameObject::Create("Icon", panel);
    }
    void TearDown() override {
        engine::Log::Unsubscribe(logId);
        EngineTest::TearDown();
    }

    engine::Animator* AddAnimator(std::shared_ptr<engine::AnimatorController> c,
                                  engine::GameObject* on = nullptr) {
        return (on ? on : root)->AddComponent<engine::Animator>(std::move(c));
    }
    int WarningsMentioning(std::string_view word) const {
        int n = 0;
        for (const std::string& w : warnings)
            if (w.find(word) != std::string::npos) ++n;
        return n;
    }
    static std::string State(const engine::Animator* a, int layer = 0) {
        return a->GetCurrentStateInfo(layer).name;
    }
};

// A clip of `seconds` that holds `value` on Root's local position x, so tests can see which state is
// sampled.
inline std::shared_ptr<engine::AnimationClip> Marker(std::string name, float value, float seconds = 1.0f,
                                                     bool loop = false) {
    auto clip = std::make_shared<engine::AnimationClip>(std::move(name), seconds, loop);
    clip->AddCurve("", engine::Prop::PositionX, engine::AnimationCurve::Constant(0, seconds, value));
    return clip;
}

}  // namespace anim_test
