/*
 * Checks the rating popup: how the stars light up, which analytics events a visit leaves behind,
 * and when the decline button appears. The fixture builds the popup under a new interface root and
 * registers it as a menu screen, so that tests can open it by name. Results that leave the popup
 * are observed from outside: Events reads back the analytics file, and a log listener counts the
 * store links that were refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "ui/MenuScreen.h"
#include "ui/RateUs.h"

namespace {

using engine::GameObject;
using nlohmann::json;
using ui::RateUs;

// The sprites have the same content and are told apart by address alone, which is what FullStars
// compares.
const engine::Sprite kFull{}, kEmpty{};

class RateUsTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The folder comes before analytics starts, since the events file is looked up in the data
        // folder.
        data_ = std::make_unique<testing_support::ScratchDataFolder>(
            std::string("rate-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ui::MenuScreen::ClearRegistry();
        engine::Analytics::Start();
        star_ = std::make_shared<engine::AnimatorController>("star");
        star_->AddBool("Active");
        star_->AddState("Idle");
        star_->AddState("Shine");
        MakePopup();
        // Not a web address, so the opener refuses it and logs a line. That gives the tests
        // something to count without leaving the program.
        RateUs::storePage = "file:///store";
        refused_ = 0;
        // The callback captures this, so TearDown must unsubscribe it before the fixture is
        // destroyed.
        listener_ = engine::Log::Subscribe([this](engine::LogLevel, const std::string& line) {
            if (line.find("UrlOpener: refused") != std::string::npos) ++refused_;
        });
    }
    // Also called once per case in RatingAndItsEvents. Clearing the registry first makes the name
    // "RateUs" find the new popup and not the one from the case before.
    void MakePopup() {
        ui::MenuScreen::ClearRegistry();
        GameObject* root = GameObject::Create("Interface");
        GameObject* go = GameObject::Create("RateUs", root);
        go->AddComponent<engine::CanvasGroup>();
        rate_ = go->AddComponent<RateUs>();
        rate_->fullStar = &kFull;
        rate_->emptyStar = &kEmpty;
        for (int i = 0; i < 5; ++i) {
            GameObject* s = GameObject::Create("Star", go);
            rate_->stars.push_back(
                {s->AddComponent<engine::Image>(), s->AddComponent<engine::Animator>(star_)});
        }
        rate_->preRateBottom = GameObject::Create("Pre", go);
        rate_->postRateBottom = GameObject::Create("Post", go);
        GameObject* cancel = GameObject::Create("Cancel", go);
        rate_->cancelButton = cancel->AddComponent<engine::CanvasGroup>();
        // Runs after the popup is in place, because setup registers the screens it finds below the
        // root and hides them.
        ui::MenuScreen::SetupMenuScreens(root->transform());
    }
    void TearDown() override {
        engine::Log::Unsubscribe(listener_);
        RateUs::storePage.clear();
        engine::Analytics::Stop();
        ui::MenuScreen::ClearRegistry();
        EngineTest::TearDown();
        data_.reset();
    }
    // Returns the event names in file order, or an empty list if the file can't be opened.
    // lastParams receives the params of the last event that has any, and stays untouched if none
    // do.
    static std::vector<std::string> Events(json* lastParams = nullptr) {
        // Flushed first so that events still waiting reach the file before it is read.
        EXPECT_TRUE(engine::Analytics::Flush());
        std::vector<std::string> out;
        std::ifstream in(engine::DataFolder::FullPath(engine::Analytics::kEventsFile));
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            json j = json::parse(line);
            out.push_back(j["event"]);
            if (lastParams && j.contains("params")) *lastParams = j["params"];
        }
        return out;
    }
    int FullStars() const {
        int n = 0;
        for (const auto& s : rate_->stars)
            n += s.icon->sprite == &kFull;
        return n;
    }

    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    std::shared_ptr<engine::AnimatorController> star_;
    RateUs* rate_ = nullptr;
    int refused_ = 0;
    int listener_ = 0;
};

TEST_F(RateUsTest, StarChoicesLightTheStarsUpToTheOneTapped) {
    ui::MenuScreen::Open("RateUs", false);
    EXPECT_EQ(FullStars(), 0);
    // The order goes from five stars down to one and up to three, so stars must go out as well as
    // light. For id 2 the rating is 3 and stars 0 to 2 are active.
    for (int id : {4, 0, 2}) {
        rate_->StarClick(id);
        EXPECT_EQ(rate_->rating(), id + 1);
        EXPECT_EQ(FullStars(), id + 1);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(rate_->stars[k].animator->GetBool("Active"), k <= id) << id << " " << k;
        EXPECT_FALSE(rate_->preRateBottom->activeSelf());
        EXPECT_TRUE(rate_->postRateBottom->activeSelf());
    }
    // Valid ids are 0 to 4; this one is ignored and the rating of 3 from the last tap stays.
    rate_->StarClick(7);  // no such star
    EXPECT_EQ(rate_->rating(), 3);
}

TEST_F(RateUsTest, RatingAndItsEvents) {
    struct Case {
        // A zero-based index, so 2 means three stars and 3 means four. Of the cases here, just the
        // four-star one goes on to the store page.
        int star;  // -1: closed without rating
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {-1, {"rate_visit", "rate_fail"}},
        {2, {"rate_visit", "rate_complete"}},  // three stars: recorded, no rate action
        {3, {"rate_visit", "rate_complete"}},
    };
    for (const Case& c : cases) {
        // Removes the events of the case before, so the comparison sees this case alone. The
        // result is ignored, as there may be no file yet.
        std::remove(engine::DataFolder::FullPath(engine::Analytics::kEventsFile).c_str());
        engine::Analytics::Stop();
        engine::Analytics::Start();
        MakePopup();
        ui::MenuScreen::Open("RateUs", false);
        if (c.star < 0) {
            rate_->CloseMenu();
        } else {
            rate_->StarClick(c.star);
            rate_->OpenStore();
        }
        json params;
        EXPECT_EQ(Events(&params), c.events) << c.star;
        // The rate action hands the store page on (refused here: it is no web address).
        EXPECT_EQ(refused_, c.star == 3 ? 1 : 0) << c.star;
        // Reset so that the expected count holds per case and doesn't add up over the loop.
        refused_ = 0;
        if (c.star == 2) {
            EXPECT_EQ(params, json({{"stars", 3}}));
        }
        EXPECT_FALSE(rate_->isOpen()) << c.star;
    }
}

TEST_F(RateUsTest, DeclineButtonAppearsAfterThreeSeconds) {
    ui::MenuScreen::Open("RateUs", false);
    GameObject* cancel = rate_->cancelButton->gameObject();
    EXPECT_FALSE(cancel->activeSelf());
    Simulate(2.9f);
    EXPECT_FALSE(cancel->activeSelf());
    // Now 3.1 seconds in: the button is active but still mostly transparent, as it fades in. By
    // 3.7 seconds the fade has finished.
    Simulate(0.2f);
    EXPECT_TRUE(cancel->activeSelf());
    EXPECT_LT(rate_->cancelButton->alpha, 0.5f);
    Simulate(0.6f);
    EXPECT_FLOAT_EQ(rate_->cancelButton->alpha, 1.0f);
}

}  // namespace
