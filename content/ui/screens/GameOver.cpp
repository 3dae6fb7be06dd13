/*
 * Makes the screen's frame object, has BuildGameOverScreen fill it using the controller, and
 * returns it.
 */
#include "content/ui/GameOverScreen.h"
#include "content/ui/screens/Screens.h"
#include "ui/GuiControl.h"

namespace content::ui {

engine::GameObject* BuildGameOver(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "GameOver");
    content::BuildGameOverScreen(screen->gameObject(), c.gui);
    return screen->gameObject();
}

}  // namespace content::ui
