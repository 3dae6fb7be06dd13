// The boat collection: which boats are owned from the start, the look of each card, where the
// carousel opens, unlocking with gems (balance, list, shop file), the select and try rules, the
// position dot, and that only cards on screen draw their boat.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/SaveFiles.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/InfiniScrollRect.h"
#include "economy/ShopMenu.h"
#include "economy/UIShipSkin.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/ScratchDataFolder.h"
#include "text/Lang.h"

using namespace engine;

namespace {

// One line of a test catalogue. Left at its defaults, a boat has neither a price nor a challenge,
// which is what makes it owned from the start.
struct Boat {
    std::string name;
    int price = 0;
    ChallengeType challenge = ChallengeType::None;
    bool powers = false;
    bool secret = false;
};

// Holds a GameLogic whose boat list a test fills through Catalogue, and a shop screen that Build
// makes but does not open. The usual order is Catalogue, then the balance and owned boats, then
// Build and Open, because opening picks the centred boat from all of these.
class ShopMenuTest : public ui_test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        data_ = std::make_unique<testing_support::ScratchDataFolder>("shop-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The language flag lives in a shared instance, so TearDown sets it back to true for the
        // tests that follow.
        Lang::Instance().isCn = false;
        logic_ = GameObject::Create("Game Logic")->AddComponent<GameLogic>();
        // The owned list, selection, balance and try state are static and outlast a test, so each
        // one is given a known starting value here.
        Var::boughtShips = {"Jetski4"};
        Var::selectedShipName = "Jetski4";
        Var::tempSelectedShip.clear();
        Var::secondCurrency = 0;
        Var::score = 0;
        Var::totalScore = 0;
        ShopMenu::tryBoat.clear();
        ShopMenu::hasNewShips = false;
    }
    void TearDown() override {
        Lang::Instance().isCn = true;
        // The::shop refers to the screen, so it is cleared before the engine objects are torn
        // down.
        The::shop.Clear();
        UiTest::TearDown();
        data_.reset();
    }

    // Replaces the whole boat list, so it can be called again in mid-test. Do that while the
    // screen is closed: its cards were made from the former list and are rebuilt by the next Open.
    void Catalogue(const std::vector<Boat>& boats) {
        logic_->shipSkins.clear();
        for (const Boat& b : boats) {
            // The template makes the model that a card displays, while the separate ShipSkin below
            // is the record that holds price, challenge and powers. Changing one does not change
            // the other.
            auto tmpl = std::make_shared<ObjectTemplate>(b.name, [] {
                GameObject* go = GameObject::Create("model");
                go->AddComponent<ShipSkin>();
                return go;
            });
            auto skin = std::make_shared<ShipSkin>();
            skin->sourceTemplate = tmpl;
            skin->price = b.price;
            skin->challengeType = b.challenge;
            skin->challengeValue = 10;
            skin->isSecret = b.secret;
            skin->shipTitle = b.name + " title";
            // One power of whatever kind is enough to give a boat the special look and a try
            // button; the tests do not depend on its effect.
            if (b.powers) skin->powers = {BoatPower(BoatPower::Type::Coins, BoatPower::ValueModifier::Multiply, 2)};
            logic_->shipSkins.push_back({b.name, skin});
        }
    }

