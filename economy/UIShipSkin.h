#pragma once
// One entry of the boat collection: a live copy of the boat turning slowly in its card, its title,
// description and power lines, and the background that tells owned, affordable, too dear and
// special boats apart. The model is drawn by a ModelView on `graphicsHolder` into the card, so a
// card off screen draws nothing (SetOnScreen).

#include <functional>
#include <string>

#include "boats/BoatPower.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class Image;
class ModelView;
class RectTransform;
class Text;
}  // namespace engine
class ShipSkin;

class UIShipSkin : public engine::Component {
  public:
    // What the background says.
    enum class Look { None, Owned, Affordable, TooDear, Special };

    ShipSkin* skin = nullptr;  // the catalogue's record; lives as long as the scene's GameLogic
    engine::Ref<engine::GameObject> graphicsHolder;  // holds the ModelView of the model copy
    engine::Ref<engine::GameObject> buyEffect;       // shown (restarted) on unlock
    engine::Ref<engine::Text> boatTitle, boatDesc;   // optional
    const char* affordableLockedFrame = "panel";
    const char* expensiveLockedFrame = "panel";
    engine::Color affordableBgColor = engine::Color::white();
    engine::Color expensiveBgColor = engine::Color::white();
    engine::Ref<engine::CanvasGroup> parentCanvas;
    engine::Ref<engine::GameObject> normalBg, lockedBg, specialBg;
    engine::Ref<engine::Image> lockedFrame, lockedBgObj;
    engine::Ref<engine::GameObject> shine;  // optional highlight behind the model
    engine::Ref<engine::RectTransform> powerDescriptionHolder;
    // Makes one power line under the holder (the card's power-description template).
    std::function<void(engine::GameObject* holder, const BoatPower& power)> powerDescTemplate;
    // Shaders given to the model copy's materials: the shop's model shader, then the unlit one.
    std::string skinModelShader = "Wakeflip/Lit";
    std::string unlitShader = "Wakeflip/Unlit";

    void Awake() override;
    void LateUpdate() override;

    void Setup(ShipSkin* newSkin);
    void Refresh();
    void Unlock();
    // Cards outside the view keep their model but stop drawing it.
    void SetOnScreen(bool onScreen);

    Look look() const { return look_; }
    bool onScreen() const { return onScreen_; }
    engine::GameObject* graphics() const { return graphics_.get(); }
    engine::ModelView* modelView() const { return view_.get(); }
    // The shaders of Setup, on every material of every renderer under `model`; opaque, so a boat
    // drawn without lighting still hides its own far side.
    static void PrepareModel(engine::GameObject* model, const std::string& firstShader, const std::string& lastShader);

  private:
    engine::Ref<engine::GameObject> graphics_;
    engine::Ref<engine::ModelView> view_;
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    Look look_ = Look::None;
    bool onScreen_ = true;
};
