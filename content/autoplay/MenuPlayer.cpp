#include "content/autoplay/MenuPlayer.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/MissionObjectUI.h"
#include "economy/MissionScreen.h"
#include "economy/ShopMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/RectTransform.h"
#include "ui/GuiControl.h"
#include "ui/MenuScreen.h"

namespace content {

namespace {

MenuPlayer::Tally gTally;

// A finger, as a phone reports its first touch.
constexpr int kFinger = 1;

engine::GameObject* FindChild(engine::GameObject* root, const char* name) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform().Find(name);
    return t ? t->gameObject() : nullptr;
}

// The popups and results a player answers, in the order they are looked at, with the button that
// answers each and the seconds the screen is given to open (and play its counting) first.
struct Answer {
    const char* screen;
    const char* button;
    double settle;
};
constexpr Answer kAnswers[] = {
    {"ChallengeCompletePopup", "Equip", 1.0}, {"LuckyFind", "Box", 1.0},       {"LuckyFind", "Collect", 1.5},
    {"MissionScreen", "Close", 1.0},          {"RevivePopup", "Close", 1.0},   {"OfflineCoins", "Collect", 1.0},
    {"RateUs", "NoThanks", 1.0},              {"SpecialBoatPopup", "Close", 1.0}, {"PowerUpPopup", "Close", 1.0},
    {"ExitPopup", "Cancel", 0.5},             {"GameOver", "Collect", 2.0},
};
// The screens of kAnswers, each once.
constexpr std::string_view kAnswerScreens[] = {"ChallengeCompletePopup", "LuckyFind", "MissionScreen",
                                               "RevivePopup", "OfflineCoins", "RateUs", "SpecialBoatPopup",
                                               "PowerUpPopup", "ExitPopup", "GameOver"};
static_assert([] {
    for (const Answer& a : kAnswers) {
        bool listed = false;
        for (std::string_view n : kAnswerScreens) listed = listed || n == a.screen;
        if (!listed) return false;
    }
    return true;
}(), "every answered screen is in kAnswerScreens");

}  // namespace

void MenuPlayer::LookAtScreens() {
    showing_.clear();
    for (const engine::Ref<ui::MenuScreen>& ref : ui::MenuScreen::screens)
        if (ui::MenuScreen* s = ref.get(); s && s->isOpen() && s->gameObject()->activeInHierarchy())
            showing_.push_back(s);
}

ui::MenuScreen* MenuPlayer::OpenScreen(const char* name) const {
    // The menu player only touches the screen, so nothing opens or closes between LookAtScreens
    // and the end of the frame's Poll. A name answers for the first screen that bears it, as
    // GetByName does, open or not.
    for (ui::MenuScreen* s : showing_)
        if (s->gameObject()->name == name) return ui::MenuScreen::GetByName(name) == s ? s : nullptr;
    return nullptr;
}

engine::Button* MenuPlayer::FindButton(const char* screen, const char* button) const {
    ui::MenuScreen* s = OpenScreen(screen);
    if (!s) return nullptr;
    for (engine::Button* b : s->gameObject()->GetComponentsInChildren<engine::Button>())
        if (b->gameObject()->name == button && b->gameObject()->activeInHierarchy()) return b;
    return nullptr;
}

const MenuPlayer::Tally& MenuPlayer::tally() { return gTally; }
void MenuPlayer::ResetTally() { gTally = Tally{}; }

bool MenuPlayer::Poll(std::vector<engine::InputEvent>& out) {
    if (gesture_.active) {
        Step(out);
        return true;
    }
    // Menus run on the real clock: a frozen or slowed game must not stall them.
    const double now = engine::Time::unscaledTimeAsDouble();
    GameLogic* logic = The::gameLogic.get();
    if (!logic || !The::guiControl) return false;
    LookAtScreens();
    // Each load of the scene is a fresh menu visit.
    if (engine::SceneManager::loadCount() != loads_) {
        loads_ = engine::SceneManager::loadCount();
        task_ = Task::Upgrades;
        openSince_.clear();
        answered_.clear();
        swipes_ = 0;
        boughtBoat_ = false;
        loadTime_ = now;
        nextAct_ = now + 0.5;
    }
    for (auto* seen : {&openSince_, &answered_})
        for (auto it = seen->begin(); it != seen->end();)
            it = OpenScreen(it->first.c_str()) ? std::next(it) : seen->erase(it);
    WatchMissions();

    bool busy = false;
    if (now < nextAct_) {
        busy = logic->gameState != GameState::Gameplay || task_ != Task::Done;
    } else {
        busy = Answer(now) || (logic->gameState == GameState::MainMenu && MainMenu(now));
        if (logic->gameState == GameState::GameOver || logic->gameState == GameState::GameOverCoinsCollected)
            busy = true;
    }
    if (gesture_.active) Step(out);
    return busy;
}

