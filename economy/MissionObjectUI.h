#pragma once
// One row of the missions screen: the challenge's words, its progress as "now/target" and as two
// bars (the old progress, and the new one animated over it), the gem reward, and its looks in
// progress or complete. A row pays its reward once, when its bar reaches the target.

#include <vector>

#include "core/ChallengeType.h"
#include "core/MissionSaveData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

class MissionData;
class MissionScreen;

class MissionObjectUI : public engine::Component {
  public:
    engine::Ref<engine::Text> missionDescription;
    engine::Ref<engine::Text> completionPercent;  // "now/target"
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Image> gemIcon;  // where the gem shower starts
    ChallengeType challenge = ChallengeType::TotalFlips;
    double challangeCompleteValue = 50;
    double challangeCurrentValue = 0;  // never above the target
    double challangeOldValue = 0;      // progress when the row was last shown
    bool complete = false;
    engine::Ref<engine::RectTransform> distanceFillArea;  // the bar's full area
    engine::Ref<engine::RectTransform> distanceSlider;    // old progress
    engine::Ref<engine::RectTransform> maximumSlider;     // animated to the new progress
    engine::Ref<engine::Image> frame, endButton;
    const engine::Sprite* completeFrameSprite = nullptr;
    const engine::Sprite* inProgressFrameSprite = nullptr;
    const engine::Sprite* completeEndBtnSprite = nullptr;
    const engine::Sprite* inProgressEndBtnSprite = nullptr;
    const engine::Sprite* inProgressBarSprite = nullptr;
    engine::Ref<engine::GameObject> fillBar;
    std::vector<engine::Ref<engine::GameObject>> inProgressObjects;
    std::vector<engine::Ref<engine::GameObject>> completedObjects;
    int reward = 10;  // gems
    // The screen the row belongs to: its bar curve and time, and the gem shower. Set when the row
    // is made.
    engine::Ref<MissionScreen> screen;

    void Setup(int id, bool animate);
    void SetNewMission(const MissionData& mission);
    void LoadMission(const MissionSaveData& mission);
    void AnimateBar();
    void SetDistanceSlider(double value, engine::RectTransform* slider) const;
    void SetCompletionState();
    void CheckAllComplete();
    engine::Sequence BarAnim(float oldVal, float newVal);

    MissionSaveData ToSaveData() const { return {challenge, challangeCompleteValue, complete, reward}; }
    int objectCount() const { return objectCount_; }

  private:
    int objectCount_ = 0;  // the row's number, 1..3
};
