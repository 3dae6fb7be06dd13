#pragma once
// The interface of the "Game" scene: its event system, the interface canvas with GuiControl on its
// root, every screen of the screen table, the counters and the progress bar, and the overlays
// (dim layer, interaction blocker, loading screen, fade, flash).

class GuiControl;

namespace content::ui {

GuiControl* BuildInterface();

// Every screen name the interface holds, in the order they are built.
const char* const* ScreenNames(int* count);

}  // namespace content::ui
