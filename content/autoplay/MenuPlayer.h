#pragma once
// The computer player's hands in the menus. It looks at what the screens show (which screen is open,
// which buttons are lit, the marks on them, the gem counter) and acts only by touching the screen
// where a button shows: it finds the button by its object name, asks the event system where a finger
// would press it, and sends the pointer down and up there, as a finger would. It never calls game
// code, so whatever it does a person could have done, and a recording of its touches replays.
//
// It plays as a thrifty player: every reward is collected, every popup answered; in the main menu it
// buys each upgrade it can afford, opens the missions to claim finished ones, takes the store's free
// gems when their mark shows, looks through the boat collection for a boat its gems can buy and
// races the one it bought. Then it leaves the menu to the race's controls.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/InputEvent.h"

namespace engine {
class Button;
}
namespace ui {
class MenuScreen;
}

namespace content {

class MenuPlayer {
  public:
    // What the menus did, over the process's life.
    struct Tally {
        int upgradesBought = 0;
        int missionsClaimed = 0;
        int luckyFindsOpened = 0;
        int freeGemsTaken = 0;
        int rewardsCollected = 0;  // results' COLLECT and the offline coins
        std::vector<std::string> boatsUnlocked;
    };
    static const Tally& tally();
    static void ResetTally();

    // Appends this frame's touches to `out`. True while the menus have the player's attention (a
    // screen to answer, a purchase to make); the race's controls stay off then.
    bool Poll(std::vector<engine::InputEvent>& out);

  private:
    enum class Task { Upgrades, Missions, Store, Shop, Done };
    struct Gesture {
        bool active = false;
        engine::Vector2 from, to;
        int frames = 0;  // frames the finger moves for; 0 is a tap
        int frame = 0;
    };

    // The screens open now, looked at once per frame: the answers ask after a dozen screens by
    // name on every frame of a race, while one or two are open.
    void LookAtScreens();
    ui::MenuScreen* OpenScreen(const char* name) const;
    // The button named `button` showing on the open screen `screen`, or null.
    engine::Button* FindButton(const char* screen, const char* button) const;
    bool Answer(double now);  // the results and popups; true while one is open
    bool MainMenu(double now);
    bool Tap(const char* screen, const char* button, double now, double settle = 0.4);
    bool Lit(const char* screen, const char* button) const;
    bool MarkShows(const char* screen, const char* button) const;
    double OpenFor(const char* screen, double now);
    void Swipe(engine::Vector2 from, engine::Vector2 to, int frames, double now);
    void WatchMissions();
    void Step(std::vector<engine::InputEvent>& out);

    std::vector<ui::MenuScreen*> showing_;
    Gesture gesture_;
    double nextAct_ = 0;
    int loads_ = -1;
    double loadTime_ = 0;
    Task task_ = Task::Upgrades;
    // When each screen was first seen open; gone once it closes.
    std::map<std::string, double> openSince_;
    // When each open screen was given its answer (its COLLECT, its close).
    std::map<std::string, double> answered_;
    // Missions: which rows showed their tick the last time the screen showed.
    std::vector<bool> missionsDone_;
    // Shop: swipes made on this visit, and whether a boat was bought on it.
    int swipes_ = 0;
    bool boughtBoat_ = false;
    int gemsAtShopVisit_ = -1;
    static constexpr int kUnknownPrice = 1 << 30;
    int cheapestBoat_ = kUnknownPrice;
};

}  // namespace content
