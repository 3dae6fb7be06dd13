#pragma once
// The mystery box of a run, opened after it: the player taps the box, sees the reward, and collect
// sends it into the coin or gem counter with a shower of icons before the game-over flow goes on.
// The first finds of a player pay a fixed list; later ones coins or gems by chance, with a daily
// limit on gems.
//
// Registered as The::luckyFindScreen and, for the interface, The::luckyFind.

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CurrencyType.h"
#include "ui/EconomyListeners.h"
#include "ui/MenuScreen.h"

enum class RewardType : int32_t { coins = 0, secondCurrency = 1 };

struct LuckyFindReward {
    RewardType type = RewardType::secondCurrency;
    int amount = 20;
};

class LuckyFindScreen : public ui::MenuScreen, public ui::LuckyFindListener {
  public:
    LuckyFindScreen();
    ~LuckyFindScreen() override;

    engine::Ref<engine::Text> valueText;
    engine::Ref<engine::Text> doubleValueText;  // "GET" and the doubled amount
    engine::Ref<engine::Text> restCon;          // collect button label
    engine::Ref<engine::Text> tutTxt;           // "TAP TO OPEN"
    std::vector<engine::Ref<engine::Image>> currencyIcons;
    engine::Ref<engine::CanvasGroup> boxLayer;  // the closed box
    engine::Ref<engine::GameObject> doubleBtn;
    engine::Ref<engine::RectTransform> currencyHolder;  // where the icon shower starts
    std::vector<LuckyFindReward> startingRewards;       // the first finds, in order
    float minCoinReward = 50;   // before the earnings multiplier
    float maxCoinReward = 200;  // before the earnings multiplier
    // Scene binding: the interface's game-over flow goes on (GameOver with the run's type, no
    // delay) once the reward is in.
    std::function<void()> continueGameOver;

    void Awake() override;
    void OnDestroy() override;

    void Open(bool useAnimation, bool setPreviousMenu) override;
    void Close(bool useAnimation) override;
    void CloseButton() { Close(true); }
    void SetReward();
    void SetIcons(bool isCoins);
    void OpenBox();
    void Collect();
    // No rewarded video answers here, so the double offer is shown as unavailable and does nothing.
    void CollectDouble() {}
    void CollectDoubleConfirmed();
    engine::Sequence CoinFlyEffect(engine::Vector3 origin, double current, int toAdd,
                                   engine::Ref<engine::Text> currencyText, engine::Ref<engine::GameObject> target,
                                   CurrencyType type);

    // ui::LuckyFindListener
    bool LuckyFindReady() const override { return static_cast<bool>(boxLayer); }

    RewardType rewardType() const { return rewardType_; }
    int reward() const { return reward_; }
    bool collecting() const { return collecting_; }
    bool openingBox() const { return openingBox_; }

  private:
    RewardType rewardType_ = RewardType::coins;
    int reward_ = 10;
    bool collecting_ = false;
    bool openingBox_ = false;
};
