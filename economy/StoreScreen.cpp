/*
 * Keeps the clock of the free gems, pays gems out and rebuilds the store's cards. Opening draws
 * the daily offer first and then calls Refresh, which destroys the old cards and builds new ones
 * from that draw and the Var settings, so a later Refresh keeps the same daily offer. The clock
 * and payment functions are static and need no screen. They share the stored moment and
 * StoreCard::currentOffer, which marks where the gem shower starts and is cleared after a payment.
 */
#include "economy/StoreScreen.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/StoreCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/CurrencyType.h"
#include "ui/GuiControl.h"

namespace {

// Seconds from 1601-01-01 to 1970-01-01, and file-time steps per second.
constexpr int64_t kEpochGapSeconds = 11644473600LL;
constexpr int64_t kStepsPerSecond = 10000000LL;

// The stored moment, or nullopt when the key is absent; text that is no number reads as ready.
std::optional<int64_t> StoredGemsTime() {
    auto& kv = engine::KeyValueStore::Shared();
    // Read again only once the store has changed: the interface asks on every coin of a race.
    static uint64_t readAt = ~uint64_t{0};
    static std::string text;
    if (readAt != engine::KeyValueStore::revision()) {
        text = kv.GetString(StoreScreen::kLastGemsTimeKey, "-1");
        readAt = engine::KeyValueStore::revision();
    }
    // A missing key also arrives here as "-1", meaning the clock was not started yet. It must be
    // caught before parsing, where a negative number ends as 0, that is, ready.
    if (text == "-1") return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end check is what rejects
    // text like "12x", which would otherwise read as 12.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        engine::Log::Warning("Store: \"", StoreScreen::kLastGemsTimeKey, "\" holds \"", text,
                             "\", not a moment; the free gems count as ready");
        return 0;
    }
    return value;
}

// A moment after now (the clock was set back) counts as now, so the wait is never longer than it
// says.
std::time_t NotAfterNow(std::time_t t, std::time_t now) {
    return std::min(t, now);
}

}  // namespace

// Adds the gap while still in seconds, then scales: t = 0 gives 11644473600 * 10000000 =
// 116444736000000000, well inside int64_t.
int64_t StoreScreen::ToFileTime(std::time_t t) {
    return (static_cast<int64_t>(t) + kEpochGapSeconds) * kStepsPerSecond;
}

// The division drops fractions of a second, so whole seconds survive a round trip exactly. A count
// of 0 gives -11644473600, long before any real clock time, which is why 0 works as ready.
std::time_t StoreScreen::FromFileTime(int64_t fileTime) {
    return static_cast<std::time_t>(fileTime / kStepsPerSecond - kEpochGapSeconds);
}

double StoreScreen::TimedGemsWaitTime() {
    const std::time_t now = GameLogic::clock();
    const std::optional<int64_t> stored = StoredGemsTime();
    // Backdates the first moment by 14220 seconds, so the next call returns about 3.95 hours. The
    // -1 cannot be confused with a real wait, since the path below yields no negative hours.
    if (!stored) {
        engine::KeyValueStore::Shared().SetString(kLastGemsTimeKey,
                                                  std::to_string(ToFileTime(now - kFirstWaitHeadStartSeconds)));
        Var::SaveData();
        return -1.0;
    }
    // With the moment held at or before now, the hours start at 0. A stored 0 lies centuries back
    // and comes out as the cap of 24.
    const std::time_t then = NotAfterNow(FromFileTime(*stored), now);
    const double hours = static_cast<double>(now - then) / 3600.0;
    return std::min(24.0, hours);
}

void StoreScreen::SetGemTime() {
    engine::KeyValueStore::Shared().SetString(kLastGemsTimeKey, std::to_string(ToFileTime(GameLogic::clock())));
    Var::SaveData();
}

// Unlike TimedGemsWaitTime, this does not start the clock: a missing moment counts as 0, and the
// result then lies far in the past. A moment ahead of the clock gives now plus one full wait.
std::time_t StoreScreen::GemsReadyTime(float waitHours) {
    const std::time_t now = GameLogic::clock();
    const int64_t stored = StoredGemsTime().value_or(0);
    const std::time_t then = stored == 0 ? FromFileTime(0) : NotAfterNow(FromFileTime(stored), now);
    // Rounds because a float hour count can fall just short: 0.7f * 3600 is about 2519.99996,
    // which a plain cast would cut to 2519 instead of 2520.
    return then + static_cast<std::time_t>(std::llround(static_cast<double>(waitHours) * 3600.0));
}

