/*
 * Builds a small dialog with a YES button that calls the controller's CloseGame and a NO button
 * that calls CancelQuit.
 */
#include "content/ui/screens/Screens.h"
#include "engine/ui/UiKit.h"
#include "ui/GuiControl.h"

namespace content::ui {

// Asked by the back key with nothing left to go back to. It sits over whatever is open.
engine::GameObject* BuildExitPopup(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "ExitPopup");
    // Leaves the open menu in place, so it is still there after a cancel.
    screen->closePreviousMenu = false;
    screen->autoOrder = false;
    GuiControl* gui = &c.gui;
    PopupParts parts = PopupFrame(c, screen->gameObject(), "QUIT GAME", {860, 560}, nullptr);
    engine::GameObject* p = parts.panel->gameObject();
    engine::PushButton* yes = engine::UiKit::Button(p, "Quit", Word("YES"), {0.5f, 0}, {-200, 150}, {340, 150},
                                                    c.theme.negativeButton);
    // Captures a plain pointer, not the context, so the controller must outlive the buttons.
    yes->onClick.AddListener([gui] { gui->CloseGame(); });
    engine::PushButton* no = engine::UiKit::Button(p, "Cancel", Word("NO"), {0.5f, 0}, {200, 150}, {340, 150},
                                                   c.theme.positiveButton);
    no->onClick.AddListener([gui] { gui->CancelQuit(); });
    // NO is selected first, so confirming without moving the selection does not quit.
    screen->defaultSelectable = no;
    return screen->gameObject();
}

}  // namespace content::ui
