// Scene labels filled from the word list and the word table.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "text/CNbtn.h"
#include "text/Lang.h"
#include "text/LocalizationManager.h"
#include "text/LocalizedText.h"

namespace {

// Clears the singleton on both sides of a test. A manager left from an earlier one would already
// be ready, and the waiting case would fill its label too early.
class LocalizedTextTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        LocalizationManager::instance.reset();
    }
    void TearDown() override {
        LocalizationManager::instance.reset();
        EngineTest::TearDown();
    }
    // Builds a label whose text starts as "placeholder", so a test can tell untouched from filled.
    // The key is set after the component is added, which works because the label reads it in a
    // later frame.
    static std::pair<LocalizedText*, engine::Text*> Label(const std::string& key) {
        auto* go = engine::GameObject::Create("Label");
        auto* t = go->AddComponent<engine::Text>();
        t->text = "placeholder";
        auto* l = go->AddComponent<LocalizedText>();
        l->key = key;
        return {l, t};
    }
    static LocalizationManager* Manager() {
        return engine::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    }
};

TEST_F(LocalizedTextTest, WaitsForTheListThenShowsItsKeyAndAnyLaterRequest) {
    auto [label, text] = Label("PLAY");
    Step(3);  // no manager yet: the label keeps waiting
    EXPECT_EQ(text->text, "placeholder");
    // A request made while waiting replaces the label's own key: LEVEL 4 appears below, not PLAY.
    label->SetText("level", {"4"});  // remembered until the list is there
    EXPECT_EQ(text->text, "placeholder");
    Manager();  // loads the packaged list when it starts
    // Two frames leave room for the manager to load and the label to notice, whichever of them
    // updates first.
    Step(2);
    EXPECT_EQ(text->text, "LEVEL 4");
    label->SetText("play");  // ready now: at once
    EXPECT_EQ(text->text, "PLAY");
    label->SetText("nope");
    EXPECT_EQ(text->text, "Localized text not found");
}

TEST_F(LocalizedTextTest, AReadyListFillsTheKeyOnTheFirstFrame) {
    Manager();
    // The manager gets a frame of its own, so the list is ready before the label exists and a
    // single frame is then enough.
    Step(1);
    auto [label, text] = Label("Coins");
    Step(1);
    EXPECT_EQ(text->text, "COINS");
}

TEST_F(LocalizedTextTest, ButtonCaptionsComeFromTheWordTable) {
    auto* go = engine::GameObject::Create("UpgradeButton");
    auto* upgrade = engine::GameObject::Create("UpgradeTXT", go)->AddComponent<engine::Text>();
    auto* watch = engine::GameObject::Create("WatchTXT", go)->AddComponent<engine::Text>();
    auto* b = go->AddComponent<CNbtn>();
    b->UpgradeTXT = upgrade;
    b->WatchTXT = watch;
    Step(1);
    EXPECT_EQ(upgrade->text, Lang::Instance().getWord("UPGRADE"));
    EXPECT_EQ(watch->text, Lang::Instance().getWord("WATCH"));
    // Without this, the comparison with getWord above would also pass if the word were missing,
    // since both sides would hold the marker.
    EXPECT_NE(upgrade->text, "404Nofund");
    // A button without its labels starts quietly.
    engine::GameObject::Create("Bare")->AddComponent<CNbtn>();
    // There is nothing to compare here; the test passes if starting with null labels does not
    // crash.
    Step(1);
}

}  // namespace
