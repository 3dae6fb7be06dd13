#pragma once
// The registry of the scene's singletons. Each one writes its own entry when it is created; a scene
// reload overwrites them with the new objects. Entries are handles, so a singleton that is gone
// reads as none and callers skip the step.
//
// The listeners below are the other direction: interfaces that a folder higher up implements and
// registers here, so that the folder that calls them needs none of its headers. MissingListeners
// names the empty ones; a full game scene logs each once it has started.

#include <vector>

#include "core/Listener.h"
#include "engine/core/Object.h"

class Background;
class GenerateTrack;
class GuiControl;
class PlayerControl;
class GameLogic;
class GameCamera;
class Tutorial;
class Sound;
class OfflineBonus;
class Challenges;
class RacingControl;
class FinishLine;
class BotBoat;
class OptionsMenu;
class MissionScreen;
class LuckyFindScreen;
class ShopMenu;
class ResourceManager;
class RunListener;
class PlayerListener;
class TutorialListener;
class CourseListener;
class LevelColors;
class PowerIcons;
namespace ui {
class MissionsListener;
class ShopListener;
class SpecialBoatListener;
class StoreListener;
class UpgradesListener;
class StreakListener;
class ChallengesListener;
class LuckyFindListener;
}  // namespace ui

struct The {
    static inline engine::Ref<Background> background;
    static inline engine::Ref<GenerateTrack> generateTrack;
    static inline engine::Ref<GuiControl> guiControl;
    static inline engine::Ref<PlayerControl> playerControl;
    static inline engine::Ref<GameLogic> gameLogic;
    static inline engine::Ref<GameCamera> gameCamera;
    static inline engine::Ref<Tutorial> tutorial;
    static inline engine::Ref<Sound> sound;
    static inline engine::Ref<OfflineBonus> offlineBonus;
    static inline engine::Ref<Challenges> challanges;
    static inline engine::Ref<RacingControl> racingControl;
    static inline engine::Ref<FinishLine> finishline;
    static inline engine::Ref<BotBoat> boss;
    static inline engine::Ref<OptionsMenu> optionsMenu;
    static inline engine::Ref<MissionScreen> missionScreen;
    static inline engine::Ref<LuckyFindScreen> luckyFindScreen;
    static inline engine::Ref<ShopMenu> shopMenu;
    static inline engine::Ref<ResourceManager> resources;

    static inline Listener<RunListener> runListener{
        "run listener (the interface controller): the game-over screen never shows"};
    static inline Listener<PlayerListener> playerListener{
        "player listener (the interface controller): distance, coins and flip messages are not shown"};
    static inline Listener<TutorialListener> tutorialListener{
        "tutorial listener (the tutorial): practice hints are not shown, crashes restart in place"};
    static inline Listener<CourseListener> courseListener{
        "course listener (the track): no finish line for the boat, the coin magnet pulls nothing"};
    static inline Listener<LevelColors> levelColors{
        "level colours (the track): effects and sprays keep their authored colours"};
    static inline Listener<PowerIcons> powerIcons{"power icons (the shop): boat power lines show no icon"};
    // The economy's screens, as the interface controller sees them (ui/EconomyListeners.h).
    static inline Listener<ui::MissionsListener> missions{
        "missions (the missions screen): no missions are generated or shown at start-up"};
    static inline Listener<ui::ShopListener> shop{"shop (the boat collection): the shop's mark never shows"};
    static inline Listener<ui::SpecialBoatListener> specialBoat{
        "special boat (the special boat popup): a tried boat is never offered"};
    static inline Listener<ui::StoreListener> store{"store (the gem store): the store's mark never shows"};
    static inline Listener<ui::UpgradesListener> upgrades{
        "upgrades (the main menu's upgrade buttons): prices and levels are not refreshed"};
    static inline Listener<ui::StreakListener> streak{
        "streak (offline earnings): the days-in-a-row streak is not counted"};
    static inline Listener<ui::ChallengesListener> challengeListener{
        "challenges (the lifetime challenges): runs count into no challenge, no boat is unlocked"};
    static inline Listener<ui::LuckyFindListener> luckyFind{
        "lucky find (the lucky find screen): a collected mystery box opens nothing"};

    // The name of every empty listener slot, in the order above.
    static std::vector<const char*> MissingListeners() {
        std::vector<const char*> missing;
        if (!runListener) missing.push_back(runListener.name());
        if (!playerListener) missing.push_back(playerListener.name());
        if (!tutorialListener) missing.push_back(tutorialListener.name());
        if (!courseListener) missing.push_back(courseListener.name());
        if (!levelColors) missing.push_back(levelColors.name());
        if (!powerIcons) missing.push_back(powerIcons.name());
        if (!missions) missing.push_back(missions.name());
        if (!shop) missing.push_back(shop.name());
        if (!specialBoat) missing.push_back(specialBoat.name());
        if (!store) missing.push_back(store.name());
        if (!upgrades) missing.push_back(upgrades.name());
        if (!streak) missing.push_back(streak.name());
        if (!challengeListener) missing.push_back(challengeListener.name());
        if (!luckyFind) missing.push_back(luckyFind.name());
        return missing;
    }
};
