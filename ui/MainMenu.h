#pragma once
// The main menu: the screen a run starts from. Its marks tell the player that something in the shop
// or the store waits for them.

#include "engine/core/GameObject.h"
#include "ui/MenuScreen.h"

namespace ui {

class MainMenu : public MenuScreen {
  public:
    engine::Ref<engine::GameObject> shopExclamationMark;
    engine::Ref<engine::GameObject> storeExclamationMark;
};

}  // namespace ui
