/*
 * Builds boat models from their templates, answers questions about their powers and size, and
 * spins their fans. A catalogue record has no scene object but can still give its name and powers,
 * and Instantiate makes a worn copy of it under a parent. Callers raise the fan speed through
 * AddFanSpeed; each LateUpdate turns the fans by that speed, caps it and lets it sink back to
 * idle.
 */
#include "boats/ShipSkin.h"

#include "core/Var.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"

std::string ShipSkin::ModelName() const {
    // A copy answers with its object's name, which Instantiate sets to the template's, so record
    // and copy share one identity.
    if (gameObject()) return gameObject()->name;
    return sourceTemplate ? sourceTemplate->name() : std::string();
}

bool ShipSkin::HasPowers() const {
    for (const BoatPower& p : powers)
        if (p.type != BoatPower::Type::None) return true;
    return false;
}

bool ShipSkin::HasSpecificPower(BoatPower::Type targetPower) const {
    for (const BoatPower& p : powers)
        if (p.type == targetPower) return true;
    return false;
}

float ShipSkin::ApplyPowers(BoatPower::Type type, float val) const {
    for (const BoatPower& p : powers)
        if (p.type == type) val = p.ModifyValue(val);
    return val;
}

void ShipSkin::SwitchDetailMode(DetailMode targetMode) {
    // detailMode starts at High, so a first call with High changes nothing and leaves the graphics
    // as they were built.
    if (!highDetailGraphics || !lowDetailGraphics || targetMode == detailMode) return;
    detailMode = targetMode;
    highDetailGraphics->gameObject()->SetActive(false);
    lowDetailGraphics->gameObject()->SetActive(false);
    if (targetMode == DetailMode::High)
        highDetailGraphics->gameObject()->SetActive(true);
    else if (targetMode == DetailMode::Low)
        lowDetailGraphics->gameObject()->SetActive(true);
}

void ShipSkin::AddFanSpeed(float acceleration) {
    fanSpeed += acceleration * engine::Time::deltaTime();
}

float ShipSkin::GetSkinSpeed(statLevel) const {
    return Var::tutorialCompleted ? 0.0f : tutorialSlowdown;
}
float ShipSkin::GetSkinHandling(statLevel) const {
    return 0.0f;
}
float ShipSkin::GetSkinFlipSpeed(statLevel) const {
    return 7.0f;
}

float ShipSkin::GetBackParticleSize() const {
    switch (shipSize) {
        case size::small:
            return 0.075f;
        case size::regular:
            return 0.1f;
        case size::large:
            return 0.15f;
        case size::huge:
            return 0.2f;
    }
    // Reached only by a value outside the enum, which gets the regular size.
    return 0.1f;
}

void ShipSkin::Reset() {
    animator = gameObject() ? gameObject()->GetComponent<engine::Animator>() : nullptr;
}

ShipSkin* ShipSkin::Instantiate(engine::GameObject* parent) const {
    if (!sourceTemplate) {
        engine::Log::Warning("ShipSkin: model \"", shipTitle, "\" has no template to build");
        return nullptr;
    }
    engine::GameObject* go = sourceTemplate->Instantiate(parent);
    if (!go) return nullptr;
    go->name = sourceTemplate->name();
    // The template places the root in world space; a worn model sits on its holder's origin.
    go->transform().setLocalPosition(engine::Vector3::zero());
    go->transform().setLocalRotation(engine::Quaternion::identity());
    go->transform().setLocalScale(engine::Vector3::one());
    auto* skin = go->GetComponent<ShipSkin>();
    if (!skin) {
        engine::Log::Warning("ShipSkin: template \"", sourceTemplate->name(), "\" built no boat model");
        engine::Object::Destroy(go);
        return nullptr;
    }
    // A source the template already carries is kept; otherwise the copy takes this one, so it can
    // be instantiated in turn.
    if (!skin->sourceTemplate) skin->sourceTemplate = sourceTemplate;
    return skin;
}

void ShipSkin::LateUpdate() {
    if (fans.empty()) return;
    const float dt = engine::Time::deltaTime();
    fanRot += fanSpeed * dt;
    // The cap follows the turn above, so a push past the maximum still counts in full for that one
    // frame.
    if (fanSpeed > maxFanSpeed) fanSpeed = maxFanSpeed;
    // Without new pushes, a fall from 600 to 50 at 500 degrees per second squared takes about 1.1
    // seconds; a step that lands below the minimum is lifted back to it next frame.
    if (fanSpeed > minFanSpeed)
        fanSpeed -= 500.0f * dt;
    else
        fanSpeed = minFanSpeed;

    const int axis = static_cast<int>(fanAxis);
    if (axis < 0 || axis > 2) return;
    const float angle = (clockwiseFanRotation ? 1.0f : -1.0f) * fanRot;
    engine::Vector3 euler{};
    (axis == 0 ? euler.x : axis == 1 ? euler.y : euler.z) = angle;
    const engine::Quaternion rot = engine::Quaternion::Euler(euler);
    for (engine::Transform* fan : fans)
        if (fan) fan->setLocalRotation(rot);
}
