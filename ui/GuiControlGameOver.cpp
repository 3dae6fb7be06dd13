// GuiControl: the end of a run, from the crash or the finish line to the reload of the scene.

#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "ui/GuiControl.h"
#include "ui/MenuScreen.h"

void GuiControl::GameOver(GameOverType type, float uiDelayTime) {
    // Books the run's coins once and shows the results; the rewards and the steps before them
    // build on this.
    if (!runBooked_) {
        runBooked_ = true;
        Var::totalScore += Var::score;
        Var::SaveData();
    }
    engine::Ref<GuiControl> self(this);
    engine::Tween::DelayedCall(gameObject(), uiDelayTime, [self] {
        if (!self) return;
        ui::MenuScreen::Open(self->gameOverMenu.get(), true);
        self->EnableInteractivity();
        self->UnhideCurrency();
    });
}

void GuiControl::ResetGame() {
    if (GameLogic* logic = The::gameLogic.get()) logic->gameState = GameState::GameOverCoinsCollected;
    Var::score = 0;
    Var::gameCount += 1;
    Var::SaveData();
    engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
}
