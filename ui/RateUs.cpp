/*
 * Takes a star rating, reports it as analytics events and closes the popup again. Open resets the
 * pictures and the lower part and starts the wait for the decline button. StarClick stores the
 * rating and swaps the lower part for the one shown after rating. OpenStore reports the rating and
 * closes through CloseMenu, which reads rated_ to tell a rating from a refusal.
 */
#include "ui/RateUs.h"

#include "core/The.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/UrlOpener.h"
#include "text/Lang.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"

#ifndef WAKEFLIP_STORE_PAGE
#define WAKEFLIP_STORE_PAGE ""
#endif

namespace ui {

std::string RateUs::storePage = WAKEFLIP_STORE_PAGE;

void RateUs::Awake() {
    MenuScreen::Awake();
    if (cancel) cancel->text = Lang::Instance().getWord("NOTHANK");
    if (RateUsBtnTxt) RateUsBtnTxt->text = Lang::Instance().getWord("RATE");
    if (title) title->text = Lang::Instance().getWord("LOVE THE GAME");
}

void RateUs::Open(bool useAnimation, bool setPreviousMenu) {
    MenuScreen::Open(useAnimation, setPreviousMenu);
    for (Star& s : stars)
        if (s.icon) s.icon->sprite = emptyStar;
    if (preRateBottom) preRateBottom->SetActive(true);
    if (postRateBottom) postRateBottom->SetActive(false);
    if (cancelButton) {
        cancelButton->gameObject()->SetActive(false);
        // When the popup is opened again within the wait, the earlier call would still be running
        // and show the button too soon.
        if (cancelCall_) engine::Tween::Cancel(cancelCall_);
        engine::Ref<engine::CanvasGroup> group = cancelButton;
        cancelCall_ = engine::Tween::DelayedCall(gameObject(), kCancelDelay, [group] {
                          if (!group) return;
                          // Made transparent before it is activated, so it fades in instead of
                          // appearing at full strength for a moment.
                          group->alpha = 0.0f;
                          group->gameObject()->SetActive(true);
                          engine::Tween::Value(group->gameObject(), 0.0f, 1.0f, kCancelFade,
                                               [group](float a) {
                                                   if (group) group->alpha = a;
                                               })
                              .SetEase(engine::Ease::OutQuad)
                              .SetUseRealTime();
                      }).SetUseRealTime();
    }
    engine::Analytics::CustomEvent("rate_visit");
}

void RateUs::StarClick(int id) {
    if (id < 0 || id > 4) return;
    // A later tap replaces the rating and may lower it, so the loop also clears the stars after
    // the tapped one. Id 2 gives a rating of 3, fills stars 0 to 2 and empties 3 and 4.
    rating_ = id + 1;
    for (int k = 0; k < static_cast<int>(stars.size()); ++k) {
        Star& s = stars[k];
        const bool on = k <= id;
        if (s.icon) s.icon->sprite = on ? fullStar : emptyStar;
        if (!s.animator) continue;
        s.animator->SetBool("Active", on);
        // Each star starts its shine a fifth further on, so they light up one after another.
        if (on) s.animator->Play("Shine", 0, 1.0f - static_cast<float>(k) / 5.0f);
    }
    if (preRateBottom) preRateBottom->SetActive(false);
    if (postRateBottom) postRateBottom->SetActive(true);
}

void RateUs::OpenStore() {
    const bool good = rating_ > 3;
    engine::Analytics::CustomEvent("rate_complete", {{"stars", rating_}});
    // Set before CloseMenu, which would otherwise also send rate_fail for a player who did rate.
    rated_ = true;
    CloseMenu();
    // Ratings of 1 to 3 end here, with the event sent and the popup closed.
    if (!good) return;
    GuiControl* gui = The::guiControl.get();
    if (gui) gui->RateButton();
    // Only a good rating goes to the store page; without one set (a desktop build) the player is
    // thanked instead, so the tap still answers.
    const bool opened = !storePage.empty() && engine::UrlOpener::Open(storePage);
    if (!opened && gui) gui->ShowBlocker(Lang::Instance().getWord("THANK YOU"));
}

void RateUs::CloseMenu() {
    if (!rated_) engine::Analytics::CustomEvent("rate_fail");
    GuiControl* gui = The::guiControl.get();
    if (gui) gui->ClickFeedback();
    Close(true);
    if (gui && gui->mainScreen) MenuScreen::Open(gui->mainScreen.get(), true);
}

}  // namespace ui
