#pragma once
// The gem store: a daily offer drawn from its pool each time the screen opens (a boat for gems, a
// pile of gems), free gems that come back every few hours, and gems for a video, a few a day.
//
// The free gems' clock is "lastGemsTime" in the key-value store: the moment they were last taken,
// as the decimal text of a Windows file-time count (100 ns steps since 1601, UTC), "0" meaning
// ready. The clock is GameLogic::clock, so tests set the time.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "economy/OfferData.h"
#include "engine/core/ObjectTemplate.h"
#include "ui/EconomyListeners.h"
#include "ui/MenuScreen.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine
class StoreCard;

class StoreScreen : public ui::MenuScreen, public ui::StoreListener {
  public:
    struct CardBackground {
        std::string Name;
        CardColorType color = CardColorType::Blue;
        const char* backgroundSprite = "panel";
        const char* borderSprite = "panel";
        engine::Color backgroundColor = engine::Color::white();
        engine::Color borderColor = engine::Color::white();
    };

    static constexpr const char* kLastGemsTimeKey = "lastGemsTime";
    // The first opening ever makes the free gems ready this long before a full wait (3 h 57 min):
    // with the default 4-hour wait, three minutes after the store is first opened.
    static constexpr int64_t kFirstWaitHeadStartSeconds = 3 * 3600 + 57 * 60;

    // --- Scene references ---
    engine::Ref<engine::RectTransform> dailyOffersSection, gemsSection, freeOffersSection, adsOffersSection;
    engine::Ref<engine::ScrollRect> dailyScrollRect;
    engine::Ref<engine::Image> pageIconTemplate;
    engine::TemplatePtr storeCardTemplate;  // builds one card (a StoreCard on its root)
    engine::Ref<engine::GameObject> storeContentsHolder;
    engine::Ref<engine::RectTransform> dailyCardsHolder, coinCardsHolder, gemCardsHolder, freeCardsHolder;
    engine::Ref<engine::GameObject> pageIconsHolder;
    std::vector<OfferData> dailyOffers;  // the daily pool
    std::vector<OfferData> dailyOffersSlot1, dailyOffersSlot2;  // not used
    std::vector<CardBackground> cardBackgrounds;

    // --- State ---
    std::vector<engine::Ref<engine::Image>> pageIcons;
    std::vector<engine::Ref<StoreCard>> generatedCards;
    bool hasDailyOffer = false;
    OfferData dailyOffer;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Open(bool useAnimation, bool setPreviousMenu) override;
    void Close(bool useAnimation) override;
    void Refresh(bool refreshRandoms = false);
    void RandomizeDailyOffers();
    StoreCard* GenerateCard(const engine::TemplatePtr& cardTemplate, const OfferData& data, CardColorType colorType,
                            int level, bool popular, engine::RectTransform* holder, store::Design design,
                            store::ButtonType buttonType);
    const CardBackground* BackgroundFor(CardColorType color) const;

    // --- The free gems' clock ---
    static int64_t ToFileTime(std::time_t t);
    static std::time_t FromFileTime(int64_t fileTime);
    // Hours since the free gems were last taken, at most 24; -1 the first time ever (which starts
    // the clock and saves).
    static double TimedGemsWaitTime();
    // The free gems were taken now.
    static void SetGemTime();
    // When the free gems of a `waitHours` offer are ready again (in GameLogic::clock's seconds).
    static std::time_t GemsReadyTime(float waitHours);

    // --- Paying (the interface controller's reward steps) ---
    // Var::gemsForTime gems with a shower from the paying card, saved.
    static void PayTimedGems();
    // Var::gemsForAd gems for a watched video, counted against the day's cap, saved.
    static void PayVideoGems();

    // --- ui::StoreListener ---
    double TimedGemsWaitTimeHours() const override { return TimedGemsWaitTime(); }
    std::optional<engine::Vector3> CurrentOfferPosition() const override;
    void ClearCurrentOffer() override;
    void RefreshStore() override { Refresh(false); }

  private:
    void DestroyCards();
    void UpdateDailyStrip();
};