bool MenuPlayer::Answer(double now) {
    // Most frames of a race show no popup at all: the table is read only when one of its
    // screens is up (names compared by length first).
    const bool any = std::any_of(showing_.begin(), showing_.end(), [](ui::MenuScreen* s) {
        const std::string& name = s->gameObject()->name;
        return std::any_of(std::begin(kAnswerScreens), std::end(kAnswerScreens),
                           [&](std::string_view n) { return name == n; });
    });
    if (!any) return false;
    for (const content::Answer& a : kAnswers) {
        if (!OpenScreen(a.screen)) continue;
        if (OpenFor(a.screen, now) < a.settle) return true;
        // A screen's answer given, it is left the time its closing takes.
        if (auto it = answered_.find(a.screen); it != answered_.end() && now - it->second < 3.0) return true;
        if (!Tap(a.screen, a.button, now, 0.5)) continue;
        const std::string screen = a.screen, button = a.button;
        if (button != "Box") answered_[screen] = now;
        if (screen == "LuckyFind" && button == "Collect") ++gTally.luckyFindsOpened;
        if (button == "Collect" && screen != "LuckyFind") ++gTally.rewardsCollected;
        return true;
    }
    // A known screen still opening, or one with nothing to press yet (the missions pay first).
    for (const content::Answer& a : kAnswers)
        if (OpenScreen(a.screen)) return true;
    return false;
}

bool MenuPlayer::MainMenu(double now) {
    // Screens the menu player opened itself.
    if (OpenScreen("Store")) {
        if (OpenFor("Store", now) < 1.0) return true;
        if (task_ == Task::Store && Tap("Store", "Free", now, 2.0)) {
            ++gTally.freeGemsTaken;
            task_ = Task::Shop;
            return true;
        }
        task_ = Task::Shop;
        Tap("Store", "Close", now, 1.0);
        return true;
    }
    if (auto* shop = dynamic_cast<ShopMenu*>(OpenScreen("Shop"))) {
        if (OpenFor("Shop", now) < 1.0) return true;
        if (MarkShows("Shop", "Action") && Lit("Shop", "Action")) {
            const std::string name = shop->currentSkin ? shop->currentSkin->ModelName() : "";
            if (Tap("Shop", "Action", now, 2.0)) {
                gTally.boatsUnlocked.push_back(name);
                boughtBoat_ = true;
                engine::Log::Info("MenuPlayer: bought the boat ", name);
            }
            return true;
        }
        // The boat just bought is the one to race: its button now says PLAY.
        if (boughtBoat_) {
            boughtBoat_ = false;
            task_ = Task::Done;
            Tap("Shop", "Action", now, 1.0);
            return true;
        }
        // The price on the button of a boat sold for gems, remembered for the next visits.
        if (shop->currentSkin && !ShopMenu::IsOwned(shop->currentSkin->ModelName()) &&
            ShopMenu::SoldForGems(*shop->currentSkin))
            cheapestBoat_ = std::min(cheapestBoat_, shop->currentSkin->price);
        const int entries = shop->shipCount;
        engine::GameObject* carousel = FindChild(shop->gameObject(), "Carousel");
        auto* rt = carousel ? carousel->GetComponent<engine::RectTransform>() : nullptr;
        std::optional<engine::Vector2> middle = rt ? engine::EventSystem::ScreenPointOf(*rt) : std::nullopt;
        if (swipes_ < entries && middle && rt->canvas()) {
            // One entry to the left per swipe, slow enough that the strip settles on the next one.
            const float step = 0.35f * rt->canvas()->CanvasToScreen({rt->rect().width, 0}).x;
            ++swipes_;
            engine::Log::Info("MenuPlayer: swiping the boat collection past ",
                              shop->currentSkin ? shop->currentSkin->ModelName() : "nothing");
            Swipe(*middle + engine::Vector2(step * 0.5f, 0), *middle - engine::Vector2(step * 0.5f, 0), 24, now);
            nextAct_ = now + 1.5;
            return true;
        }
        task_ = Task::Done;
        Tap("Shop", "Close", now, 1.0);
        return true;
    }
    if (OpenScreen("MissionScreen")) return true;  // answered with the popups
    if (!OpenScreen("MainScreen")) {
        // The practice race starts from no menu at all: once the loading screen is gone (and the
        // menu had its moment to show), there is nothing to buy.
        GuiControl* gui = The::guiControl.get();
        const bool loading = gui && gui->loadingScreen && gui->loadingScreen->activeInHierarchy();
        if (loading || now - loadTime_ < 1.0) return true;
        task_ = Task::Done;
        return false;
    }

    switch (task_) {
        case Task::Upgrades:
            for (const char* name : {"FlipBoost", "Earnings", "OfflineEarnings"})
                if (Lit("MainScreen", name) && Tap("MainScreen", name, now, 0.5)) {
                    ++gTally.upgradesBought;
                    return true;
                }
            task_ = Task::Missions;
            return true;
        case Task::Missions:
            task_ = Task::Store;
            Tap("MainScreen", "Missions", now, 1.0);
            return true;
        case Task::Store:
            if (MarkShows("MainScreen", "Store") && Tap("MainScreen", "Store", now, 1.0)) return true;
            task_ = Task::Shop;
            return true;
        case Task::Shop:
            // Worth a look when the collection shows its mark, on the first visit, and whenever the
            // gems on the counter reach the cheapest boat seen there.
            if ((MarkShows("MainScreen", "Shop") || cheapestBoat_ == kUnknownPrice ||
                 Var::secondCurrency >= cheapestBoat_) &&
                Var::secondCurrency != gemsAtShopVisit_ && Tap("MainScreen", "Shop", now, 1.0)) {
                gemsAtShopVisit_ = Var::secondCurrency;
                swipes_ = 0;
                return true;
            }
            task_ = Task::Done;
            return false;
        case Task::Done:
            return false;
    }
    return false;
}

