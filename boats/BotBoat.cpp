#include "boats/BotBoat.h"

#include <algorithm>
#include <string>
#include <vector>

#include "boats/BotCourse.h"
#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "util/Math.h"
#include "util/Names.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Random;
using engine::Vector3;

namespace {

constexpr float kSteerTweenTime = 0.5f;      // seconds for every change of heading
constexpr float kDetailDistance = 60.0f;     // ahead of the camera beyond this a bot draws low detail
constexpr float kCheapBehindCamera = 10.0f;  // behind the camera beyond this a bot runs cheap
constexpr float kRemoveBehindPlayer = 250.0f;
constexpr float kLandingProbe = 1.5f;  // world units below the hull that count as touching down

engine::Transform* CameraTransform() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? &cam->transform() : nullptr;
}

bool InGameplay() {
    return The::gameLogic && The::gameLogic->gameState == GameState::Gameplay;
}

bool Contains(const std::string& haystack, const char* needle) {
    return haystack.find(needle) != std::string::npos;
}

// The player's boat. PlayerControl sets IsPlayer; looking it up by that keeps bots independent of
// the player's header. The answer is kept while the boat lives, and a failed search is not repeated
// within the same frame.
Pawn* PlayerPawn() {
    static engine::Ref<Pawn> cached;
    static int64_t lastSearchFrame = -1;
    if (cached.alive()) return cached.get();
    if (lastSearchFrame == engine::Time::frameCount()) return nullptr;
    lastSearchFrame = engine::Time::frameCount();
    for (Pawn* p : engine::Engine::Get().FindObjectsOfType<Pawn>(true))
        if (p->IsPlayer()) {
            cached = p;
            return p;
        }
    return nullptr;
}

}  // namespace

BotBoat::BotBoat() {
    RegisterInvokable("ChangeDir", [this] { ChangeDir(); });
    RegisterInvokable("SetStarted", [this] { SetStarted(); });
    RegisterInvokable("CanChange", [this] { CanChange(); });
}

void BotBoat::ResetUsedSkins() {
    usedSkins.assign(4, -1);
}

void BotBoat::ResetDifficulty() {
    difficultyLevel = 0;
}

void BotBoat::Start() {
    Pawn::Start();
    if (isBoss) The::boss = this;
    // The bot pops into view rather than appearing at full size.
    if (graphicsHolder) {
        graphicsHolder->setLocalScale(Vector3::zero());
        engine::Tween::Scale(graphicsHolder->gameObject(), Vector3::one(), 0.5f)
            .SetEase(engine::Ease::OutBack);
    }
    GenerateSkin();

    baseNormalSpeed = Random::Range(4.0f, 8.0f);

    // Up to level 39 the level is the difficulty; beyond it one draw holds for the whole run, so
    // late levels vary without growing for ever.
    if (Var::startingLevel <= 39)
        difficultyLevel = Var::startingLevel;
    else if (difficultyLevel == 0)
        difficultyLevel = Random::Range(30, 50);

    const float levelBonus = std::min(static_cast<float>(difficultyLevel) * 0.3f, 20.0f);
    if (isBoss) {
        baseFastSpeed = 41.5f + levelBonus;
        flipChance = -0.1f;
    } else {
        baseFastSpeed = Random::Range(35.0f, 41.0f) + levelBonus;
    }

    if (InGameplay()) StartMoving();
}

void BotBoat::GenerateSkin() {
    BotCourse* course = BotCourse::Current();
    if (!course) {
        engine::Log::Warning(
            "BotBoat: no track generator to take racer models from; the bot keeps its model");
        return;
    }

    if (isBoss) {
        const ShipSkinEntry* boss = course->BossRacer();
        if (boss && boss->skin) {
            SetSkin(boss->skin.get());
            return;
        }
        engine::Log::Warning("BotBoat: the level names no boss model; the boss draws an ordinary one");
    }

    const std::vector<ShipSkinEntry>& racers = course->RegularRacers();
    if (racers.empty()) {
        engine::Log::Warning("BotBoat: the level lists no racer models; the bot keeps its model");
        return;
    }

    const std::string& player = Var::selectedShipName;
    const bool earlyInRun = std::find(usedSkins.begin(), usedSkins.end(), -1) != usedSkins.end();
    // Rules from the strictest down: a short model list gives up the sailing rule first, then the
    // memory of recent bots, then the player's model, so a bot always gets some model.
    std::vector<int> candidates;
    for (int strictness = 3; strictness >= 0 && candidates.empty(); --strictness) {
        for (int i = 0; i < static_cast<int>(racers.size()); ++i) {
            const ShipSkinEntry& e = racers[static_cast<size_t>(i)];
            if (!e.skin) continue;
            if (strictness >= 1 && Brindle::Names::SameIgnoringCase(e.name, player)) continue;
            if (strictness >= 2 && std::find(usedSkins.begin(), usedSkins.end(), i) != usedSkins.end())
                continue;
            if (strictness >= 3 && earlyInRun && Contains(e.name, "SailingBoat")) continue;
            candidates.push_back(i);
        }
        if (candidates.empty() && strictness > 0)
            engine::Log::Warning("BotBoat: too few racer models for the draw rules; relaxing one rule");
    }
    if (candidates.empty()) {
        engine::Log::Warning("BotBoat: no racer model can be built; the bot keeps its model");
        return;
    }

    // Uniform over the models that pass, as drawing from the whole list until one passes would be.
    const int index = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    SetSkin(racers[static_cast<size_t>(index)].skin.get());
    usedSkins.push_back(index);
    while (usedSkins.size() > 4)
        usedSkins.pop_front();
}

