/*
 * Builds a small popup from a shared frame, a boat icon and a description, and its close handler
 * captures the controller pointer rather than the context, so the controller has to outlive the
 * popup.
 */
#include "content/ui/screens/Screens.h"
#include "engine/ui/UiKit.h"
#include "ui/GuiControl.h"

namespace content::ui {

// What the boat power "unsinkable" does, opened from the power's information button.
engine::GameObject* BuildPowerUpPopup(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "PowerUpPopup");
    screen->closePreviousMenu = false;
    screen->autoOrder = false;
    GuiControl* gui = &c.gui;
    PopupParts parts =
        PopupFrame(c, screen->gameObject(), "UNSINKABLE", {860, 620}, [gui] { gui->CloseUnsinkablePopup(); });
    engine::GameObject* p = parts.panel->gameObject();
    engine::UiKit::Icon(p, "Icon", "boat", {0.5f, 0.5f}, {0, 40}, {180, 180});
    engine::UiKit::Label(p, "Description", Word("UNSINKABLE DESC"), {0.5f, 0}, {0, 130}, {740, 140}, c.theme.body);
    return screen->gameObject();
}

}  // namespace content::ui