namespace {

// The gems reach the balance at once and fly from the card that paid them to the gem counter. The
// interface controller's own gem rewards (GemsForTimeComplete, GemsForAdsCallback) count the
// counter up instead; the store still pays its own way here.
void PayGems(int gems, int particles) {
    Var::secondCurrency += gems;
    // Without an interface the gems are still added and saved; just the shower and the counter
    // refresh are skipped. Without a paying card the shower starts at the interface's own
    // position.
    if (GuiControl* gui = The::guiControl.get()) {
        engine::RectTransform* from = StoreCard::currentOffer.get();
        engine::Ref<engine::GameObject> counter(gui->SecondaryCurrencyImage ? gui->SecondaryCurrencyImage->gameObject()
                                                                            : nullptr);
        const engine::Vector3 pos = from ? from->transform().position() : gui->transform().position();
        engine::StartSequence(gui, gui->CoinFlyEffect(pos, counter, false, particles, CurrencyType::Secondary));
        gui->RefreshCurrency();
    }
    // Cleared after its position was read above, so the next payment cannot start its shower from
    // this card.
    StoreCard::currentOffer = nullptr;
    Var::SaveData();
}

}  // namespace

// Leaves the clock alone; restarting the wait is the separate job of SetGemTime.
void StoreScreen::PayTimedGems() { PayGems(Var::gemsForTime, 15); }

void StoreScreen::PayVideoGems() {
    // Counted before PayGems, whose save at the end then covers both the count and the balance.
    ++Var::gemsForAdsToday;
    PayGems(Var::gemsForAd, 20);
}

std::optional<engine::Vector3> StoreScreen::CurrentOfferPosition() const {
    if (engine::RectTransform* rt = StoreCard::currentOffer.get()) return rt->transform().position();
    return std::nullopt;
}

void StoreScreen::ClearCurrentOffer() {
    StoreCard::currentOffer = nullptr;
}

void StoreScreen::Awake() {
    MenuScreen::Awake();
    The::store.Register(*this);
}

void StoreScreen::OnDestroy() {
    The::store.Unregister(*this);
}

void StoreScreen::Open(bool useAnimation, bool setPreviousMenu) {
    MenuScreen::Open(useAnimation, setPreviousMenu);
    if (pageIconTemplate) pageIconTemplate->gameObject()->SetActive(false);
    // Must come before Refresh, which builds the daily card from the result of this draw.
    RandomizeDailyOffers();
    if (engine::ScrollRect* strip = dailyScrollRect.get()) {
        // Starts on either end page with about equal chance, then stops any scrolling left from
        // before so the strip stays there.
        strip->SetHorizontalNormalizedPosition(engine::Random::Range(0.0f, 1.0f) > 0.5f ? 1.0f : 0.0f);
        strip->StopMovement();
    }
    if (GuiControl* gui = The::guiControl.get()) gui->HideProgressBar();
    Refresh(false);
}

void StoreScreen::Close(bool useAnimation) {
    MenuScreen::Close(useAnimation);
    if (GuiControl* gui = The::guiControl.get()) gui->UnhideProgressBar();
}

void StoreScreen::RandomizeDailyOffers() {
    std::vector<const OfferData*> available;
    for (const OfferData& o : dailyOffers)
        if (o.IsAvailable()) available.push_back(&o);
    // An empty pool must skip the draw, since there is no index to pick. The winner is copied, so
    // dailyOffer does not depend on the pool's storage afterwards.
    hasDailyOffer = !available.empty();
    dailyOffer = hasDailyOffer ? *available[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(available.size())))]
                               : OfferData{};
}

// The first entry of a colour wins over later duplicates, and null means no entry. The pointer
// leads into cardBackgrounds, so it must not be kept across a change to that list.
const StoreScreen::CardBackground* StoreScreen::BackgroundFor(CardColorType color) const {
    for (const CardBackground& bg : cardBackgrounds)
        if (bg.color == color) return &bg;
    return nullptr;
}

void StoreScreen::DestroyCards() {
    for (auto& card : generatedCards)
        if (card) engine::Object::Destroy(card->gameObject());
    generatedCards.clear();
    for (auto& dot : pageIcons)
        if (dot) engine::Object::Destroy(dot->gameObject());
    pageIcons.clear();
}

