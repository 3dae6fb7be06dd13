// The gem store: the free gems' countdown (first opening, a wait across a restart, taking them),
// the daily cap of video gems, no video without an advertising layer, the daily offer drawn from its
// pool on each opening, and boat offers priced above the player's gems.

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/SaveFiles.h"
#include "core/Var.h"
#include "economy/StoreCard.h"
#include "economy/StoreScreen.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/ScratchDataFolder.h"

using namespace engine;

namespace {

// 24 December 2026, 12:00:00 UTC.
constexpr std::time_t kNoon = 1798113600;

// Fixture for the store tests. Wall time comes from now_, which moves only when a test assigns it;
// Step and Simulate run engine frames without touching it. The Var values are statics shared by
// the whole program, so SetUp puts each one the tests rely on back to a known number.
class StoreScreenTest : public ui_test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        data_ = std::make_unique<testing_support::ScratchDataFolder>(
            "store-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Closed once the scratch folder is in place, so that the next Shared() call does not
        // carry on with values held in memory from an earlier test.
        KeyValueStore::CloseShared();
        logic_ = GameObject::Create("Game Logic")->AddComponent<GameLogic>();
        // The lambda holds this fixture's address, which is why TearDown must replace it before
        // the fixture goes.
        GameLogic::clock = [this] { return now_; };
        Var::boughtShips = {"Jetski4"};
        Var::secondCurrency = 0;
        Var::gemsForAdsToday = 0;
        Var::gemsForAdsDayMax = 5;
        Var::gemsForTime = 5;
        Var::gemsForAd = 20;
        // In hours: a wait of 4 makes gems taken at 12:00 ready at 16:00.
        Var::freeGemsWaitTime = 4;
    }
    void TearDown() override {
        // Back to the real clock first, since objects torn down below or tests that follow must
        // not call into a dead fixture.
        GameLogic::clock = [] { return std::time(nullptr); };
        UiTest::TearDown();
        // The store closes while its folder object still exists; releasing data_ comes last for
        // that reason.
        KeyValueStore::CloseShared();
        data_.reset();
    }

    // Registers a boat under the name that offers and Var::boughtShips use to refer to it. Needs
    // logic_, so call it after SetUp. The template builds a new model with its own ShipSkin at
    // each spawn, while price and title are read from the shared skin made here.
    void Boat(const std::string& name, int price) {
        auto skin = std::make_shared<ShipSkin>();
        skin->sourceTemplate = std::make_shared<ObjectTemplate>(name, [] {
            GameObject* go = GameObject::Create("model");
            go->AddComponent<ShipSkin>();
            return go;
        });
        skin->price = price;
        skin->shipTitle = name;
        logic_->shipSkins.push_back({name, skin});
    }
    // The offer refers to its boat by name only; the price comes from the skin that Boat
    // registered under the same name.
    static OfferData BoatOffer(const std::string& name) {
        OfferData o;
        o.skin = name;
        o.buttonType = store::ButtonType::BuyWithGems;
        return o;
    }

