#pragma once
// A boat model: the graphics a boat wears, the points the boat simulation reads off it, its shop data
// and its powers. The catalogue (GameLogic::shipSkins) holds one record per model; such a record
// lives on no scene object and knows the template that builds the full model, which
// Pawn::SetSkin copies under the boat through Instantiate. Only the copy has graphics and points.

#include <memory>
#include <string>
#include <vector>

#include "boats/BoatPower.h"
#include "core/ChallengeType.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Vector3.h"

namespace engine {
class Animator;
class ParticleSystem;
class Texture;
}  // namespace engine

// Which graphics a boat model or a collectible shows.
enum class DetailMode : int { High = 0, Low = 1 };

class ShipSkin : public engine::Component {
  public:
    enum class statLevel : int { veryBad = 0, bad = 1, normal = 2, good = 3, veryGood = 4 };
    enum class size : int { small = 0, regular = 1, large = 2, huge = 3 };
    enum class AxisType : int { X = 0, Y = 1, Z = 2 };

    // Speed offset of every boat while the tutorial is not completed (world units per second,
    // added to the speed value); the debug menu tunes it.
    static inline float tutorialSlowdown = -1.5f;

    DetailMode detailMode = DetailMode::High;
    bool isSecret = false;  // listed in the shop only once owned
    int price = 100;        // gems
    bool tryShip = false;   // run time: offered for a trial run
    std::string shipTitle;
    std::string shipDescription;
    ChallengeType challengeType = ChallengeType::Wins;
    double challengeValue = 0.0;

    // Attachment points; null on a catalogue record.
    engine::Transform* front = nullptr;  // local scale sizes the middle bow spray
    engine::Transform* back = nullptr;   // water probe; local scale sizes the stern wave
    engine::Transform* graphicsCenter = nullptr;
    engine::Transform* frontLeft = nullptr;   // optional
    engine::Transform* frontRight = nullptr;  // optional

    float yOffset = 0.0f;  // height of the graphics above the hull, world units
    std::vector<engine::ParticleSystem*> localParticles;
    size shipSize = size::regular;
    engine::Transform* highDetailGraphics = nullptr;
    engine::Transform* lowDetailGraphics = nullptr;
    float uiScale = 1.0f;  // model scale in menus
    engine::Vector3 uiOffset{};
    std::shared_ptr<engine::Texture> activeTexture;    // shop look when available
    std::shared_ptr<engine::Texture> disabledTexture;  // shop look when locked and unaffordable
    float bobFactor = 1.0f;  // multiplier of the pawn's bobbing offset, 0..2 sensible
    engine::Animator* animator = nullptr;
    std::vector<engine::Transform*> fans;
    AxisType fanAxis = AxisType::Z;
    float minFanSpeed = 50.0f;   // degrees per second, idle
    float maxFanSpeed = 600.0f;  // degrees per second, top
    bool clockwiseFanRotation = true;
    engine::GameObject* colliderHolder = nullptr;  // crash colliders, inactive until a tumble
    std::vector<BoatPower> powers;

    // The template that builds this model; set on catalogue records (and copied onto copies).
    engine::TemplatePtr sourceTemplate;

    // The model's identity (its template's object name). Safe on a catalogue record, which has no
    // object: Component::name() must not be called on one.
    std::string ModelName() const;

    bool HasPowers() const;
    bool HasSpecificPower(BoatPower::Type targetPower) const;
    // Runs every power of `type` over `val` in list order, each feeding the next.
    float ApplyPowers(BoatPower::Type type, float val) const;

    void SwitchDetailMode(DetailMode targetMode);
    // acceleration in degrees per second squared, times this frame's time.
    void AddFanSpeed(float acceleration);

    float GetSkinSpeed(statLevel level) const;
    float GetSkinHandling(statLevel level) const;
    float GetSkinFlipSpeed(statLevel level) const;
    float GetBackParticleSize() const;

    // Editor reset: takes the object's own animation controller.
    void Reset();

    // Builds the model from sourceTemplate under `parent`, named after the template. Null (and a
    // log line) when there is no template or the built object has no ShipSkin.
    ShipSkin* Instantiate(engine::GameObject* parent) const;

    float fanSpeedNow() const { return fanSpeed; }
    float fanRotNow() const { return fanRot; }

    void LateUpdate() override;

  private:
    float fanSpeed = 0.0f;  // degrees per second
    float fanRot = 0.0f;    // degrees, grows without bound
};
