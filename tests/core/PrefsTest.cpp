/*
 * Checks the typed layer that Prefs puts over the shared key-value store: flags held as integers,
 * doubles and time stamps held as text, and the four game settings. Cases write through one side
 * and read through the other, so both the stored form and the conversion are pinned down. Text
 * that cannot be parsed must give a fallback and leave a log entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Prefs.h"
#include "tests/core/SaveTestSupport.h"

using Brindle::Prefs;

namespace {

using PrefsTest = SaveTest;
engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Shared();
}

TEST_F(PrefsTest, BoolsAreIntegersAboveZero) {
    EXPECT_TRUE(Prefs::GetBool("absent", 1));
    EXPECT_FALSE(Prefs::GetBool("absent", 0));
    EXPECT_TRUE(Prefs::GetBool("absent", true));
    EXPECT_FALSE(Prefs::GetBool("absent", false));
    struct Case {
        int64_t stored;
        bool expected;
    };
    // The default passed is true, so the false results for 0 and -1 must come from the stored
    // number.
    for (Case c : {Case{1, true}, Case{7, true}, Case{0, false}, Case{-1, false}}) {
        Store().SetInt("k", c.stored);
        EXPECT_EQ(Prefs::GetBool("k", true), c.expected) << c.stored;
    }
    Prefs::SetBool("k", true);
    EXPECT_EQ(Store().GetInt("k"), 1);
    Prefs::SetBool("k", false);
    EXPECT_EQ(Store().GetInt("k"), 0);
}

TEST_F(PrefsTest, DoublesRoundTripExactlyAsText) {
    for (double d : {0.1, -0.0, 1e300, 5e-324, 9876543.25, std::numeric_limits<double>::max()}) {
        Prefs::SetDouble("d", d);
        double back = Prefs::GetDouble("d", 42);
        // -0.0 == 0.0 is true, so the equality check below would miss a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(d));
        EXPECT_EQ(back, d) << Store().GetString("d");
    }
    EXPECT_EQ(Prefs::GetDouble("absent", 2.5), 2.5);
    // A parser that stops at the first bad character would return 12; the whole text must be
    // refused and the default 3 returned.
    Store().SetString("d", "12abc");
    EXPECT_EQ(Prefs::GetDouble("d", 3), 3.0);
    EXPECT_TRUE(Logged("12abc"));
}

TEST_F(PrefsTest, BinaryTimeConvertsBackToTheSameMoment) {
    auto before = std::chrono::system_clock::now();
    Store().SetString("stamp", Prefs::CurrentBinaryTimeString());
    auto stamp = Prefs::TimeFromBinary("stamp");
    auto after = std::chrono::system_clock::now();
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);
    std::string text = Store().GetString("stamp");
    EXPECT_EQ(std::to_string(stamp.time_since_epoch().count()), text) << "exact, not rounded";

    Store().SetString("bad", "yesterday");
    auto fallback = Prefs::TimeFromBinary("bad");
    EXPECT_GE(fallback, after);
    EXPECT_TRUE(Logged("yesterday"));
}

TEST_F(PrefsTest, SettingsDefaultToOnAndPersist) {
    Prefs::LoadGameSettings();
    EXPECT_TRUE(Prefs::soundEnabled && Prefs::musicEnabled && Prefs::audioEnabled && Prefs::vibrationEnabled);
    Prefs::soundEnabled = false;
    Prefs::vibrationEnabled = false;
    Prefs::SaveGameSettings();
    engine::KeyValueStore::CloseShared();  // a restart
    // Set back to true in memory, so the false values checked below can come only from the
    // reopened store.
    Prefs::soundEnabled = Prefs::vibrationEnabled = true;
    Prefs::LoadGameSettings();
    EXPECT_FALSE(Prefs::soundEnabled);
    EXPECT_TRUE(Prefs::musicEnabled);
    EXPECT_TRUE(Prefs::audioEnabled);
    EXPECT_FALSE(Prefs::vibrationEnabled);
    EXPECT_EQ(Store().GetInt("SoundEnabled", -1), 0);
    EXPECT_EQ(Store().GetInt("AudioEnabled", -1), 1);
}

}  // namespace
