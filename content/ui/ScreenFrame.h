#pragma once
// The parts every screen is made of: the screen's own object under the interface root (full
// screen, a CanvasGroup for its fade, an unscaled animator with "Open" and "Close") and the frame
// of a popup (dim layer, rounded panel, title, close cross at the top right).

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "ui/MenuScreen.h"

class GuiControl;

namespace content::ui {

struct ScreenContext {
    engine::GameObject* root;  // the interface canvas's root: screens go directly below it
    GuiControl& gui;
    const engine::UiKitTheme& theme;
};

struct PopupParts {
    engine::Image* panel = nullptr;
    engine::Text* title = nullptr;
    engine::PushButton* close = nullptr;  // none for a popup the player cannot dismiss
};

// The screen object named `name`, with a component of kind S (a ::ui::MenuScreen).
template <class S = ::ui::MenuScreen>
S* MakeScreen(const ScreenContext& c, const std::string& name);
engine::GameObject* MakeScreenObject(const ScreenContext& c, const std::string& name);

// Dim layer, a panel of `size` centred (offset by `pos`), the title (a word-table key) and, when
// `onClose` is given, a close cross at the panel's top right that calls it.
PopupParts PopupFrame(const ScreenContext& c, engine::GameObject* screen, const std::string& titleKey,
                      engine::Vector2 size, std::function<void()> onClose, engine::Vector2 pos = {});

// A full-screen page: a panel over the whole safe area, a title at its top and a back button at
// its top left that calls `onClose`.
PopupParts PageFrame(const ScreenContext& c, engine::GameObject* screen, const std::string& titleKey,
                     std::function<void()> onClose);

// The text of a word-table key, as every screen shows it.
std::string Word(const std::string& key);

template <class S>
S* MakeScreen(const ScreenContext& c, const std::string& name) {
    return MakeScreenObject(c, name)->AddComponent<S>();
}

}  // namespace content::ui
