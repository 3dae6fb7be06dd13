#pragma once
// The registry of the scene's singletons. Each one writes its own entry when it is created; a scene
// reload overwrites them with the new objects. Entries are handles, so a singleton that is gone
// reads as none and callers skip the step.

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
namespace ui {
class MissionsListener;
class ChallengesListener;
class LuckyFindListener;
class ShopListener;
class SpecialBoatListener;
class StoreListener;
class UpgradesListener;
class StreakListener;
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
    // The economy's side of the interface (ui/EconomyListeners.h); each owner clears its entry
    // when it goes.
    static inline ui::MissionsListener* missions = nullptr;
    // The interface's side of `challanges` (the same object).
    static inline ui::ChallengesListener* challengesListener = nullptr;
    static inline ui::LuckyFindListener* luckyFind = nullptr;
    static inline ui::ShopListener* shop = nullptr;
    static inline ui::SpecialBoatListener* specialBoat = nullptr;
    static inline ui::StoreListener* store = nullptr;
    static inline ui::UpgradesListener* upgrades = nullptr;
    static inline ui::StreakListener* streak = nullptr;
};