    // The collection screen as its scene builds it: full screen, a carousel across the middle, a
    // count, the action button with its contents, the try button and the position bar.
    ShopMenu* Build() {
        Canvas* canvas = MakeCanvas();
        RectTransform& screen = CreateUiObject("Shop", canvas->gameObject());
        screen.SetAnchors({0, 0}, {1, 1});
        screen.sizeDelta = {};
        screen.gameObject()->AddComponent<CanvasGroup>();
        shop_ = screen.gameObject()->AddComponent<ShopMenu>();
        RectTransform& strip = Element(screen.gameObject(), "Carousel", {0.5f, 0.5f}, {}, {1080, 900});
        auto* scroll = strip.gameObject()->AddComponent<InfiniScrollRect>();
        // Cards are 520 wide and stand 600 apart, which leaves a gap of 80 between neighbours. The
        // test that counts drawn cards relies on these sizes.
        scroll->spacing = 600;
        shop_->scrollRect = scroll;
        shop_->shipCountText = Element(screen.gameObject(), "Count", {0.5f, 1}, {0, -100}, {300, 80})
                                   .gameObject()
                                   ->AddComponent<Text>();
        RectTransform& bar = Element(screen.gameObject(), "Bar", {0.5f, 0}, {0, 400}, {600, 20});
        shop_->positionBar = &bar;
        RectTransform& dot = CreateUiObject("Dot", bar.gameObject());
        // Anchored to the left end of the bar, so the dot's anchoredPosition.x is its distance
        // from that end.
        dot.SetAnchors({0, 0.5f}, {0, 0.5f});
        dot.sizeDelta = {40, 40};
        shop_->positionDot = &dot;
        RectTransform& btn = Element(screen.gameObject(), "Action", {0.5f, 0}, {0, 200}, {500, 160});
        btn.gameObject()->AddComponent<Image>();
        shop_->button = btn.gameObject()->AddComponent<PushButton>();
        // Four empty objects stand for the faces of the action button; tests read which one is
        // active to learn what the button offers.
        for (auto* content : {&shop_->playButtonContent, &shop_->buyButtonContent, &shop_->socialButtonContent,
                              &shop_->lockedButtonContent})
            *content = GameObject::Create("Content", btn.gameObject());
        shop_->priceText = GameObject::Create("Price", btn.gameObject())->AddComponent<Text>();
        RectTransform& tryBtn = Element(screen.gameObject(), "Try", {0.5f, 0}, {300, 200}, {160, 160});
        tryBtn.gameObject()->AddComponent<Image>();
        shop_->playButton = tryBtn.gameObject()->AddComponent<PushButton>();
        // Builds a new card with its own children on every call. The card has no parent at first;
        // whoever creates it from the template places it.
        shop_->skinTemplate = std::make_shared<ObjectTemplate>("Card", [] {
            RectTransform& card = CreateUiObject("Card", nullptr);
            card.sizeDelta = {520, 760};
            card.gameObject()->AddComponent<Image>();
            card.gameObject()->AddComponent<CanvasGroup>();
            auto* entry = card.gameObject()->AddComponent<UIShipSkin>();
            RectTransform& holder = CreateUiObject("Boat", card.gameObject());
            holder.sizeDelta = {480, 400};
            entry->graphicsHolder = holder.gameObject();
            entry->normalBg = GameObject::Create("Normal", card.gameObject());
            entry->lockedBg = GameObject::Create("Locked", card.gameObject());
            entry->specialBg = GameObject::Create("Special", card.gameObject());
            return card.gameObject();
        });
        return shop_;
    }
    // Finds a card by the name of its object. Null means the boat has no card, which is the
    // expected result for an unowned secret boat.
    UIShipSkin* Entry(const std::string& name) const {
        for (auto& e : shop_->generatedSkins)
            if (e && e->gameObject()->name == name) return e.get();
        return nullptr;
    }
    // Gives "none" when no boat is centred, so a failed comparison prints a readable name.
    std::string Centred() const { return shop_->currentSkin ? shop_->currentSkin->ModelName() : "none"; }
    ShipSkin* Record(const std::string& name) const { return logic_->GetSkinByName(name); }
    // Puts `name` at the carousel's centre and lets the screen follow it.
    void Centre(const std::string& name) {
        InfiniScrollRect* strip = shop_->scrollRect.get();
        // The named boat must have a card at this point, as the result of Entry is used without a
        // check.
        strip->JumpToElement(strip->GetElement(Entry(name)->gameObject()));
        Step(3);
        // A failed ASSERT leaves only this helper; the calling test runs on with the wrong boat
        // centred, so read this failure before the later ones.
        ASSERT_EQ(Centred(), name);
    }

    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    GameLogic* logic_ = nullptr;
    ShopMenu* shop_ = nullptr;
};

