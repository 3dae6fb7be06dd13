#include "content/ui/screens/Screens.h"
#include "economy/OfflineBonus.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiKit.h"
#include "ui/GuiControl.h"
#include "ui/UiStyle.h"

namespace content::ui {

using engine::GameObject;
using engine::UiKit;

namespace {

// The back key on the popup takes the coins rather than dropping them: the absence they pay for is
// already spent.
class OfflineCoinsScreen : public ::ui::MenuScreen {
  public:
    engine::Ref<OfflineBonus> bonus;
    void Back() override {
        if (bonus) bonus->ClosePopup();
    }
};

}  // namespace

// The coins earned while away: a big amount over a coin, COLLECT, and a double button that needs a
// rewarded video (greyed without one). The bonus itself sits beside the popup, not on it: the
// screen registry deactivates the popup until it opens, and the bonus must wake with the scene.
GameObject* BuildOfflineCoins(const ScreenContext& c) {
    auto* screen = MakeScreen<OfflineCoinsScreen>(c, "OfflineCoins");
    // Over whatever the start-up opened, which stays open below it.
    screen->closePreviousMenu = false;
    screen->autoOrder = false;
    GameObject* s = screen->gameObject();
    PopupParts frame = PopupFrame(c, s, "OFFLINE EARNINGS", {900, 980}, nullptr);
    GameObject* p = frame.panel->gameObject();

    auto* bonus = UiKit::Element(c.root, "OfflineBonus", {0.5f, 0.5f}, {0, 0}, {10, 10})
                      .gameObject()
                      ->AddComponent<OfflineBonus>();
    screen->bonus = bonus;
    engine::Image* coin = UiKit::Icon(p, "Coin", "coin", {0.5f, 1}, {0, -260}, {200, 200});
    bonus->coinPosition = coin->rectTransform();
    engine::LabelStyle amount = c.theme.title;
    amount.shadow = true;
    bonus->pointsGained = UiKit::Label(p, "Amount", "0", {0.5f, 1}, {0, -440}, {760, 130}, amount);

    engine::PushButton* collect =
        UiKit::Button(p, "Collect", Word("COLLECT"), {0.5f, 0}, {0, 330}, {560, 160}, c.theme.mainButton);
    collect->onClick.AddListener([bonus] { bonus->ClosePopup(); });

    engine::PushButton* twice = UiKit::Button(p, "Double", "", {0.5f, 0}, {0, 140}, {560, 140}, c.theme.positiveButton);
    GameObject* face = twice->face->gameObject();
    UiKit::Icon(face, "Video", "video", {0.5f, 0.5f}, {-190, 0}, {90, 90});
    engine::LabelStyle doubled = c.theme.button;
    bonus->doublePointsText = UiKit::Label(face, "Label", "0", {0.5f, 0.5f}, {50, 0}, {380, 110}, doubled);
    twice->onClick.AddListener([bonus] { bonus->DoublePointsButton(); });
    bonus->doublePointsButton = twice;
    return s;
}

}  // namespace content::ui
