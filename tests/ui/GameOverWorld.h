#pragma once
// A small "Game" scene for the end of a run: the run's logic with a place-bonus table and a boat
// catalogue, the player's boat (held still, with one renderer), an economy stand-in, and the
// interface with every named screen and the results widgets. The scene is registered under the name
// "Game" and loaded through the scene manager, so a reset really reloads it and the new scene reads
// back the progress the old one saved.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "boats/PlayerControl.h"
#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "text/Lang.h"
#include "ui/Cheats.h"
#include "ui/DuckyPopup.h"
#include "ui/EconomyListeners.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"
#include "ui/MenuScreen.h"

namespace game_over_test {

// The economy screens as far as the end of a run sees them.
class FakeEconomy : public ui::MissionsListener,
                    public ui::ShopListener,
                    public ui::StoreListener,
                    public ui::ChallengesListener,
                    public ui::LuckyFindListener {
  public:
    // The mission calls do nothing and the new-boat and waiting-time answers are constants. A test
    // can steer only the answers that have a field behind them, such as missionsDone.
    void GenerateMissions() override {}
    void CheckNewMissions() override {}
    bool AllMissionsComplete() const override { return missionsDone; }
    bool HasNewShips() const override { return false; }
    void SetHasNewShips() override {}
    double TimedGemsWaitTimeHours() const override { return 0; }

    bool LuckyFindReady() const override { return luckyFindReady; }
    // Counts calls instead of checking anything, so a test can tell a single check from a repeated
    // or a skipped one.
    void CheckGameOverChallanges() override { ++challengeChecks; }
    void ResetChallenges() override { ++challengeResets; }
    // These three methods work as a queue in the order the test filled it. FrontUnlockedShip and
    // PopUnlockedShip need HasUnlockedShips to be true first, because front and pop_front on an
    // empty deque are undefined.
    bool HasUnlockedShips() const override { return !unlockedShips.empty(); }
    std::string FrontUnlockedShip() const override { return unlockedShips.front(); }
    void PopUnlockedShip() override { unlockedShips.pop_front(); }
    // Keeps only the name and ignores both pointers, so no model is created. The order and the
    // repeats in shown are those of the calls.
    void CreateShopObject(const std::string& name, engine::GameObject*, engine::CanvasGroup*) override {
        shown.push_back(name);
    }
    // An empty optional means there is no offer on show. ClearCurrentOffer returns to that state,
    // and a test sets offer directly to start from the other one.
    std::optional<engine::Vector3> CurrentOfferPosition() const override { return offer; }
    void ClearCurrentOffer() override { offer.reset(); }

    bool missionsDone = true;
    bool luckyFindReady = false;
    int challengeChecks = 0, challengeResets = 0;
    std::deque<std::string> unlockedShips;
    std::vector<std::string> shown;
    std::optional<engine::Vector3> offer;
};

// BuildScene makes one object for each entry. The name is the object's name and also decides which
// screen class it gets, so a changed spelling here must be matched in the comparisons there.
const char* const kScreens[] = {"MainScreen", "InGame", "GameOver", "Store", "Shop", "MissionScreen", "Options",
                                "LuckyFind", "ChallengeCompletePopup", "SpecialBoatPopup", "RateUs",
                                "IntegrationLoading", "ExitPopup", "RevivePopup", "PowerUpPopup", "OfflineCoins"};

class GameOverWorld : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ui::MenuScreen::ClearRegistry();
        // TearDown sets this language switch to true again, so tests outside this fixture find it
        // as they expect.
        Lang::Instance().isCn = false;
        Cheats::noAds = false;
        RegisterEconomy();
        controller_ = std::make_shared<engine::AnimatorController>("screen");
        // One controller serves the screens, the cup, the coin counter and the fade, so it carries
        // the triggers of them all together.
        controller_->AddTrigger("Open").AddTrigger("Close").AddTrigger("Flash").AddTrigger("Pour");
        controller_->AddTrigger("StopPouring").AddTrigger("FadeToBlack").AddTrigger("Hide").AddTrigger("Unhide");
        controller_->AddBool("FirstPlace");
        controller_->AddState("Shown");
        // The builder captures this fixture, so each load runs BuildScene on the same instance and
        // refreshes members such as boatRenderer.
        engine::SceneManager::Register("Game", [this] { BuildScene(); });
        // A fresh install, then the values of a player in the middle of the game.
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
        Step();
        // These values come after the first load, because loading a scene reads the saved progress
        // into Var and would replace anything set earlier. ReloadScene below then saves them and
        // reads them back.
        Var::tutorialCompleted = true;
        Var::firstRunInSession = Var::firstRunEver = false;
        Var::startingLevel = 4;
        Var::earningLevel = 3;
        Var::score = 0;
        Var::totalScore = 1000;
        Var::secondCurrency = 0;
        ReloadScene();  // start from what a real scene load reads back
        // Set after the reload, so the test begins with exactly these two values whatever the load
        // left in them.
        Var::mysteryBoxCollected = false;
        Var::levelCompleteDistance = 1000;
    }
    // The slots are emptied while the economy member still exists, so nothing global points at it
    // once the fixture is gone. The time scale goes back to 1 in case a test left the game slowed
    // or paused.
    void TearDown() override {
        Cheats::noAds = false;
        UnregisterEconomy();
        ui::MenuScreen::ClearRegistry();
        engine::Time::setTimeScale(1.0f);
        EngineTest::TearDown();
        Lang::Instance().isCn = true;
    }

    // Saves, reloads the scene at once and steps into its first frame.
    void ReloadScene() {
        // Saving has to come before the load, since the new scene starts from what was last
        // written. Pointers to objects of the old scene must not be used after this call.
        Var::SaveData();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
        Step();
    }

    // Puts the run in play with the player at `z` in `place`, as the run would leave it.
    void RunEndsAt(float z, int place, double coins) {
        // Only the situation is set up here: the state is still Gameplay, and the test has to end
        // the run itself. For example, RunEndsAt(500, 2, 300) leaves the boat at z 500 in second
        // place with 300 coins in Var::score, replacing any earlier score.
        logic()->gameState = GameState::Gameplay;
        player()->transform().setPosition(engine::Vector3(0.0f, 0.5f, z));
        // The rigidbody holds a position of its own, so it is moved along with the transform to
        // keep the two in agreement.
        if (player()->rb) player()->rb->setPosition(engine::Vector3(0.0f, 0.5f, z));
        player()->racePosition = place;
        Var::score = coins;
    }

    // These look the object up on each call, so they give the current scene's instance even after
    // ReloadScene.
    GuiControl* gui() const { return The::guiControl.get(); }
    GameLogic* logic() const { return The::gameLogic.get(); }
    PlayerControl* player() const { return The::playerControl.get(); }
    bool IsOpen(const char* name) const { return ui::MenuScreen::IsOpen(name); }
    bool Blocked() const { return gui()->interactivityBlocker->activeSelf(); }
    // An empty reference counts as inactive, so a test can ask about an optional widget without
    // checking it first.
    static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

    // The economy's screens answer from this stand-in; its slots are held by an object that
    // outlives the scene reloads.
    void RegisterEconomy() {
        // The owner is made once and kept for the life of the fixture, so a repeated call
        // registers the same object again.
        if (!economyOwner_) {
            economyOwner_ = engine::GameObject::Create("EconomyStandIn");
            engine::Object::DontDestroyOnLoad(economyOwner_.get());
        }
        engine::Object& owner = *economyOwner_;
        // The one economy object fills all five slots, each through a different one of its base
        // interfaces, so a test reads every answer and counter in one place.
        The::missions.Register(owner, economy);
        The::shop.Register(owner, economy);
        The::store.Register(owner, economy);
        The::challengeListener.Register(owner, economy);
        The::luckyFind.Register(owner, economy);
    }
    void UnregisterEconomy() {
        The::missions.Clear();
        The::shop.Clear();
        The::store.Clear();
        The::challengeListener.Clear();
        The::luckyFind.Clear();
    }

    FakeEconomy economy;
    engine::Ref<engine::GameObject> economyOwner_;
    // Points at the hull mesh of the scene built last. BuildScene assigns it anew on each load, so
    // read it after a reload and don't keep a copy from before.
    engine::GameObject* boatRenderer = nullptr;

  private:
    void BuildScene() {
        engine::Engine::BuildScope scope;
        GameLogic* l = engine::GameObject::Create("Game Logic")->AddComponent<GameLogic>();
        l->placeBonuses = {100, 50, 25};
        for (const char* name : {"Jetski4", "Duck", "Frog"}) {
            auto record = std::make_shared<ShipSkin>();
            // The factory makes a new model on each call and captures nothing, so it stays valid
            // after BuildScene has returned.
            record->sourceTemplate = std::make_shared<engine::ObjectTemplate>(name, [] {
                engine::GameObject* go = engine::GameObject::Create("model");
                go->AddComponent<ShipSkin>();
                return go;
            });
            l->shipSkins.push_back({name, record});
        }

        engine::GameObject* boat = engine::GameObject::Create("Player");
        auto* body = boat->AddComponent<engine::Rigidbody>();
        // Without gravity and as a kinematic body, the boat is not moved by forces and stays where
        // RunEndsAt puts it.
        body->setUseGravity(false);
        body->setIsKinematic(true);
        auto* hull = boat->AddComponent<engine::CapsuleCollider>();
        hull->setRadius(0.5f);
        hull->setHeight(2.5f);
        auto* pc = boat->AddComponent<PlayerControl>();
        auto child = [boat](const char* name) { return &engine::GameObject::Create(name, boat)->transform(); };
        pc->front = child("front");
        pc->back = child("back");
        pc->contents = child("contents");
        pc->graphicsHolder = child("graphics");
        pc->pivot = child("pivot");
        pc->localParticleSpace = child("particles");
        pc->infoPoint = child("info");
        // The mesh hangs below graphicsHolder, so that child has to be assigned before this line.
        boatRenderer = engine::GameObject::Create("hull mesh", pc->graphicsHolder->gameObject());
        boatRenderer->AddComponent<engine::MeshRenderer>();

        engine::GameObject* root = engine::GameObject::Create("Interface");
        for (const char* name : kScreens) {
            engine::GameObject* go = engine::GameObject::Create(name, root);
            go->AddComponent<engine::CanvasGroup>();
            go->AddComponent<engine::Animator>(controller_);
            // The copy lets the comparisons below compare text. Comparing two const char pointers
            // would compare addresses.
            const std::string n = name;
            // Two names need their own screen classes, and the rest get the plain one. All are
            // held as MenuScreen, so the popup settings below apply in the same way.
            ui::MenuScreen* screen = n == "MainScreen"         ? go->AddComponent<ui::MainMenu>()
                                     : n == "SpecialBoatPopup" ? go->AddComponent<ui::DuckyPopup>()
                                                               : go->AddComponent<ui::MenuScreen>();
            // The chained assignment turns both settings off for these three, so they open over
            // another screen without closing it. RevivePopup, for instance, is not in the list and
            // keeps the defaults.
            for (const char* popup : {"ExitPopup", "IntegrationLoading", "PowerUpPopup"})
                if (std::string(name) == popup) screen->closePreviousMenu = screen->autoOrder = false;
        }
        // Added after the loop, so the named screens are already there below the root.
        GuiControl* g = root->AddComponent<GuiControl>();
        engine::GameObject* panel = engine::GameObject::Create("Results", root);
        // Each helper makes a new child of the results panel and wraps it, or its component, in a
        // reference. The names serve only to find the objects when debugging or searching the
        // scene.
        auto text = [panel](const char* name) {
            return engine::Ref<engine::Text>(engine::GameObject::Create(name, panel)->AddComponent<engine::Text>());
        };
        auto object = [panel](const char* name) {
            return engine::Ref<engine::GameObject>(engine::GameObject::Create(name, panel));
        };
        auto button = [panel](const char* name) {
            return engine::Ref<engine::Button>(engine::GameObject::Create(name, panel)->AddComponent<engine::Button>());
        };
        g->gameOverContents = engine::GameObject::Create("Contents", panel)->AddComponent<engine::RectTransform>();
        g->gameOverCupAnimator = object("Cup")->AddComponent<engine::Animator>(controller_);
        g->GameOverCupCenter = object("CupCenter");
        g->GameOverSimplePlaceDesc = text("PlaceHint");
        g->gameOverCrashDesc = text("CrashHint");
        g->GameOverDistance = text("Place");
        g->GameOverTotalScore = text("Reward");
        g->GameOverPointsButton = button("Collect");
        g->gameOverCoinStart = object("CoinStart");
        g->gameOverDoubleCoinStart = object("DoubleCoinStart");
        g->challangeCompleteShipPos = object("UnlockedBoat");
        g->gameOverCrashedHolder = object("CrashBlock");
        g->gameOverPlaceHolder = object("PlaceBlock");
        g->gameOverFirstPlaceHolder = object("FirstPlaceBlock");
        g->gameOverTutorialHolder = object("PracticeBlock");
        g->gameOverSmallButtonHolder = object("SmallButtons");
        g->gameOverSocialButton = button("Social");
        g->gameOverSocialButtonIcon = object("SocialIcon")->AddComponent<engine::Image>();
        g->gameOverBuyBoatButton = object("BuyBoat");
        g->gameOverTryBoatButton = object("TryBoat");
        g->gameOverGemsForAdsButton = object("GemsForAds");
        g->gameOverGemsForFollowButton = object("GemsForFollow");
        g->gameOverGemsForAdsGem = object("GemsForAdsGem");
        g->gameOverDoubleButton = button("Double");
        g->reviveBar = object("ReviveBar")->AddComponent<engine::Image>();
        g->primaryCurrencyText = text("Coins");
        g->secondaryCurrencyText = text("Gems");
        g->primaryCurencyImage = object("CoinIcon")->AddComponent<engine::Image>();
        g->SecondaryCurrencyImage = object("GemIcon")->AddComponent<engine::Image>();
        g->primaryCurrencyAnimator = object("CoinCounter")->AddComponent<engine::Animator>(controller_);
        g->fadeAnimator = object("Fade")->AddComponent<engine::Animator>(controller_);
        g->interactivityBlocker = object("Blocker");
        g->tutorialUI = object("TutorialOverlay");
    }

    // Held by the fixture as well as used by the animators, so it survives the scene reloads and
    // every scene shares it.
    std::shared_ptr<engine::AnimatorController> controller_;
    // As a member it exists before SetUp first loads progress and is destroyed only after TearDown
    // has finished.
    testing_support::ScratchDataFolder data_{"gameover"};
};

}  // namespace game_over_test