TEST_F(ShopMenuTest, BoatsNeitherSoldNorUnlockedByAChallengeAreOwnedFromTheStart) {
    Catalogue({{"Jetski4"},
               {"Raft"},
               {"NightShark", 0, ChallengeType::TotalFlips},
               {"Runabout", 300},
               {"Bubblegum", 0, ChallengeType::Instagram},
               {"Boss", 0, ChallengeType::GetCrownsXTimes, true, true}});
    // A fresh game: no shop file.
    Var::LoadShopData();
    // With no file to read, the list falls back to the starter boat alone. Raft is missing from
    // it, and the next call closes that gap.
    EXPECT_EQ(Var::boughtShips, std::vector<std::string>{"Jetski4"});
    EXPECT_TRUE(ShopMenu::AddOwnedFromStart());
    // Of the five other boats, Raft alone has neither price nor challenge. A zero price is not
    // enough: NightShark, Bubblegum and Boss cost nothing but are tied to a challenge.
    EXPECT_EQ(Var::boughtShips, (std::vector<std::string>{"Jetski4", "Raft"}));
    EXPECT_FALSE(ShopMenu::AddOwnedFromStart());  // nothing more to add
    // The screen's creation does the same for a game whose list lacks them, and writes the file.
    Var::boughtShips = {"Jetski4"};
    Build();
    // The step runs the screen's creation code, which adds Raft and saves; the screen is never
    // opened here.
    Step();
    ShopData saved;
    ASSERT_EQ(SaveFiles::ReadShop(saved), SaveFileRead::Loaded);
    EXPECT_EQ(saved.boughtShips, (std::vector<std::string>{"Jetski4", "Raft"}));
}

TEST_F(ShopMenuTest, EachCardTellsOwnedAffordableTooDearAndSpecialApart) {
    Catalogue({{"Jetski4"},
               {"Cheap", 100},
               {"Dear", 150},
               {"Powered", 50, ChallengeType::None, true},
               {"Challenge", 0, ChallengeType::Wins},
               {"OwnedPowered", 500, ChallengeType::None, true}});
    Var::boughtShips = {"Jetski4", "OwnedPowered"};
    Var::SaveShopData();  // the screen reads the owned boats from the shop file when it opens
    // 120 lies between the prices of Cheap (100) and Dear (150), so the two cards must differ.
    Var::secondCurrency = 120;
    Build()->Open(false, true);
    struct Want {
        const char* boat;
        UIShipSkin::Look look;
    };
    // Powers come before all else: Powered is affordable at 50 and OwnedPowered is owned, yet both
    // look special. Challenge has a zero price but cannot be bought, so it counts as too dear
    // instead of affordable.
    for (const Want& w : {Want{"Jetski4", UIShipSkin::Look::Owned}, Want{"Cheap", UIShipSkin::Look::Affordable},
                          Want{"Dear", UIShipSkin::Look::TooDear}, Want{"Powered", UIShipSkin::Look::Special},
                          Want{"Challenge", UIShipSkin::Look::TooDear},
                          Want{"OwnedPowered", UIShipSkin::Look::Special}}) {
        UIShipSkin* e = Entry(w.boat);
        ASSERT_NE(e, nullptr) << w.boat;
        EXPECT_EQ(e->look(), w.look) << w.boat;
        // Exactly the background of that look shows.
        const bool special = w.look == UIShipSkin::Look::Special;
        EXPECT_EQ(e->specialBg->activeSelf(), special) << w.boat;
        EXPECT_EQ(e->normalBg->activeSelf(), w.look == UIShipSkin::Look::Owned) << w.boat;
        // Affordable and too dear share the locked background; the two differ in look() but not in
        // which background shows.
        EXPECT_EQ(e->lockedBg->activeSelf(), !special && w.look != UIShipSkin::Look::Owned) << w.boat;
    }
    // More gems turn the too-dear card affordable when the screen refreshes.
    Var::secondCurrency = 150;
    Entry("Dear")->Refresh();
    EXPECT_EQ(Entry("Dear")->look(), UIShipSkin::Look::Affordable);
}