    // Wires a store by hand and leaves it closed, so a test can still fill dailyOffers before its
    // first Open.
    StoreScreen* Build() {
        Canvas* canvas = MakeCanvas();
        RectTransform& screen = CreateUiObject("Store", canvas->gameObject());
        screen.SetAnchors({0, 0}, {1, 1});
        screen.sizeDelta = {};
        screen.gameObject()->AddComponent<CanvasGroup>();
        store_ = screen.gameObject()->AddComponent<StoreScreen>();
        store_->dailyOffersSection = &Element(screen.gameObject(), "Daily", {0.5f, 0.7f}, {}, {1000, 400});
        // A child of the section, so hiding the section hides its cards with it.
        store_->dailyCardsHolder = &CreateUiObject("Cards", store_->dailyOffersSection->gameObject());
        store_->freeCardsHolder = &Element(screen.gameObject(), "Free", {0.5f, 0.3f}, {}, {1000, 400});
        // Runs once per card the store spawns. Each run makes its own children and points the
        // card's references at them, so no two cards share a button or a text.
        store_->storeCardTemplate = std::make_shared<ObjectTemplate>("Card", [] {
            RectTransform& rt = CreateUiObject("Card", nullptr);
            rt.gameObject()->AddComponent<Image>();
            auto* card = rt.gameObject()->AddComponent<StoreCard>();
            card->rect = &rt;
            auto button = [&](const char* name) {
                RectTransform& b = CreateUiObject(name, rt.gameObject());
                b.gameObject()->AddComponent<Image>();
                return Ref<PushButton>(b.gameObject()->AddComponent<PushButton>());
            };
            card->freeButton = button("Free");
            card->watchAdButton = button("Video");
            card->buyWithGemsButton = button("Buy");
            card->invisibleBuyButton = button("Invisible");
            card->timerHolder = GameObject::Create("Timer", rt.gameObject());
            card->timerText = GameObject::Create("TimerText", card->timerHolder.get())->AddComponent<Text>();
            card->exclamationCircle = GameObject::Create("Ready", rt.gameObject());
            card->gemsRewardText = GameObject::Create("Gems", rt.gameObject())->AddComponent<Text>();
            card->gemsPriceText = GameObject::Create("Price", rt.gameObject())->AddComponent<Text>();
            card->boatNameText = GameObject::Create("BoatName", rt.gameObject())->AddComponent<Text>();
            GameObject* contents = GameObject::Create("BoatContents", rt.gameObject());
            card->boatHolder = CreateUiObject("BoatHolder", contents).gameObject();
            return rt.gameObject();
        });
        return store_;
    }
    // The cards by what they are.
    StoreCard* Card(store::ButtonType type) const {
        // Entries can be empty references, so each is tested before use. The result is null when
        // the store made no such card, and it should be fetched again after anything that rebuilds
        // the cards.
        for (auto& c : store_->generatedCards)
            if (c && c->buttonType == type) return c.get();
        return nullptr;
    }
    // Finds the free gems' card by its offer data rather than its button type. Null if there is
    // none.
    StoreCard* Timed() const {
        for (auto& c : store_->generatedCards)
            if (c && c->data.timedOffer) return c.get();
        return nullptr;
    }
    // Reads the raw string, because asking TimedGemsWaitTime would itself write a missing key. The
    // fallback "absent" tells a missing key from "0", which means ready.
    std::string Stored() { return KeyValueStore::Shared().GetString(StoreScreen::kLastGemsTimeKey, "absent"); }

    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    GameLogic* logic_ = nullptr;
    StoreScreen* store_ = nullptr;
    // Captured by reference through this in the clock lambda, so an assignment is seen at the next
    // clock read.
    std::time_t now_ = kNoon;
};

TEST_F(StoreScreenTest, TheFirstOpeningEverMakesTheFreeGemsReadyInThreeMinutes) {
    Build()->Open(false, true);
    Step(2);
    StoreCard* timed = Timed();
    ASSERT_NE(timed, nullptr);
    // The first opening pretends the gems were taken 3 h 57 min ago: 4:00 minus 3:57 leaves the
    // 00:03:00 shown below.
    EXPECT_EQ(Stored(), std::to_string(StoreScreen::ToFileTime(kNoon - (3 * 3600 + 57 * 60))));
    EXPECT_TRUE(timed->timerHolder->activeSelf());
    EXPECT_EQ(timed->timerText->text, "00:03:00");
    EXPECT_FALSE(timed->freeButton->interactable);
    // Hours already waited, not hours left: 3 + 57/60 = 3.95.
    EXPECT_NEAR(StoreScreen::TimedGemsWaitTime(), 3.95, 1e-9);

    // Three minutes later (and a tick of the countdown) they are ready.
    now_ += 180;
    Simulate(1.2f);
    // Once the wait is over the stored moment is replaced by "0", so readiness no longer depends
    // on the clock.
    EXPECT_EQ(Stored(), "0");
    EXPECT_TRUE(timed->exclamationCircle->activeSelf());
    EXPECT_FALSE(timed->timerHolder->activeSelf());
    EXPECT_TRUE(timed->freeButton->interactable);
}

