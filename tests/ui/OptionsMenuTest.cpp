/*
 * Checks that the sound and vibration switches and the steering sensitivity act at once and are
 * still in force after a simulated relaunch. The fixture gives each test its own data folder and
 * builds the menu by hand. Restart then closes the settings store and reloads the globals, while
 * the menu object lives on, so a later open shows whether the menu follows the reloaded values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/Audio.h"
#include "core/Prefs.h"
#include "core/SaveData.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "text/Lang.h"
#include "ui/OptionsMenu.h"

namespace {

using engine::GameObject;

class OptionsMenuTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        data_ = std::make_unique<testing_support::ScratchDataFolder>(
            std::string("options-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Closed after the new folder is in place, so that the settings loaded next come from a
        // store opened afresh and not from one left open earlier.
        engine::KeyValueStore::CloseShared();
        Brindle::Prefs::LoadGameSettings();
        ::SaveData{}.ApplyData();
        // The header check expects the English text; TearDown puts the flag back to true.
        Lang::Instance().isCn = false;
        // No transitions join the two states, so a trigger alone can't move the animator. Seeing
        // "On" after an open without animation means the menu set that state directly.
        toggle_ = std::make_shared<engine::AnimatorController>("switch");
        toggle_->AddTrigger("On").AddTrigger("Off");
        toggle_->AddState("Off");
        toggle_->AddState("On");
    }
    void TearDown() override {
        EngineTest::TearDown();
        Lang::Instance().isCn = true;
        engine::KeyValueStore::CloseShared();
        Audio::enabled = true;
        engine::Haptics::enabled = true;
        // Released last, once the store has been closed.
        data_.reset();
    }
    OptionsMenu* Build() {
        GameObject* go = GameObject::Create("Options");
        // Inactive while its fields are filled in, so the menu wakes with its buttons, slider and
        // header already assigned.
        go->SetActive(false);
        auto* m = go->AddComponent<OptionsMenu>();
        m->soundButton = GameObject::Create("Sound", go)->AddComponent<engine::Button>();
        m->vibrationButton = GameObject::Create("Vibration", go)->AddComponent<engine::Button>();
        m->soundToggleAnimator = m->soundButton->gameObject()->AddComponent<engine::Animator>(toggle_);
        m->vibrationToggleAnimator =
            m->vibrationButton->gameObject()->AddComponent<engine::Animator>(toggle_);
        m->sensitivitySlider = GameObject::Create("Slider", go)->AddComponent<engine::Slider>();
        // The range has to hold both values the tests expect, 3300 and 4500.
        m->sensitivitySlider->minValue = 1000;
        m->sensitivitySlider->maxValue = 6000;
        m->Header = GameObject::Create("Header", go)->AddComponent<engine::Text>();
        go->SetActive(true);
        return m;
    }
    // A new launch: the settings store opened afresh and the progress read again.
    static void Restart() {
        engine::KeyValueStore::CloseShared();
        // Both switches are forced on in memory before loading, so finding them off after a
        // restart proves that the off value was read back from the store.
        Audio::enabled = true;
        engine::Haptics::enabled = true;
        ::SaveData{}.ApplyData();
        Brindle::Prefs::LoadGameSettings();
        Var::LoadData();
    }
    static std::string State(engine::Animator* a) { return a->GetCurrentStateInfo(0).name; }

    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    std::shared_ptr<engine::AnimatorController> toggle_;
};

TEST_F(OptionsMenuTest, SwitchesActAtOnceAndSurviveARestart) {
    OptionsMenu* m = Build();
    EXPECT_EQ(The::optionsMenu.get(), m);
    EXPECT_EQ(m->Header->text, "SETTINGS");
    m->Open(false, true);
    Step(1);
    EXPECT_EQ(State(m->soundToggleAnimator.get()), "On");
    m->soundButton->onClick.Invoke();
    m->vibrationButton->onClick.Invoke();
    EXPECT_FALSE(Audio::enabled) << "the switch acts at once";
    EXPECT_FALSE(engine::Haptics::enabled);
    EXPECT_FALSE(engine::Haptics::Impact(engine::HapticImpact::Light)) << "no pulse with vibration off";
    // Tapping while the menu is open goes through the animated path, which sets a trigger; the
    // check comes before another frame runs.
    EXPECT_TRUE(m->soundToggleAnimator->IsTriggerSet("Off"));

    Restart();
    EXPECT_FALSE(Audio::enabled);
    EXPECT_FALSE(engine::Haptics::enabled);
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("AudioEnabled", -1), 0);
    EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("VibrationEnabled", -1), 0);

    // The next open shows them off without animating.
    m->Close(false);
    m->Open(false, true);
    Step(1);
    EXPECT_EQ(State(m->soundToggleAnimator.get()), "Off");
    EXPECT_EQ(State(m->vibrationToggleAnimator.get()), "Off");
    m->soundButton->onClick.Invoke();
    Restart();
    EXPECT_TRUE(Audio::enabled);
}

TEST_F(OptionsMenuTest, SensitivitySteersAtOnceAndIsSavedOnClose) {
    OptionsMenu* m = Build();
    m->Open(false, true);
    EXPECT_FLOAT_EQ(m->sensitivitySlider->value(), 3300);
    m->sensitivitySlider->SetValue(4500);
    EXPECT_FLOAT_EQ(Var::controlSensitivity, 4500) << "steering reads it at once";
    // The close has to come before the restart, because it is what saves the slider's value.
    m->Close(false);
    Restart();
    EXPECT_FLOAT_EQ(Var::controlSensitivity, 4500);
    m->Open(false, true);
    EXPECT_FLOAT_EQ(m->sensitivitySlider->value(), 4500);
}

}  // namespace
