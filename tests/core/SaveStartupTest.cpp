/*
 * Runs GameLogic through a launch and looks at what reaches Var and the progress file. A test puts
 * its stored state in place first, then adds the component, then steps frames by hand, because
 * loading happens on creation and the first save at scene start. Sign-in is driven the same way,
 * and its result is read back from the file.
 */
#include <gtest/gtest.h>

#include "core/GameLogic.h"
#include "core/SaveCodec.h"
#include "engine/platform/GameService.h"
#include "tests/core/SaveTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

class SaveStartupTest : public SaveTest {
  protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        engine::GameService::ResetForTests();
        Var::loggedIn = false;
        SaveTest::SetUp();
    }
    void TearDown() override {
        SaveTest::TearDown();
        engine::GameService::ResetForTests();
        engine::Engine::Get().Reset();
    }
};

TEST_F(SaveStartupTest, CreationLoadsSettingsAndProgressAndSceneStartSaves) {
    SaveData stored;
    stored.secondCurrency = 42;
    stored.lastDay = 0;
    Put("saveData.bin", SaveCodec::Encode(stored));
    // Stored as off while the live flag is on, so only a real load can make it false.
    engine::KeyValueStore::Shared().SetInt("SoundEnabled", 0);
    Brindle::Prefs::soundEnabled = true;

    engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
    EXPECT_EQ(Var::secondCurrency, 42) << "progress is in Var before any scene-start hook reads it";
    EXPECT_FALSE(Brindle::Prefs::soundEnabled);
    EXPECT_TRUE(Brindle::Prefs::musicEnabled);

    // Differs from the stored 42, so finding 43 in the file proves that scene start wrote it.
    Var::secondCurrency = 43;
    engine::Engine::Get().Frame(1.0f / 60.0f);  // scene start: the new-day check, then the save
    auto saved = SaveCodec::DecodeSaveData(Bytes("saveData.bin"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->secondCurrency, 43);
    EXPECT_NE(saved->lastDay, 0) << "the day just detected is in the file";
}

TEST_F(SaveStartupTest, SuccessfulSignInIsSaved) {
    Var::hadSuccessfulLogin = false;
    engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
    engine::Engine::Get().Frame(1.0f / 60.0f);  // past scene start, whose own save must not count here
    GameLogic::SocialLogIn(false);
    // Sign-in may take a few frames; the loop stops once it is done and gives up after three.
    for (int i = 0; i < 3 && !Var::loggedIn; ++i)
        engine::Engine::Get().Frame(1.0f / 60.0f);
    ASSERT_TRUE(Var::loggedIn);
    auto saved = SaveCodec::DecodeSaveData(Bytes("saveData.bin"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->hadSuccessfulLogin);
}

}  // namespace