TEST_F(StoreScreenTest, FreeGemsTakenAtNoonCountDownAcrossARestartAndAreReadyAtFour) {
    // Starts from the ready state and so skips the three-minute first wait.
    KeyValueStore::Shared().SetString(StoreScreen::kLastGemsTimeKey, "0");
    Build()->Open(false, true);
    Step(2);
    StoreCard* timed = Timed();
    ASSERT_TRUE(timed->freeButton->interactable);
    // Taking the gems pays gemsForTime and stores the current moment, from which the next wait is
    // counted.
    timed->Click();
    EXPECT_EQ(Var::secondCurrency, 5);
    EXPECT_EQ(Stored(), std::to_string(StoreScreen::ToFileTime(kNoon)));
    ::SaveData saved;  // paid and saved at once
    ASSERT_EQ(SaveFiles::ReadProgress(saved), SaveFileRead::Loaded);
    EXPECT_EQ(saved.secondCurrency, 5);

    // The store rebuilt its cards; the new timed card counts down from 04:00:00.
    now_ += 1;
    Simulate(1.2f);
    // The earlier pointer belonged to a card that was replaced, so it must be looked up anew.
    timed = Timed();
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->timerText->text, "03:59:59");
    EXPECT_FALSE(timed->freeButton->interactable);
    // Taking it again before it is ready pays nothing.
    timed->Click();
    EXPECT_EQ(Var::secondCurrency, 5);

    // A restart at 14:00: the clock lives in the settings store, not in the running game.
    store_->Close(false);
    // Dropping the shared store forces the next read to come from disk, as after a real restart.
    KeyValueStore::CloseShared();
    now_ = kNoon + 2 * 3600;
    // Two hours have passed since noon; that two also remain is only because the wait is 4.
    EXPECT_NEAR(StoreScreen::TimedGemsWaitTime(), 2.0, 1e-9);
    store_->Open(false, true);
    Step(2);
    EXPECT_EQ(Timed()->timerText->text, "02:00:00");

    // 16:00: ready.
    now_ = kNoon + 4 * 3600;
    Simulate(1.2f);
    EXPECT_EQ(Stored(), "0");
    EXPECT_TRUE(Timed()->freeButton->interactable);
    EXPECT_TRUE(Timed()->exclamationCircle->activeSelf());
}

TEST_F(StoreScreenTest, AStoredMomentThatIsNoNumberOrLiesAheadNeverLengthensTheWait) {
    // Text that cannot be parsed counts as a full day waited, so a damaged value gives the gems
    // rather than withholding them.
    KeyValueStore::Shared().SetString(StoreScreen::kLastGemsTimeKey, "twelve o'clock");
    EXPECT_EQ(StoreScreen::TimedGemsWaitTime(), 24.0);  // ready
    // Taken "tomorrow" (the clock was set back since): the wait counts from now.
    KeyValueStore::Shared().SetString(StoreScreen::kLastGemsTimeKey,
                                      std::to_string(StoreScreen::ToFileTime(kNoon + 86400)));
    // Unclamped, the elapsed time would be -24 hours and the player would wait 28 hours instead of
    // 4.
    EXPECT_EQ(StoreScreen::TimedGemsWaitTime(), 0.0);
    EXPECT_EQ(StoreScreen::GemsReadyTime(4), kNoon + 4 * 3600);
    // Never more than a day.
    KeyValueStore::Shared().SetString(StoreScreen::kLastGemsTimeKey,
                                      std::to_string(StoreScreen::ToFileTime(kNoon - 5 * 86400)));
    // Five days are 120 hours, cut to 24.
    EXPECT_EQ(StoreScreen::TimedGemsWaitTime(), 24.0);
    // A progress reset empties the store: the next look starts the first wait again.
    KeyValueStore::Shared().DeleteAll();
    // The first call reports -1 for the missing key and also writes the three-minute start, which
    // the second call then reads as 3.95. The two lines therefore depend on their order.
    EXPECT_EQ(StoreScreen::TimedGemsWaitTime(), -1.0);
    EXPECT_NEAR(StoreScreen::TimedGemsWaitTime(), 3.95, 1e-9);
}

TEST_F(StoreScreenTest, FileTimesAreHundredNanosecondStepsSince1601) {
    // 11,644,473,600 seconds lie between 1601 and 1970; times 10,000,000 steps a second gives this
    // number.
    EXPECT_EQ(StoreScreen::ToFileTime(0), 116444736000000000LL);
    EXPECT_EQ(StoreScreen::FromFileTime(StoreScreen::ToFileTime(kNoon)), kNoon);
    // 14,399 seconds: 3 hours, 59 minutes and 59 seconds, each padded to two digits.
    EXPECT_EQ(StoreCard::CountdownText(4 * 3600 - 1), "03:59:59");
    EXPECT_EQ(StoreCard::CountdownText(0), "00:00:00");
}