// Returns null without a template or when the built object has no StoreCard, which is then
// destroyed again. The last parameter is ignored: the button comes from the data, and an offer
// with a skin gets the gem button whatever its buttonType says.
StoreCard* StoreScreen::GenerateCard(const engine::TemplatePtr& cardTemplate, const OfferData& data,
                                     CardColorType colorType, int level, bool popular, engine::RectTransform* holder,
                                     store::Design design, store::ButtonType) {
    if (!cardTemplate) return nullptr;
    engine::GameObject* go = cardTemplate->Instantiate(holder ? holder->gameObject() : gameObject());
    StoreCard* card = go ? go->GetComponent<StoreCard>() : nullptr;
    if (!card) {
        engine::Log::Warning("Store: the card template has no StoreCard");
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    go->transform().setLocalPosition(engine::Vector3::zero());
    go->transform().setLocalScale(engine::Vector3::one());
    card->buttonType = data.skin.empty() ? data.buttonType : store::ButtonType::BuyWithGems;
    card->design = design;
    card->data = data;
    card->hasData = true;
    card->isPopular = popular;
    card->colorType = colorType;
    card->level = level;
    card->store = this;
    // The fields above are filled before the card is activated and refreshed, so it does not show
    // itself with default data.
    go->SetActive(true);
    card->Refresh();
    generatedCards.emplace_back(card);
    return card;
}

// Clears everything first, so repeated calls do not pile up cards or dots. The argument has no
// effect; no new daily offer is drawn here.
void StoreScreen::Refresh(bool) {
    DestroyCards();
    if (hasDailyOffer) {
        if (dailyOffersSection) dailyOffersSection->gameObject()->SetActive(true);
        GenerateCard(storeCardTemplate, dailyOffer, CardColorType::Purple, 1, false, dailyCardsHolder.get(),
                     store::Design::Wide, dailyOffer.buttonType);
    } else if (dailyOffersSection) {
        dailyOffersSection->gameObject()->SetActive(false);
    }

    if (pageIconTemplate) {
        engine::GameObject* parent =
            pageIconsHolder ? pageIconsHolder.get() : pageIconTemplate->gameObject()->transform().parent()->gameObject();
        for (int i = 1; i <= 2; ++i) {
            engine::RectTransform& rt = engine::CreateUiObject("Page" + std::to_string(i), parent);
            const auto* tmpl = pageIconTemplate->GetComponent<engine::RectTransform>();
            if (tmpl) rt.sizeDelta = tmpl->sizeDelta;
            engine::Image* dot = rt.gameObject()->AddComponent<engine::Image>();
            dot->sprite = pageIconTemplate->sprite;
            dot->raycastTarget = false;
            pageIcons.emplace_back(dot);
        }
    }

    // The cap itself is excluded: with a maximum of 3, the card appears after 0, 1 or 2 videos and
    // is left out after the third.
    if (Var::gemsForAdsToday < Var::gemsForAdsDayMax) {
        OfferData video;
        video.gems = Var::gemsForAd;
        video.buttonType = store::ButtonType::WatchAd;
        GenerateCard(storeCardTemplate, video, CardColorType::Purple, 1, false, freeCardsHolder.get(),
                     store::Design::Small, video.buttonType);
    }
    OfferData timed;
    timed.gems = Var::gemsForTime;
    timed.buttonType = store::ButtonType::Free;
    timed.timedOffer = true;
    timed.offerWaitTimeHours = Var::freeGemsWaitTime;
    GenerateCard(storeCardTemplate, timed, CardColorType::Purple, 1, false, freeCardsHolder.get(), store::Design::Small,
                 timed.buttonType);
    // Gives the new dots their brightness at once instead of leaving them at the default colour
    // until the next Update.
    UpdateDailyStrip();
}

void StoreScreen::Update() {
    UpdateDailyStrip();
}

void StoreScreen::UpdateDailyStrip() {
    engine::ScrollRect* strip = dailyScrollRect.get();
    if (!strip) return;
    // The clamp keeps the dots' alpha between 0.3 and 1 even if the strip is pulled past its ends.
    // At x = 0.25 the first dot gets 0.825 and the second 0.475.
    const float x = std::clamp(strip->horizontalNormalizedPosition(), 0.0f, 1.0f);
    if (pageIcons.size() >= 2) {
        if (engine::Image* a = pageIcons[0].get()) a->color = engine::Color(1, 1, 1, 0.3f + 0.7f * (1 - x));
        if (engine::Image* b = pageIcons[1].get()) b->color = engine::Color(1, 1, 1, 0.3f + 0.7f * x);
    }
    // A strip left resting between the pages is pushed on to the nearer one.
    if (!engine::Input::GetMouseButton(0) && x > 0.0f && x < 1.0f) {
        engine::Vector2 v = strip->velocity();
        // Scaled by unscaled time, so the push does not depend on the frame rate or the game's
        // time scale: at 60 frames a second it adds 50 per frame.
        const float push = 3000.0f * engine::Time::unscaledDeltaTime();
        v.x += x < 0.5f ? push : -push;
        strip->SetVelocity(v);
    }
}
