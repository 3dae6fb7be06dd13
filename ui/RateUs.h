#pragma once
// The rating popup ("RateUs"), shown once after the player has won the rating level: five stars to
// choose from, a rate button that sends a good rating to the store page, and a decline button that
// only becomes pressable after a short wait, so the popup is not dismissed by a stray tap.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "ui/MenuScreen.h"

namespace ui {

class RateUs : public MenuScreen {
  public:
    struct Star {
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Animator> animator;  // bool "Active", state "Shine"
    };
    static constexpr float kCancelDelay = 3.0f;  // real seconds before the decline button shows
    static constexpr float kCancelFade = 0.5f;

    // The store page a good rating goes to: the build setting WAKEFLIP_STORE_PAGE; empty for none.
    static std::string storePage;

    const engine::Sprite* fullStar = nullptr;
    const engine::Sprite* emptyStar = nullptr;
    std::vector<Star> stars;
    engine::Ref<engine::GameObject> preRateBottom, postRateBottom;
    engine::Ref<engine::CanvasGroup> cancelButton;
    engine::Ref<engine::Text> RateUsBtnTxt, cancel;

    int rating() const { return rating_; }
    bool rated() const { return rated_; }

    void Awake() override;
    void Open(bool useAnimation, bool setPreviousMenu) override;
    void StarClick(int id);
    void OpenStore();
    void CloseMenu();

  private:
    int rating_ = 0;
    bool rated_ = false;
    engine::TweenId cancelCall_ = 0;
};

}  // namespace ui
