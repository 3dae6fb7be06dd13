#include "content/ui/screens/Screens.h"
#include "content/ui/ScreenAnimations.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiKit.h"
#include "ui/GuiControl.h"

namespace content::ui {

using engine::GameObject;
using engine::UiKit;

// The in-run display: the race position under the counters and the flip-boost banner low on the
// screen, so the middle stays clear for the race.
GameObject* BuildInGame(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "InGame");
    GameObject* s = screen->gameObject();
    const float m = c.theme.safeMargin;

    engine::LabelStyle place = c.theme.title;
    place.alignment = engine::TextAnchor::MiddleLeft;
    place.wrap = false;
    engine::Text* position =
        UiKit::Label(s, "RacePosition", "1st", {0, 1}, {m + 160, -m - 330}, {320, 130}, place);
    AddUiAnimator(position->gameObject(), FlashController());
    c.gui.racePositionText = position;
    engine::LabelStyle small = c.theme.small;
    small.shadow = true;
    small.alignment = engine::TextAnchor::MiddleLeft;
    UiKit::Label(s, "PositionLabel", Word("POSITION"), {0, 1}, {m + 160, -m - 250}, {320, 50}, small);

    engine::LabelStyle banner = c.theme.title;
    banner.color = ::engine::Color::FromHex(0xFFD54F);
    engine::Text* perfect = UiKit::Label(s, "FlipBoost", "", {0.5f, 0}, {0, 560}, {980, 260}, banner);
    perfect->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    c.gui.perfectText = perfect;

    // The floating coin counters ride over the boat; their parent spans the screen.
    c.gui.coinAddEffectParent = UiKit::Fill(s, "CoinAddEffects").gameObject();
    return s;
}

}  // namespace content::ui