TEST_F(StoreScreenTest, TheVideoCardGoesAfterTheDaysFifthVideoAndCannotActWithoutAVideo) {
    // One below the cap of 5, so the card is still made.
    Var::gemsForAdsToday = 4;
    Build()->Open(false, true);
    StoreCard* video = Card(store::ButtonType::WatchAd);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->gemsRewardText->text, "+20");
    // No advertising layer in this scene: the video button shows but is locked, and a tap pays
    // nothing.
    EXPECT_TRUE(video->watchAdButton->gameObject()->activeSelf());
    EXPECT_FALSE(video->watchAdButton->interactable);
    video->Click();
    EXPECT_EQ(Var::secondCurrency, 0);
    EXPECT_EQ(Var::gemsForAdsToday, 4);

    // The cap is checked when the cards are built, so the changed count is tested through a fresh
    // opening.
    store_->Close(false);
    Var::gemsForAdsToday = 5;
    store_->Open(false, true);
    EXPECT_EQ(Card(store::ButtonType::WatchAd), nullptr);
    EXPECT_NE(Timed(), nullptr);  // the free gems stay
}

TEST_F(StoreScreenTest, TheDailyOfferIsDrawnOnEachOpeningAmongOffersStillAvailable) {
    Boat("Runabout", 300);
    Boat("Hover", 600);
    Boat("Ducky", 1500);
    Var::boughtShips = {"Jetski4", "Hover"};
    Build();
    // Names must match those given to Boat. Hover is in the pool but already owned, which leaves
    // two candidates.
    store_->dailyOffers = {BoatOffer("Runabout"), BoatOffer("Hover"), BoatOffer("Ducky")};
    std::map<std::string, int> drawn;
    for (int i = 0; i < 40; ++i) {
        store_->Open(false, true);
        ASSERT_TRUE(store_->hasDailyOffer);
        ++drawn[store_->dailyOffer.skin];
        store_->Close(false);
    }
    // Uses count because indexing the map would insert an entry for the missing name.
    EXPECT_EQ(drawn.count("Hover"), 0u);  // owned: never offered
    // With even odds each boat comes up about 20 times in 40 openings, so a floor of 5 leaves wide
    // room for chance yet catches a draw that always picks the same one.
    EXPECT_GT(drawn["Runabout"], 5);
    EXPECT_GT(drawn["Ducky"], 5);

    // Once every boat of the pool is owned the daily section hides.
    Var::boughtShips = {"Jetski4", "Runabout", "Hover", "Ducky"};
    store_->Open(false, true);
    EXPECT_FALSE(store_->hasDailyOffer);
    EXPECT_FALSE(store_->dailyOffersSection->gameObject()->activeSelf());
    EXPECT_EQ(Card(store::ButtonType::BuyWithGems), nullptr);
}

TEST_F(StoreScreenTest, ABoatPricedAboveTheGemsCannotBeBoughtAndOneWithinCan) {
    Boat("Runabout", 300);
    // 50 gems short of the price.
    Var::secondCurrency = 250;
    Build();
    store_->dailyOffers = {BoatOffer("Runabout")};
    store_->Open(false, true);
    StoreCard* daily = Card(store::ButtonType::BuyWithGems);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->design, store::Design::Wide);
    EXPECT_EQ(daily->gemsPriceText->text, "300");
    EXPECT_EQ(daily->boatNameText->text, "RUNABOUT");
    EXPECT_FALSE(daily->buyWithGemsButton->interactable);
    EXPECT_NE(daily->spawnedBoat(), nullptr);  // the boat turns in the card
    daily->Click();
    EXPECT_EQ(Var::secondCurrency, 250);
    // Still just the Jetski4 from SetUp.
    EXPECT_EQ(Var::boughtShips.size(), 1u);

    Var::secondCurrency = 300;
    // The balance was changed directly in Var, so the card is told to work out its lock again.
    daily->Refresh();
    EXPECT_TRUE(daily->buyWithGemsButton->interactable);
    daily->Click();
    // Exactly the price is enough: 300 - 300 = 0. The boat is then added after those already owned
    // and becomes the selected one.
    EXPECT_EQ(Var::secondCurrency, 0);
    EXPECT_EQ(Var::boughtShips, (std::vector<std::string>{"Jetski4", "Runabout"}));
    EXPECT_EQ(Var::selectedShipName, "Runabout");
}

}  // namespace