TEST_F(ShopMenuTest, OpensOnTheFirstBoatTheGemsBuyElseOnTheBoatInUse) {
    Catalogue({{"Jetski4"}, {"Runabout", 100}, {"Hover", 150}});
    // 120 gems buy Runabout at 100 but not Hover at 150, so one boat is a candidate for the
    // opening position.
    Var::secondCurrency = 120;
    Build()->Open(false, true);
    EXPECT_EQ(Centred(), "Runabout");
    EXPECT_TRUE(shop_->button->interactable);
    EXPECT_TRUE(shop_->buyButtonContent->activeSelf());
    EXPECT_EQ(shop_->priceText->text, "100");
    shop_->Close(false);

    // 90 gems buy neither boat, so the screen falls back to the selected one. The choice is made
    // anew at each opening, which is why the screen was closed first.
    Var::secondCurrency = 90;
    shop_->Open(false, true);
    EXPECT_EQ(Centred(), "Jetski4");
    EXPECT_TRUE(shop_->playButtonContent->activeSelf());
}

TEST_F(ShopMenuTest, SecretAndSocialBoatsAreListedAndCountedOnlyOnceOwned) {
    Catalogue({{"Jetski4"}, {"Runabout", 100}, {"Boss", 0, ChallengeType::GetCrownsXTimes, true, true},
               {"Bubblegum", 0, ChallengeType::Instagram}});
    Build()->Open(false, true);
    // Jetski4 and Runabout count. Boss is secret and Bubblegum has a social challenge, so both
    // stay out of the total as well as the list and the player gets no hint of them.
    EXPECT_EQ(shop_->shipCount, 2);
    EXPECT_EQ(shop_->shipCountText->text, "1/2");
    EXPECT_EQ(Entry("Boss"), nullptr);
    EXPECT_EQ(Entry("Bubblegum"), nullptr);
    shop_->Close(false);

    // Unlocked while the screen is closed; the next opening reads the shop file, so the unlock
    // must have been written there. Owned and total both rise by one, from 1/2 to 2/3.
    shop_->UnlockSkin(Record("Boss"));
    shop_->Open(false, true);
    EXPECT_EQ(shop_->shipCount, 3);
    EXPECT_EQ(shop_->shipCountText->text, "2/3");
    EXPECT_NE(Entry("Boss"), nullptr);
}

TEST_F(ShopMenuTest, BuyingWithExactlyThePriceLeavesNoGemsAndWritesTheShopFile) {
    Catalogue({{"Jetski4"}, {"Runabout", 100}});
    // The limit case: a strict greater-than test of balance against price would refuse this
    // purchase.
    Var::secondCurrency = 100;
    Build()->Open(false, true);
    ASSERT_EQ(Centred(), "Runabout");
    // The buy button acts on the centred boat, hence the check just above. One press takes the
    // gems, extends the list, saves it, and refreshes the card, the button and the count.
    shop_->PressBuyButton();
    EXPECT_EQ(Var::secondCurrency, 0);
    EXPECT_EQ(Var::boughtShips, (std::vector<std::string>{"Jetski4", "Runabout"}));
    EXPECT_EQ(Entry("Runabout")->look(), UIShipSkin::Look::Owned);
    EXPECT_TRUE(shop_->playButtonContent->activeSelf());
    EXPECT_EQ(shop_->shipCountText->text, "2/2");
    // The file holds it, and a restart reads it back.
    Var::boughtShips.clear();
    Var::LoadShopData();
    EXPECT_EQ(Var::boughtShips, (std::vector<std::string>{"Jetski4", "Runabout"}));
    // Buying again (now owned) selects instead and costs nothing.
    shop_->PressBuyButton();
    EXPECT_EQ(Var::secondCurrency, 0);
    EXPECT_EQ(Var::selectedShipName, "Runabout");
}

