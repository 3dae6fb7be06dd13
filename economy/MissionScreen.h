#pragma once
// Today's three missions (easy, medium, hard), drawn from GameLogic's pools once a day. After a run
// the screen animates the run's progress on each row and pays finished missions with a gem shower;
// in the menu it is a plain list. Both ways it counts down to the next set.
//
// Registered as The::missionScreen and, for the interface, The::missions.

#include <ctime>
#include <functional>
#include <vector>

#include "core/CurrentMissions.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Vector3.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/EconomyListeners.h"
#include "ui/MenuScreen.h"

class MissionData;
class MissionObjectUI;

class MissionScreen : public ui::MenuScreen, public ui::MissionsListener {
  public:
    MissionScreen();
    ~MissionScreen() override;

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> bottomText;  // countdown or "new missions" message
    engine::Ref<engine::Button> backButton, closeButton;
    engine::Ref<engine::Text> closeButtonText;  // "NEXT" after a run, "OK" in the menu
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);  // bar easing
    engine::TemplatePtr missionTemplate;               // makes one row (a MissionObjectUI on its root)
    engine::Ref<engine::RectTransform> missionHolder;  // parent of the rows
    engine::Ref<engine::GameObject> allCompleteEffect;
    int pointsGained = 0;  // gems paid since the last shower
    bool needsBack = false;  // opened from the menu's button: the back button shows
    std::vector<engine::Ref<MissionObjectUI>> missions;  // slot order: easy, medium, hard
    float animTime = 0.25f;  // seconds of a bar's animation
    // Scene binding of the close button after a run: the interface's game-over flow goes on.
    std::function<void()> nextAfterRun;

    void Awake() override;
    void OnDestroy() override;

    // ui::MissionsListener
    void GenerateMissions() override;
    void CheckNewMissions() override;
    bool AllMissionsComplete() const override;

    void SetMissions(bool save);
    void LoadMissions();
    void Open(bool useAnimation, bool setPreviousMenu) override;
    void Close(bool useAnimation) override;
    void Back() override;
    void HardRefresh();
    // The close button: back to the main menu, or on with the game-over flow after a run.
    void CloseButton();

    engine::Sequence MissionUpdateSequence();
    engine::Sequence IncrementTimer();
    engine::Sequence CoinFlyEffect(engine::Vector3 pos, int pointsToAdd);

    // The three rows as the mission file keeps them.
    CurrentMissions ToSaveData() const;
    // The countdown's text for `now` against the deadline (23:59:59 of now's day).
    static std::string CountdownText(std::time_t now, std::time_t deadline);
    // 23:59:59 local time of the day that holds `now`.
    static std::time_t EndOfDay(std::time_t now);

  private:
    bool InMainMenu() const;
    const std::vector<std::shared_ptr<MissionData>>* Pool(int slot) const;
    engine::SequenceHandle timer_;
};
