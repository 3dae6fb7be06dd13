#pragma once
// One flying coin or gem icon: it flies out under a little gravity and drag, is pulled into its
// target (a currency counter) along `targetCurve`, and on arrival ticks, taps and flashes the
// counter, then destroys its object.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/CurrencyType.h"

namespace ui {

class CurrencyParticle : public engine::Component {
  public:
    CurrencyType type = CurrencyType::Primary;
    engine::Ref<engine::GameObject> target;  // where the icon ends
    engine::AnimationCurve targetCurve;  // sequence time 0..1 -> blend from free flight to target
    engine::AnimationCurve scaleCurve;   // sequence time 0..1 -> uniform scale
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> shadowImage;
    engine::Ref<engine::Canvas> canvas;  // the icon's own canvas, for draw order

    engine::Vector3 velocity{};      // canvas world units per second
    float targetInterpolation = 0;   // current blend towards target
    bool pauseBeforeMovement = true;
    bool addsScore = true;
    bool useVelocity = true;
    float targetSpeed = 1.5f;        // sequence time per second
    // An icon on a canvas flies in canvas units: this many per unit of velocity, so the flight's
    // numbers (a launch of 7 to 13, gravity 10) read the same on a 1920-unit-tall canvas.
    float canvasUnitsPerUnit = 60.0f;

    void Start() override;
    void LateUpdate() override;
    void Refresh();
    void Kill();

    const engine::Vector3& freePosition() const { return position_; }

  private:
    engine::Sequence MoveToTarget();
    engine::Vector3 TargetPosition() const;
    void Place(const engine::Vector3& p);
    engine::Vector3 position_{};
};

}  // namespace ui