TEST_F(ShopMenuTest, ATooDearOrChallengeOnlyBoatCannotBeBought) {
    Catalogue({{"Jetski4"}, {"Hover", 150}, {"Tug", 0, ChallengeType::PlayDaysInARow}});
    Var::secondCurrency = 140;
    Build()->Open(false, true);
    Centre("Hover");
    EXPECT_FALSE(shop_->button->interactable);
    // Called directly although the button is disabled, because the rule must hold in the method
    // too and not just in the button's state.
    shop_->PressBuyButton();
    EXPECT_EQ(Var::secondCurrency, 140);
    EXPECT_FALSE(ShopMenu::IsOwned("Hover"));

    // A boat that only its challenge unlocks is never bought for its zero price.
    Var::secondCurrency = 10000;
    Centre("Tug");
    EXPECT_FALSE(shop_->button->interactable);
    EXPECT_TRUE(shop_->lockedButtonContent->activeSelf());
    shop_->PressBuyButton();
    EXPECT_FALSE(ShopMenu::IsOwned("Tug"));
    EXPECT_EQ(Var::secondCurrency, 10000);
    EXPECT_FALSE(ShopMenu::CanBuyWithGems(*Record("Tug")));
}

TEST_F(ShopMenuTest, SelectingAndTryingChooseTheBoatOfTheNextRun) {
    Catalogue({{"Jetski4"}, {"Runabout", 100}, {"Shark", 500, ChallengeType::None, true}});
    Var::boughtShips = {"Jetski4", "Runabout"};
    // Opening reads the owned boats from the shop file, so a list changed only in memory would be
    // lost and Runabout would not count as owned.
    Var::SaveShopData();
    Build()->Open(false, true);
    // TryBoatSelected depends on the game state; in the main menu it takes the centred boat.
    logic_->gameState = GameState::MainMenu;

    // Trying a boat that is not owned races it once and leaves the selection alone.
    Centre("Shark");
    EXPECT_TRUE(shop_->playButton->gameObject()->activeSelf());  // it has powers
    EXPECT_FALSE(shop_->playButton->interactable);               // but no advertising layer here
    shop_->TryBoatSelected();
    // The try goes into its own variable beside the selection, so the boat in use is still known
    // when the try is over.
    EXPECT_EQ(Var::tempSelectedShip, "Shark");
    EXPECT_EQ(Var::selectedShipName, "Jetski4");
    EXPECT_TRUE(Record("Shark")->tryShip);

    // Selecting an owned boat makes it the boat in use and ends the try.
    shop_->Open(false, true);
    Centre("Runabout");
    // Selecting must also empty tempSelectedShip, or the next run would still use Shark in place
    // of the boat just chosen.
    shop_->SelectBoatToPlay();
    EXPECT_EQ(Var::selectedShipName, "Runabout");
    EXPECT_TRUE(Var::tempSelectedShip.empty());
    // Both were saved to the progress file.
    ::SaveData saved;
    // Read from disk into a separate object, so values still held in memory cannot make this pass.
    ASSERT_EQ(SaveFiles::ReadProgress(saved), SaveFileRead::Loaded);
    EXPECT_EQ(saved.selectedShipName, "Runabout");
}

TEST_F(ShopMenuTest, ABoatRememberedForATryIsRacedAfterTheGameOverWithTheRunsCoinsBooked) {
    Catalogue({{"Jetski4"}, {"Shark", 500, ChallengeType::None, true}});
    Build();
    Var::score = 40;
    Var::totalScore = 100;
    // Not at game over: nothing happens.
    shop_->TryBoat("Shark");
    logic_->gameState = GameState::Gameplay;
    shop_->TryBoatSelected();
    EXPECT_TRUE(Var::tempSelectedShip.empty());

    logic_->gameState = GameState::GameOver;
    // The screen was built but not opened, so there is no centred boat; Shark can come only from
    // the remembered name.
    shop_->TryBoatSelected();
    EXPECT_EQ(Var::tempSelectedShip, "Shark");
    // The coins of the finished run are booked before the new one starts: 100 + 40 = 140. The
    // score is then set to 0 so that the same 40 cannot be added again.
    EXPECT_EQ(Var::totalScore, 140);
    EXPECT_EQ(Var::score, 0);
    // The remembered name is used up, so a further call does not start the same try a second time.
    EXPECT_TRUE(ShopMenu::tryBoat.empty());
    EXPECT_TRUE(Record("Shark")->tryShip);
    EXPECT_EQ(Var::selectedShipName, "Jetski4");
}

