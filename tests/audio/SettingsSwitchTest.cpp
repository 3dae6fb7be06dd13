// The settings store's switches are the very flags the sound and haptics facilities obey.

#include <gtest/gtest.h>

#include "audio/Audio.h"
#include "core/Prefs.h"
#include "engine/platform/Haptics.h"
#include "tests/core/SaveTestSupport.h"

namespace {

using SettingsSwitch = SaveTest;

TEST_F(SettingsSwitch, StoredSwitchesReachAudioAndHapticsAfterARestart) {
    engine::KeyValueStore::Shared().SetInt("AudioEnabled", 0);
    engine::KeyValueStore::Shared().SetInt("VibrationEnabled", 0);
    Audio::enabled = true;
    engine::Haptics::enabled = true;
    Brindle::Prefs::LoadGameSettings();
    EXPECT_FALSE(Audio::enabled);
    EXPECT_FALSE(engine::Haptics::enabled);

    // The options screen flips the facility's switch and saves the settings.
    Audio::enabled = true;
    Brindle::Prefs::SaveGameSettings();
    engine::KeyValueStore::CloseShared();
    Audio::enabled = false;
    Brindle::Prefs::LoadGameSettings();
    EXPECT_TRUE(Audio::enabled);
    EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("AudioEnabled", -1), 1);
    engine::Haptics::enabled = true;
}

}  // namespace
