#pragma once
// The developer tools' layout: the console (one per process, over everything), and the debug menu,
// the on-screen debug text, the hidden version panel and the run-state label under the interface
// root. The menu and the panel are only built when the developer tools are reachable (a
// development build, or --dev); the console is built in every build.

#include "engine/ui/UiKit.h"

class GuiControl;
class SecretMenu;
namespace Brindle {
class Console;
}
namespace engine {
class GameObject;
}

namespace content::debug {

// The process's console; a second call returns the first one's.
Brindle::Console* BuildConsole(const engine::UiKitTheme& theme);

struct DebugParts {
    engine::GameObject* openButton = nullptr;  // the small "DEBUG" button that opens the menu
    engine::GameObject* menu = nullptr;
    SecretMenu* secret = nullptr;
};

// Fills gui's debug fields. Builds nothing (and returns empty parts) when the tools are not reachable.
DebugParts BuildDebugMenu(engine::GameObject* root, GuiControl& gui, const engine::UiKitTheme& theme);

}  // namespace content::debug