void BotBoat::StartMoving() {
    Pawn::StartMoving();
    if (Random::value() > 0.5f) perfectBoost = 50.0f;  // a head start for half the field
    direction = 0.0f;
    // A second start must not stack a second weaving timer.
    CancelInvoke("ChangeDir");
    const float firstTurn = Random::Range(1.0f, 2.0f);
    const float turnEvery = Random::Range(5.0f, 7.0f);
    InvokeRepeating("ChangeDir", firstTurn, turnEvery);
    accelerating = true;
    Invoke("SetStarted", 3.0f);
}

void BotBoat::SetStarted() {
    started = true;
}

void BotBoat::CanChange() {
    canChangeDir = true;
}

void BotBoat::TweenDirection(float to) {
    engine::Tween::Value(gameObject(), direction, to, kSteerTweenTime, [this](float v) { direction = v; });
}

void BotBoat::ChangeDir() {
    if (InGameplay() && !inAir) {
        if (Random::value() > 0.5f) {
            TweenDirection(0.0f);
        } else {
            if (std::fabs(direction) < 0.5f) TweenDirection(Random::Range(-15.0f, 15.0f));
            // Started later, this one sets the heading last each frame and so decides it.
            const bool rightOfCentre = transform().position().x > 0.0f;
            TweenDirection(rightOfCentre ? Random::Range(-20.0f, 0.0f) : Random::Range(0.0f, 20.0f));
        }
    }
    canChangeDir = false;
    Invoke("CanChange", 0.5f);
}

void BotBoat::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    engine::Transform* cam = CameraTransform();
    TrackEndStep();
    DetailStep(cam);
    Pawn::FixedUpdate();
    AirDampingStep(dt);
    if (!crashed && rb) SteeringStep();
    // Not for a bot that has just capsized.
    if (!crashed && rb) AttitudeStep(dt);
    CheapModeStep(cam);
}

// Running off the end of the laid track would drop the bot into nothing: it waits frozen.
void BotBoat::TrackEndStep() {
    BotCourse* course = BotCourse::Current();
    if (!course || !rb) return;
    const bool freeze = course->TrackEndZ() < transform().position().z + 2.0f;
    if (rb->isKinematic() != freeze) rb->setIsKinematic(freeze);
}

// Far ahead of the camera a bot draws its low-detail model.
void BotBoat::DetailStep(const engine::Transform* cam) {
    if (!cam || !currentSkin) return;
    const float z = transform().position().z;
    currentSkin->SwitchDetailMode(z > cam->position().z + kDetailDistance ? DetailMode::Low : DetailMode::High);
}

// Sideways drift dies away in the air.
void BotBoat::AirDampingStep(float dt) {
    Xdamp = inAir ? 5.0f : 0.0f;
    if (!rb || Xdamp == 0.0f) return;
    Vector3 v = rb->velocity();
    v.x -= v.x * Xdamp * dt;
    rb->setVelocity(v);
}

// On the water: swerve back from the edges, and a capsized bot sinks. In the air: touch down as soon
// as the water is close below.
void BotBoat::SteeringStep() {
    const Vector3 here = transform().position();
    if (!inAir) {
        if (canChangeDir && std::fabs(here.x) > Var::trackWidth * 0.25f) ChangeDir();
        if (transform().up().y < -0.2f) Crash(CrashType::Sinking, false);
    } else if (!cheapMode) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(here, Vector3::down(), hit, kLandingProbe)) Landing();
    }
}

