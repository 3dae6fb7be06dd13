#pragma once
// One card of the gem store: what an offer gives (coins, gems, a boat turning in the card) and the
// one button that takes it (free now then wait, for a video, or a boat for gems). A timed card
// counts down to its next free gems once a second of real time.

#include <cstdint>
#include <string>
#include <vector>

#include "economy/OfferData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Image;
class ModelView;
class PushButton;
class RectTransform;
class Text;
}  // namespace engine
class StoreScreen;

class StoreCard : public engine::Component {
  public:
    using ButtonType = store::ButtonType;
    using Design = store::Design;

    // --- State ---
    CardColorType colorType = CardColorType::Blue;
    int level = 0;  // index into the pile lists
    bool isPopular = false;
    Design design = Design::Small;
    ButtonType buttonType = ButtonType::Free;
    OfferData data;
    bool hasData = false;
    engine::Ref<StoreScreen> store;  // the screen that made the card
    // The button holder of the card whose gems are being paid: where the gem shower starts.
    static inline engine::Ref<engine::RectTransform> currentOffer;

    // --- Scene references ---
    engine::Ref<engine::RectTransform> rect, underButtonRect, insideButtonRect, rewardRect, buttonHolder, boatContents;
    engine::Ref<engine::PushButton> invisibleBuyButton, watchAdButton, buyWithGemsButton, tryNowButton, freeButton;
    engine::Ref<engine::Image> gemIconImage, backgroundImage, borderImage;
    engine::Ref<engine::Text> boatNameText, gemsRewardText, coinsRewardText, timerText, gemsPriceText, priceText,
        powerDescription, watchAdText;
    engine::Ref<engine::GameObject> gemsRewardHolder, coinsRewardHolder, rewardSeperator, rewardBoatSeperator,
        gemsAndCoinsPile, exclamationCircle, timerHolder, boatGraphics, boatHolder, popularGraphics,
        bigPopularGraphics;
    std::vector<engine::Ref<engine::GameObject>> coinPiles, gemPiles;

    void Awake() override;
    void LateUpdate() override;

    void Refresh();
    void Click();
    void WatchAd();
    void TryNow();
    std::string GetPriceText() const;
    // Gives target the place of source: same parent, anchors, offsets and position.
    static void SetRectHolder(engine::RectTransform* sourceRect, engine::RectTransform* targetRect);
    // Remaining whole seconds as "HH:MM:SS".
    static std::string CountdownText(int64_t seconds);

    bool countdownRunning() const { return countdown_.running(); }
    engine::GameObject* spawnedBoat() const { return boat_.get(); }

  private:
    engine::Sequence Countdown();
    void TimedState();

    engine::Ref<engine::GameObject> boat_;
    engine::SequenceHandle countdown_;
};