bool MenuPlayer::Tap(const char* screen, const char* button, double now, double settle) {
    engine::Button* b = FindButton(screen, button);
    if (!b || !b->IsInteractable()) return false;
    auto* rt = b->gameObject()->GetComponent<engine::RectTransform>();
    std::optional<engine::Vector2> at = rt ? engine::EventSystem::ScreenPointOf(*rt) : std::nullopt;
    if (!at) return false;
    engine::Log::Info("MenuPlayer: tapping ", screen, "/", button, " (frame ", engine::Time::frameCount(), ")");
    Swipe(*at, *at, 0, now);
    nextAct_ = now + settle;
    return true;
}

bool MenuPlayer::Lit(const char* screen, const char* button) const {
    engine::Button* b = FindButton(screen, button);
    auto* push = dynamic_cast<engine::PushButton*>(b);
    return push ? push->showsOn() : b && b->IsInteractable();
}

bool MenuPlayer::MarkShows(const char* screen, const char* button) const {
    engine::Button* b = FindButton(screen, button);
    engine::GameObject* mark = b ? FindChild(b->gameObject(), "Mark") : nullptr;
    return mark && mark->activeInHierarchy();
}

double MenuPlayer::OpenFor(const char* screen, double now) {
    auto [it, fresh] = openSince_.try_emplace(screen, now);
    return now - it->second;
}

void MenuPlayer::Swipe(engine::Vector2 from, engine::Vector2 to, int frames, double now) {
    gesture_ = Gesture{true, from, to, frames, 0};
    nextAct_ = std::max(nextAct_, now);
}

void MenuPlayer::WatchMissions() {
    auto* s = dynamic_cast<MissionScreen*>(OpenScreen("MissionScreen"));
    if (!s) return;
    // The tick on each row's end: what a player sees of a finished mission.
    std::vector<bool> done;
    for (const engine::Ref<MissionObjectUI>& row : s->missions) {
        engine::GameObject* tick = row ? FindChild(row->gameObject(), "End/Done") : nullptr;
        done.push_back(tick && tick->activeInHierarchy());
    }
    // A tick that was not there the last time the screen showed is a mission claimed since; a new
    // day's rows start without ticks.
    if (done.size() == missionsDone_.size())
        for (size_t i = 0; i < done.size(); ++i)
            if (done[i] && !missionsDone_[i]) ++gTally.missionsClaimed;
    missionsDone_ = std::move(done);
}

void MenuPlayer::Step(std::vector<engine::InputEvent>& out) {
    engine::InputEvent e;
    e.id = kFinger;
    const int n = gesture_.frames;
    const int k = gesture_.frame++;
    if (k == 0) {
        e.type = engine::InputEvent::Type::PointerDown;
        e.position = gesture_.from;
    } else if (k <= n) {
        e.type = engine::InputEvent::Type::PointerMove;
        const float t = static_cast<float>(k) / static_cast<float>(n);
        e.position = gesture_.from + (gesture_.to - gesture_.from) * t;
    } else {
        e.type = engine::InputEvent::Type::PointerUp;
        e.position = gesture_.to;
        gesture_.active = false;
    }
    out.push_back(e);
}

}  // namespace content