// Before the race and in the air: a capped climb and either a level attitude or the flip. Racing on
// the water: the stall shove. Always: the model turns with the sideways motion.
void BotBoat::AttitudeStep(float dt) {
    if (!InGameplay() || inAir) {
        Vector3 v = rb->velocity();
        if (v.y > maxJumpSpeed) {
            v.y = maxJumpSpeed;
            rb->setVelocity(v);
        }
        if (!flipping || cheapMode) {
            rb->setAngularVelocity(Vector3::zero());
            rb->setRotation(Quaternion::Lerp(rb->rotation(), Quaternion::identity(), dt * 10.0f));
        } else {
            // Negative torque about x lifts the bow: a backward somersault.
            rb->AddTorque(Vector3(-250.0f * dt, 0.0f, 0.0f));
            const float fwdZ = transform().forward().z;
            if (fwdZ < -0.75f) completingFlip = true;
            if (completingFlip && fwdZ > 0.8f) {
                completingFlip = false;
                flipping = false;
                rb->setAngularVelocity(Vector3::zero());
            }
        }
    } else if (started) {
        // A bot that stalled (after a bump, on a ramp) is shoved back up to racing speed.
        perfectBoost = rb->velocity().magnitude() < 8.5f ? 600.0f : 0.0f;
    }

    const float vx = rb->velocity().x;
    yaw = Mathf::Lerp(yaw, Mathf::Clamp(vx, -45.0f, 45.0f), dt * 15.0f);
    // A far bot's model is hidden; turning it would only walk its whole tree for no one.
    if (!cheapMode) TurnModel();
}

void BotBoat::TurnModel() {
    if (currentSkin) currentSkin->transform().setLocalRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
}

// Well behind the camera a bot runs the cheap simulation.
void BotBoat::CheapModeStep(const engine::Transform* cam) {
    if (!cam) return;
    if (transform().position().z < cam->position().z - kCheapBehindCamera) {
        EnableCheapMode();
    } else if (cheapMode) {
        DisableCheapMode();
        TurnModel();  // shown again: as turned as it would have been all along
    }
}

void BotBoat::Update() {
    if (!cheapMode) UpdateLabel();

    if (InGameplay() && accelerating) {
        if (BotCourse* course = BotCourse::Current();
            course && transform().position().z > course->FinishZ()) {
            // Past the finish the bot coasts out instead of racing on.
            normalSpeed = 0.0f;
            accelerating = false;
            TweenDirection(0.0f);
        }
    }

    if (Pawn* player = PlayerPawn(); player && player != this) {
        if (transform().position().z < player->transform().position().z - kRemoveBehindPlayer) {
            if (The::gameLogic) {
                auto& pawns = The::gameLogic->pawns;
                std::erase_if(pawns, [this](const engine::Ref<PawnBase>& p) { return p.get() == this; });
            }
            engine::Object::Destroy(gameObject());
        }
    }
}

void BotBoat::UpdateLabel() {
    if (!positionText) return;
    engine::Transform* cam = CameraTransform();
    engine::Transform& label = positionText->transform();
    const float d = cam ? engine::Vector3::Distance(label.position(), cam->position()) : 0.0f;
    const float scale = Mathf::Clamp(d * d / 7500.0f + 0.35f, 0.5f, 2.0f);
    label.setLocalScale(Vector3(scale, scale, scale));

    const std::string text =
        std::to_string(racePosition) + Brindle::Math::Math::GetLastIntegerSuffix(racePosition);
    // Fully visible up to 60 units away, gone at 80.
    const float alpha = Mathf::Clamp01(4.0f - d / 20.0f);
    positionText->text = text;
    positionText->color.a = alpha;
    if (positionTextOutline) {
        positionTextOutline->text = text;
        positionTextOutline->color.a = alpha;
    }
    if (positionTextOutline2) positionTextOutline2->text = text;
}

void BotBoat::LateUpdate() {
    Pawn::LateUpdate();
    if (positionText)
        if (engine::Transform* cam = CameraTransform())
            positionText->transform().setRotation(cam->rotation());
}

void BotBoat::Crash(CrashType targetType, bool modifyCrashType) {
    if (cheapMode) return;  // far bots cannot crash until they are simulated in full again
    Pawn::Crash(targetType, modifyCrashType);
    SetLabelVisible(false);
}

void BotBoat::Jump() {
    Pawn::Jump();
    TweenDirection(0.0f);
    jumpPitch = Random::Range(-15.0f, 15.0f);
    const float speedNow = rb ? rb->velocity().magnitude() : 0.0f;
    if (Random::value() < flipChance && speedNow > 20.0f && canFlip && !rampJump && !cheapMode)
        flipping = true;
}

void BotBoat::Landing() {
    Pawn::Landing();
    ChangeDir();
    DetectCeiling();
}

void BotBoat::EnableCrown() {
    Pawn::EnableCrown();
    SetLabelVisible(false);  // the crown marks the leader instead
}

void BotBoat::DisableCrown() {
    Pawn::DisableCrown();
    // A wreck keeps its label hidden: a place floating over a sinking hull would mislead.
    if (!crashed) SetLabelVisible(true);
}

void BotBoat::SetLabelVisible(bool visible) {
    for (const auto& t : {positionText, positionTextOutline, positionTextOutline2})
        if (t && t->gameObject()->activeSelf() != visible) t->gameObject()->SetActive(visible);
}