TEST_F(ShopMenuTest, ThePositionDotJumpsAcrossTheSeamAndRestsLeftWithOneBoat) {
    Catalogue({{"Jetski4"}, {"A", 100}, {"B", 100}, {"C", 100}});
    Build()->Open(false, true);
    Centre("C");
    // The dot's centre travels from half its width to half its width before the far end: with a
    // bar of 600 and a dot of 40, from 20 to 580. C is the last of four boats and sits at 580.
    const float W = shop_->positionBar->size().x, w = shop_->positionDot->size().x;
    EXPECT_NEAR(shop_->distanceDotTarget.x, W - w * 0.5f, 1e-3f);
    // From the last boat on to the first: the dot is at the left end at once.
    Centre("Jetski4");
    // The target is checked exactly but the dot itself to within 25, as it may still be settling
    // after the steps in Centre. A dot sliding back across the whole bar would start 560 away.
    EXPECT_NEAR(shop_->positionDot->anchoredPosition.x, w * 0.5f, 25.0f);
    EXPECT_NEAR(shop_->distanceDotTarget.x, w * 0.5f, 1e-3f);
    shop_->Close(false);

    // With a single boat there is no distance to divide the bar by: a share worked out as index
    // over count minus one would be 0 / 0. The dot must rest at 20 instead.
    Catalogue({{"Jetski4"}});
    shop_->Open(false, true);
    EXPECT_EQ(shop_->shipCount, 1);
    EXPECT_NEAR(shop_->distanceDotTarget.x, w * 0.5f, 1e-3f);
}

TEST_F(ShopMenuTest, OnlyCardsOnScreenDrawTheirBoat) {
    std::vector<Boat> boats{{"Jetski4"}};
    // Twelve more boats make thirteen, far more than fit on the screen. With no gems none can be
    // bought, so the carousel opens on Jetski4.
    for (int i = 1; i < 13; ++i) boats.push_back({"Boat" + std::to_string(i), 100 * i});
    Catalogue(boats);
    Var::secondCurrency = 0;
    Build()->Open(false, true);
    Step(2);
    int drawing = 0;
    // Half the screen is 540 wide. The neighbours at ±600 reach in to 340 and are partly visible,
    // while the next cards at ±1200 begin at 940 and stay outside.
    for (auto& e : shop_->generatedSkins) drawing += e->onScreen() ? 1 : 0;
    // A 1080-unit screen and 600-unit spacing: the centre card and one on each side.
    EXPECT_EQ(drawing, 3);
    EXPECT_TRUE(Entry("Jetski4")->onScreen());
    // Six places from the centre in either direction round the ring of thirteen, or seven the
    // other way, so it is far off screen.
    EXPECT_FALSE(Entry("Boat6")->onScreen());
    // Closing destroys every card.
    shop_->Close(false);
    // One step is run before the check, so the list has to be empty by then, with no card left
    // behind for the next opening.
    Step();
    EXPECT_TRUE(shop_->generatedSkins.empty());
}

TEST_F(ShopMenuTest, TheEndOfARunUnlocksABoatWithoutChargingGems) {
    Catalogue({{"Jetski4"}, {"Shark", 500, ChallengeType::None, true}});
    Build();
    // The step lets the screen register itself as The::shop, through which code outside the shop
    // reaches it.
    Step();
    Var::secondCurrency = 20;
    ASSERT_EQ(The::shop.get(), static_cast<ui::ShopListener*>(shop_));
    // This path takes no payment: Shark costs 500 and the balance is 20, yet it is unlocked and
    // the 20 remain. An unknown name is reported as false and leaves the owned list unchanged.
    EXPECT_TRUE(The::shop->BuySkin("Shark"));
    EXPECT_FALSE(The::shop->BuySkin("NoSuchBoat"));
    EXPECT_EQ(Var::secondCurrency, 20);
    EXPECT_TRUE(ShopMenu::IsOwned("shark"));  // names compare without regard to case
    ShopData saved;
    ASSERT_EQ(SaveFiles::ReadShop(saved), SaveFileRead::Loaded);
    // The file keeps the catalogue's spelling, and NoSuchBoat has left no entry in it.
    EXPECT_EQ(saved.boughtShips, (std::vector<std::string>{"Jetski4", "Shark"}));
}

}  // namespace
