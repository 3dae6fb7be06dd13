#include "content/ui/screens/Screens.h"
#include "engine/ui/UiKit.h"
#include "ui/GuiControl.h"

namespace content::ui {

// A blocking message while an outside service opens; the controller writes its text.
engine::GameObject* BuildIntegrationLoading(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "IntegrationLoading");
    screen->closePreviousMenu = false;
    screen->autoOrder = false;
    PopupParts parts = PopupFrame(c, screen->gameObject(), "PLEASE WAIT", {860, 460}, nullptr);
    c.gui.integrationBlockerText = engine::UiKit::Label(parts.panel->gameObject(), "Message", "", {0.5f, 0.5f},
                                                        {0, -50}, {760, 160}, c.theme.body);
    return screen->gameObject();
}

}  // namespace content::ui
