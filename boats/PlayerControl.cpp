/*
 * Runs the player's boat on top of Pawn: it turns touch, mouse, key and pad input into throttle
 * and steering, and handles jumps, flips, landings, coins, crashes and rescues. FixedUpdate is the
 * hub: it picks the work for the current game state, then straightens the heading, winds down a
 * finished run and sends out the engine sound. Jump starts the spin, FlipCountStep counts flips in
 * the air, and Landing turns that count into a timed boost. Rescues and tutorial crashes both go
 * through ResetPlayer, whose reviving flag admits one reset at a time.
 */
#include "boats/PlayerControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/Audio.h"
#include "audio/GameSound.h"
#include "audio/Sound.h"
#include "boats/CourseListener.h"
#include "boats/ShipSkin.h"
#include "boats/TouchControls.h"
#include "boats/TrackContact.h"
#include "boats/TutorialListener.h"
#include "camera/GameCamera.h"
#include "camera/GameEffect.h"
#include "camera/LevelColors.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "util/Names.h"

using engine::HapticImpact;
using engine::HapticNotification;
using engine::Haptics;
using engine::Mathf;
using engine::Quaternion;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {

// With no game logic the state reads as MainMenu, so the gameplay step stays off, Landing pays
// nothing and ResetPlayer refuses to start.
GameState CurrentState() {
    return The::gameLogic ? The::gameLogic->gameState : GameState::MainMenu;
}

bool TutorialRunning() {
    return !Var::tutorialCompleted;
}

PlayerListener* Interface() {
    return The::playerListener.get();
}

// The tutorial is only told and asked while it runs.
TutorialListener* RunningTutorial() {
    return TutorialRunning() ? The::tutorialListener.get() : nullptr;
}

// Empty when there is no course or the course reports no line; callers then skip their finish-line
// rules instead of assuming a position.
std::optional<float> CourseFinishZ() {
    if (CourseListener* course = The::courseListener.get()) return course->FinishLineZ();
    return std::nullopt;
}

// Clip `index` of a table, clamped into it; none for an empty table.
engine::AudioClipPtr ClipAt(const std::vector<engine::AudioClipPtr>& clips, int index) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(clips.size()) - 1))];
}

// A null clip is skipped, so the result of ClipAt on an empty table can be passed straight in.
void PlayClip(const engine::AudioClipPtr& clip, float volume) {
    if (clip) Audio::PlayClip(clip, volume);
}

bool PrimaryPointerHeld() {
    return engine::Input::GetMouseButton(0);
}

// Every gamepad button works as the throttle, so none is free for another job during a race
// without changing this loop.
bool KeyOrPadHeld() {
    if (engine::Input::GetKey(engine::KeyCode::UpArrow)) return true;
    for (int b = 0; b < engine::Input::kGamepadButtons; ++b)
        if (engine::Input::GetJoystickButton(b)) return true;
    return false;
}

// Prefers the source assigned on the sound and falls back to the component beside it. The result
// can be null, so callers test it.
engine::AudioSource* SourceOf(GameSound& sound) {
    return sound.source ? sound.source.get() : sound.GetComponent<engine::AudioSource>();
}

// Width over height, for example 1920 by 1080 gives about 1.78. A zero height yields 1 instead of
// a division by zero.
float ScreenAspect() {
    const int h = engine::Screen::height();
    return h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 1.0f;
}

}  // namespace

PlayerControl::PlayerControl() {
    isPlayer_ = true;
}

void PlayerControl::Awake() {
    Pawn::Awake();
    engineGameSound = GetComponent<GameSound>();
    The::playerControl = this;
}

void PlayerControl::Start() {
    Pawn::Start();
    maxJumpSpeed = 60.0f;
    if (rb) {
        // Scales the drag with the speed upgrade, but at less than half its rate: a multiplier of
        // 1 changes nothing, and 1.5 gives 1.5 * 0.4 + 0.6 = 1.2 times the drag.
        rb->setAngularDrag(rb->angularDrag() * (Var::GetSpeedMultiplier(Var::speedLevel) * 0.4f + 0.6f));
    }
    if (The::gameLogic) {
        // A boat on trial wins over the selected one; a trial boat missing from the catalogue means
        // no model at all rather than silently racing the selected one.
        const std::string& wanted =
            Var::tempSelectedShip.empty() ? Var::selectedShipName : Var::tempSelectedShip;
        ShipSkin* chosen = nullptr;
        for (const ShipSkinEntry& entry : The::gameLogic->shipSkins) {
            if (entry.skin && Brindle::Names::SameIgnoringCase(entry.name, wanted)) {
                chosen = entry.skin.get();
                break;
            }
        }
        if (chosen)
            SetSkin(chosen);
        else
            engine::Log::Warning("PlayerControl: no boat model named \"", wanted, "\"");
    }
    if (rb) rb->setMaxAngularVelocity(maxAngularVelocity);
}

// True while the throttle is held and nothing else claims the input. Jump and FlipCountStep ask it
// too, so a rule added here also affects the take-off kick and the tutorial hint.
bool PlayerControl::ActionInput() const {
    if (!canMove || crashed) return false;
    const PlayerListener* ui = Interface();
    if (ui && ui->ConsoleEnabled()) return false;
    if (ui && ui->BlockingScreenOpen()) return false;
    if (!PrimaryPointerHeld() && !KeyOrPadHeld()) return false;
    // Last, being the dear one: the pointer is tested against the whole interface.
    return !TouchControls::IsPointerBlocked();
}

void PlayerControl::PlayEngineSound() {
    const float dt = Time::fixedDeltaTime();
    // Volume and pitch climb at 2 per second towards separate limits, so from silence the pitch
    // takes about 0.5 s and the volume about 0.75 s. The step is the fixed one, so call this from
    // the fixed update; FixedUpdate passes the values to the source at its end.
    if (engineVolume < 1.5f) engineVolume += 2.0f * dt;
    if (enginePitch < 1.0f) enginePitch += 2.0f * dt;
}

void PlayerControl::StopEngineSound() {
    const float dt = Time::fixedDeltaTime();
    if (engineVolume > 0.0f) engineVolume -= 2.0f * dt;
    if (enginePitch > 0.0f) enginePitch -= 2.0f * dt;
}

void PlayerControl::StartMoving() {
    Pawn::StartMoving();
    // The boost upgrade is read once here and kept for Landing, so a level changed later has no
    // effect until the boat starts moving again.
    boostMultiplier = Var::GetBoostVal(Var::boostLevel);
    normalSpeed = playerStartingSpeed;
    if (midAirSource) {
        if (engine::AudioSource* source = SourceOf(*midAirSource)) {
            // The wind starts switched off; WindStep turns it on when the boat is in the air.
            source->setEnabled(false);
            if (The::sound) source->clip = The::sound->midAir;
        }
    }
}

float PlayerControl::ForwardSpeedZ() const {
    return rb ? rb->velocity().z : 0.0f;
}

void PlayerControl::FixedUpdate() {
    Pawn::FixedUpdate();
    const float dt = Time::fixedDeltaTime();

    WindStep();

    // The cases set autoAlignDirection and the engine levels, which the code after the switch uses
    // in the same step, so that code has to stay below it.
    switch (CurrentState()) {
        case GameState::Gameplay:
            GameplayStep(dt);
            ProgressRescueStep(dt);
            break;
        case GameState::GameOverCoinsCollected:
            autoAlignDirection = true;
            accelerating = false;
            StopEngineSound();
            break;
        case GameState::GameOver: {
            autoAlignDirection = true;
            accelerating = false;
            const std::optional<float> finish = CourseFinishZ();
            // Past the line and on the water, the boat turns to face straight down the track. With
            // a step of 0.02 s it covers a fifth of the remaining angle each time.
            if (rb && !inAir && finish && transform().position().z > *finish)
                rb->setRotation(Quaternion::Slerp(rb->rotation(), Quaternion::identity(), 10.0f * dt));
            break;
        }
        case GameState::MainMenu:
            break;
    }

    // Eases the heading back to zero in proportion to what is left: at a step of 0.02 s it loses 6
    // percent, so 10 becomes 9.4.
    if (!crashed && autoAlignDirection) direction -= direction * 3.0f * dt;

    RunOutStep(dt);

    if (engineGameSound) {
        // Scaling by the time scale makes slow motion sound quieter and lower, and a paused game
        // silent.
        engineGameSound->volume = engineVolume * Time::timeScale();
        if (engine::AudioSource* source = SourceOf(*engineGameSound))
            source->pitch = enginePitch * Time::timeScale();
    }
}

void PlayerControl::ProgressRescueStep(float dt) {
    // The rescue above needs a slow boat; one that drifts sideways along a net, circles in a dead
    // end or rocks on a ramp's lip keeps its speed and would be stuck for good. Getting no further
    // down the track for a few seconds, held or not, puts it back as the stuck rescue does.
    const float z = transform().position().z;
    // Time spent as a wreck, during a reset or without control is not lack of progress, so the
    // watch is restarted and never stepped here. Otherwise a reset could trigger another rescue.
    if (crashed || reviving || !canMove) {
        progressWatch.Restart(z);
        return;
    }
    const ProgressWatch::Rescue rescue = progressWatch.Step(z, dt);
    if (rescue == ProgressWatch::Rescue::None) return;
    engine::Log::Info("PlayerControl: no progress down the track for ", ProgressWatch::kSeconds, " s");
    RescueStuckBoat(rescue);
}

void PlayerControl::RescueStuckBoat(ProgressWatch::Rescue rescue) {
    const float z = transform().position().z;
    if (rescue != ProgressWatch::Rescue::Beyond) {
        // The search starts 15 units back and steps further back: stuck at 200, the first place
        // tried is 185.
        engine::Log::Info("PlayerControl: stuck at z ", z, "; putting the boat back");
        ResetPlayer(ClearDropZ(z - 15.0f, -kDropStep));
        return;
    }
    // Put back once already and never got past this spot: the spot is hopeless, so the boat goes
    // on past it, though never over the finish line.
    float to = progressWatch.best() + kBeyondStuckSpot;
    const std::optional<float> finish = CourseFinishZ();
    // The drop stays kBeyondStuckSpot short of the finish. Taking the larger of that and the
    // boat's own z keeps a boat already closer to the line from being pulled back.
    if (finish) to = std::min(to, std::max(z, *finish - kBeyondStuckSpot));
    to = ClearDropZ(to, kDropStep);
    // The limit is applied again because ClearDropZ moves forward and may have carried the spot
    // past it.
    if (finish) to = std::min(to, std::max(z, *finish - kBeyondStuckSpot));
    engine::Log::Info("PlayerControl: stuck at z ", progressWatch.best(), " again; putting the boat past it");
    ResetPlayer(to);
}

float PlayerControl::ClearDropZ(float z, float step) const {
    // The boat drops in centred across the track. Onto a net or a buoy it would bounce off and be
    // stuck again at once, so the drop moves along by `step` until nothing of that kind stands
    // under the hull (a few tries; the last one is taken as it is).
    const float halfLength =
        capsuleCollider ? capsuleCollider->height() * 0.5f + 0.5f : 1.8f;
    // Casts fifteen rays, three across by five along the hull, from height 20 down to -20. A
    // capsule of height 4 gives a half length of 2.5, so the probe reaches half a unit beyond each
    // end. A hit counts only if the object or a parent is an obstacle, so water and ramps do not
    // block a drop.
    auto blocked = [this, halfLength](float at) {
        for (const float dx : {-0.6f, 0.0f, 0.6f})
            for (const float dz : {-halfLength, -halfLength * 0.5f, 0.0f, halfLength * 0.5f, halfLength}) {
                engine::RaycastHit hit;
                if (!engine::Physics::Raycast(Vector3(dx, 20.0f, at + dz), Vector3::down(), hit, 40.0f))
                    continue;
                engine::GameObject* hitObject = hit.gameObject();
                if (hitObject && hitObject->GetComponentInParent<ObstacleBase>()) return true;
            }
        return false;
    };
    // At most eight moves are made; if the eighth place is blocked too, the ninth is returned
    // without a test.
    for (int i = 0; i < 8 && blocked(z); ++i)
        z += step;
    return z;
}

void PlayerControl::WindStep() {
    if (!midAirSource) return;
    engine::AudioSource* source = SourceOf(*midAirSource);
    if (!source) return;
    const GameState state = CurrentState();
    const bool on = inAir && state != GameState::GameOver && state != GameState::GameOverCoinsCollected;
    source->setEnabled(on);
    const float vy = rb ? rb->velocity().y : 0.0f;
    // Wind grows with vertical speed, up or down: 20 gives 0.2 + 0.1 = 0.3, and from 40 on it
    // stays at 0.5. The 0.1 keeps it audible at the top of a jump, where vertical speed is near
    // zero.
    midAirVolume = Mathf::Clamp(std::fabs(vy) * 0.01f, 0.0f, 0.4f) + 0.1f;
    if (on) midAirSource->volume = midAirVolume * Time::timeScale();
}

void PlayerControl::GameplayStep(float dt) {
    if (ActionInput()) {
        // Stuck rescue: holding against an obstacle or a ramp's lip would otherwise never end.
        if (std::fabs(ForwardSpeedZ()) < 0.5f || (rb && rb->IsSleeping())) {
            stuckTimer += dt;
            if (stuckTimer > 2.5f) {
                stuckTimer = 0.0f;
                // The watch is told of this rescue, and its answer decides whether the boat goes
                // back or beyond. That way both kinds of rescue share one memory of hopeless
                // spots.
                RescueStuckBoat(progressWatch.Rescued());
            }
        } else {
            stuckTimer = 0.0f;
        }

        if (!inAir) PlayEngineSound();

        const bool pointer = PrimaryPointerHeld();
        touchPos = engine::Input::mousePosition();
        // A new press takes its own position as the old one, so the first movement is zero and the
        // boat does not jerk towards the finger.
        if (pointer && !touching) {
            oldTouchPos = touchPos;
            touching = true;
        } else if (!pointer) {
            touching = true;
        }

        // With time stopped, neither throttle nor steering changes, so a drag during a pause does
        // not turn the boat.
        if (dt > 0.0f && Time::timeScale() > 0.0f) {
            accelerating = true;
            if (!inAir) {
                // On the water a held pointer keeps the heading it has set, while key steering
                // drifts back to straight. In the air the heading drifts back either way.
                autoAlignDirection = !pointer;
            } else {
                autoAlignDirection = true;
                if (canFlip && !flippingOver && rb) {
                    // The spin grows with speed, from 0 at normalSpeed to -75 at fastSpeed, so
                    // halfway gives -37.5 before the skin's power is applied. Equal speeds would
                    // divide by zero and therefore give no spin.
                    const float span = fastSpeed - normalSpeed;
                    const float fraction = span != 0.0f ? Mathf::Clamp01((speed - normalSpeed) / span) : 0.0f;
                    float spin = -Mathf::Lerp(0.0f, 75.0f, fraction);
                    if (currentSkin) spin = currentSkin->ApplyPowers(BoatPower::Type::SpinSpeed, spin);
                    rb->AddTorque(Vector3(spin * dt, 0.0f, 0.0f), engine::ForceMode::Force);
                }
            }
            if (pointer) {
                // The step length enters here and again when direction is changed. A 100 pixel
                // move on a 16:9 screen with a step of 0.02 s gives 3.56 here, and so turns the
                // heading by about 0.071 times the sensitivity.
                touchDelta = (touchPos - oldTouchPos) * ScreenAspect() * dt;
                const float sensitivity = inAir ? Var::airControlSensitivity : Var::controlSensitivity;
                direction += dt * touchDelta.x * sensitivity;
                oldTouchPos = touchPos;
            } else {
                // A fully held axis adds 256 per second, or 5.12 in a step of 0.02 s.
                direction += engine::Input::GetAxisHorizontal() * 256.0f * dt;
            }
        }
    } else {
        // Letting go drains the timer instead of clearing it, so tapping against an obstacle still
        // adds up: 2 s held and 1 s released leaves 1 s on the clock.
        if (stuckTimer > 0.0f) stuckTimer -= dt;
        StopEngineSound();
        accelerating = false;
        touching = false;
        autoAlignDirection = true;
    }

    // This comes after the input branch, which may just have set the flag, so a boat rolling over
    // never accelerates.
    if (flippingOver) accelerating = false;

    FlipCountStep();

    // One step of 10 at most: a teleport forward must not pay a burst of distance at once.
    if (distance < transform().position().z / 10.0f) {
        // Counts each stretch of ten as it is begun: at z 95 a count of 9 is below 9.5 and becomes
        // 10, then holds until z passes 100. A boat put back keeps its count and earns nothing for
        // track it has already covered.
        distance += 1;
        Var::totalDistance += 10;
        if (PlayerListener* ui = Interface()) ui->AddDistance(static_cast<float>(distance * 10));
    }

    if (inAir) StopEngineSound();

    DetectCeiling();

    CoinMagnetStep();
}

void PlayerControl::FlipCountStep() {
    // A tumbling wreck is not doing tricks: in the practice race a crash keeps the run going, and
    // its spin must not pay flip coins.
    if (!canFlip || !inAir || crashed) return;
    const float fy = transform().forward().y;
    // A flip needs two stages. The nose must first rise above level, which arms completingFlip,
    // and then point at least 30 degrees down, where the sine is -0.5. Rocking around either limit
    // alone pays nothing, because the nose must rise again before the next flip counts.
    if (fy <= -0.5f && completingFlip) {
        ++flipCount;
        ++Var::flipCount;
        ++Var::totalFlips;
        ++totalFlipCount;
        // Fractions are dropped for each flip: 10 coins at a multiplier of 1.25 pay 12. The popup
        // multiplies by the flips of this jump, so the third one shows 36, which is the jump's
        // total, while the score gains 12 each time.
        const double coins = std::trunc(Var::coinsPerFlip * Var::GetEarningsMultiplier(Var::earningLevel));
        Var::score += coins;
        Var::coinsFromFlips += static_cast<int>(coins);
        Var::coinsFromFlipsTotal += static_cast<int>(coins);
        if (PlayerListener* ui = Interface())
            ui->ShowFollowPopup(FollowMessage::FlipCount, static_cast<int>(coins) * flipCount);
        // A flip count beyond the table repeats its last clip.
        if (The::sound) PlayClip(ClipAt(The::sound->flips, flipCount), 1.0f);
        completingFlip = false;
    }
    if (fy > 0.0f && !completingFlip) {
        completingFlip = true;
        TutorialListener* tutorial = RunningTutorial();
        if (tutorial && tutorial->JumpsFailed() > 2 && ActionInput()) tutorial->EnableJumpTutorial();
    }
}

void PlayerControl::CoinMagnetStep() {
    CourseListener* course = The::courseListener.get();
    if (!currentSkin || !course) return;
    const Vector3 here = transform().position();
    for (const BoatPower& power : currentSkin->powers)
        if (power.type == BoatPower::Type::CoinMagnet) course->AttractCoins(here, power.value);
}

void PlayerControl::RunOutStep(float dt) {
    const GameState state = CurrentState();
    const bool runOver = state == GameState::GameOver || state == GameState::GameOverCoinsCollected;
    if (!crashed && !runOver) return;
    // A finished race lets the boat cross the line and coast a little before it winds down.
    if (The::gameLogic) {
        // With the line at 500, the wind-down of a won or lost race starts at 520. Other endings,
        // and races with no known line, start it at once.
        const GameOverType over = The::gameLogic->gameOverType;
        if (over == GameOverType::WinRace || over == GameOverType::LoseRace) {
            const std::optional<float> lineZ = CourseFinishZ();
            if (lineZ && transform().position().z < *lineZ + 20.0f) return;
        }
    }
    StopEngineSound();
    // After a solid crash only the engine fades; the wreck's motion is left to the physics. The
    // other cases lose speed and, at a step of 0.02 s, 4 percent of their velocity each time.
    if (crashType == CrashType::Generic) return;
    speed = Mathf::MoveTowards(speed, 0.0f, acceleration * dt);
    if (rb) rb->setVelocity(rb->velocity() - rb->velocity() * (2.0f * dt));
}

void PlayerControl::Update() {
    // Pickups less than 0.3 s apart form one streak, since AddCoins restarts the timer. When it
    // runs out, the streak is shown and counted once. The score was already paid in AddCoins and
    // must not be added again here.
    if (coinStreakTimer <= 0.0f) return;
    coinStreakTimer -= Time::deltaTime();
    if (coinStreakTimer > 0.0f) return;
    coinStreakTimer = 0.0f;
    if (coinStreak > 0) {
        if (PlayerListener* ui = Interface()) ui->CreateCoinAddEffect(coinStreak);
        // Only whole coins reach the track counters: a streak of 3.75 counts as 3, and the rest is
        // dropped.
        const int whole = static_cast<int>(std::floor(coinStreak));
        Var::coinsCollectedOnTrack += whole;
        Var::coinsCollectedOnTrackTotal += whole;
    }
    coinStreak = 0;
}

void PlayerControl::LateUpdate() {
    Pawn::LateUpdate();
    // Set after the base class has finished its late update, so the particle space stays unrotated
    // while the boat turns and flips.
    if (localParticleSpace) localParticleSpace->setRotation(Quaternion::identity());
}

void PlayerControl::OnApplicationFocus(bool focused) {
    (void)focused;
    // Runs on both losing and regaining focus. A press may have ended unseen in between, so the
    // touch state starts afresh.
    engine::StartSequence(this, ClearTouchNextFrame());
}

engine::Sequence PlayerControl::ClearTouchNextFrame() {
    co_await engine::NextFrame();
    touching = false;
    touchPos = Vector2(static_cast<float>(engine::Screen::width()) * 0.5f, 0.0f);
    oldTouchPos = touchPos;
    touchDelta = Vector2::zero();
    direction = 0.0f;
}

void PlayerControl::AddCoins(double amount) {
    float value = Var::GetEarningsMultiplier(Var::earningLevel) * static_cast<float>(amount);
    if (currentSkin) value = currentSkin->ApplyPowers(BoatPower::Type::Coins, value);
    // Each pickup extends the streak, while the score below is paid at once and keeps its
    // fractions.
    coinStreakTimer = 0.3f;
    coinStreak += value;
    Var::score += value;
    if (PlayerListener* ui = Interface()) ui->Refresh();
}

// Called before a new boost is scheduled and at take-off. Without it, the timer of an earlier
// boost would end a newer one too soon.
void PlayerControl::CancelBoostCall() {
    if (boostID != kNoBoostCall) engine::Tween::Cancel(boostID);
    boostID = kNoBoostCall;
}

void PlayerControl::Jump() {
    CancelBoostCall();
    perfectBoost = 0.0f;
    Pawn::Jump();
    ++Var::jumps;
    ++Var::jumpsTotal;
    if (!canFlip) return;
    if (The::sound) PlayClip(The::sound->takeOff, 0.55f);
    if (canStartRot && ActionInput() && !flippingOver && rb) {
        // A multiplier of 1 gives a kick of -30, and 2 gives about -64, slightly more than double.
        // canStartRot allows one kick until Landing arms it again.
        const float kick = -30.0f * std::pow(Var::GetSpeedMultiplier(Var::speedLevel), 1.1f);
        rb->AddTorque(Vector3(kick, 0.0f, 0.0f), engine::ForceMode::Impulse);
        canStartRot = false;
    }
}

bool PlayerControl::IsPerfectLanding() const {
    if (const PlayerListener* ui = Interface(); ui && ui->AlwaysPerfect()) return true;
    if (!front || !back) return false;
    auto depth = [](const Vector3& from) {
        engine::RaycastHit hit;
        return engine::Physics::Raycast(from, Vector3::down(), hit) ? hit.distance : 0.0f;
    };
    const Vector3 b = back->position(), f = front->position();
    // Compares the drop below bow and stern: 1.2 against 1.7 passes, 1.2 against 2.0 does not. A
    // ray that hits nothing counts as 0. The last test rejects a boat that lands facing backwards.
    return std::fabs(depth(b) - depth(f)) < 0.65f && f.z > b.z;
}

void PlayerControl::MakeTintedEffect(const engine::TemplatePtr& prefab, const Vector3& pos) {
    if (!prefab) return;
    engine::GameObject* obj =
        prefab->Instantiate(pos, Quaternion::Euler(0.0f, direction, 0.0f), gameObject());
    if (!obj) return;
    const std::optional<ParticleGradient> tint = LevelColors::Current();
    // Without a level tint the effect keeps the colours of its prefab.
    if (!tint) return;
    for (GameEffect* effect : obj->GetComponentsInChildren<GameEffect>(true))
        effect->SetParticleColor(*tint);
}

void PlayerControl::Landing() {
    Pawn::Landing();
    // A wreck, or a boat outside the race, still gets the base landing but no boost, streak or
    // flip reward.
    if (CurrentState() != GameState::Gameplay || crashed) return;

    canStartRot = true;
    if (rb) {
        // Dropping the vertical speed stops the boat from carrying its fall into the water, and
        // the fixed turn rate replaces the spin of the jump.
        Vector3 v = rb->velocity();
        v.y = 0.0f;
        rb->setVelocity(v);
        rb->setAngularVelocity(Vector3(1.0f, 1.0f, 1.0f));
    }
    if (!canFlip) {
        ResetFlipCount();
        return;
    }

    // This verdict feeds only the streak and the light tap. The boost depends on the flips and an
    // upright hull.
    if (IsPerfectLanding()) {
        ++perfectCount;
        Var::perfectLandingStreak = std::max(Var::perfectLandingStreak, perfectCount);
    } else {
        perfectCount = 0;
        Haptics::Impact(HapticImpact::Light);
    }

    // Needs at least one flip and a hull tilted by less than about 84 degrees. Every way out from
    // here clears the flip count, or the next jump would start with old flips.
    if (flipCount < 1 || transform().up().y <= 0.1f) {
        ResetFlipCount();
        return;
    }

    if (perfectParticles) perfectParticles->Play();
    CancelBoostCall();
    const std::vector<float>* table = The::gameLogic ? &The::gameLogic->perfectBoostValues : nullptr;
    float tableValue = 0.0f;
    if (table && !table->empty())
        tableValue =
            (*table)[static_cast<size_t>(std::clamp(flipCount, 0, static_cast<int>(table->size()) - 1))];
    else
        engine::Log::Warning("PlayerControl: no landing boost table; the landing gives no boost");
    // The flip count indexes the table directly and is clamped: with four entries, five flips use
    // the last one. A table value of 0.5 with a multiplier of 1.2 gives a boost of 6 before the
    // skin's power.
    perfectBoost = tableValue * boostMultiplier * 10.0f;
    if (currentSkin) perfectBoost = currentSkin->ApplyPowers(BoatPower::Type::Boost, perfectBoost);
    engine::Ref<PlayerControl> self(this);
    // The reference is tested because the boat may be gone when the call fires. Clearing the id
    // keeps CancelBoostCall from cancelling a call that has already run.
    boostID = engine::Tween::DelayedCall(gameObject(), Var::boostTime, [self] {
                  if (!self) return;
                  self->perfectBoost = 0.0f;
                  self->boostID = kNoBoostCall;
              }).id();

    // Only exact counts are recorded, so a jump with four flips adds to neither total.
    if (flipCount == 2) {
        ++Var::doubleFlips;
        ++Var::doubleFlipsTotal;
    } else if (flipCount == 3) {
        ++Var::tripleFlips;
        ++Var::tripleFlipsTotal;
    }
    Haptics::Impact(HapticImpact::Heavy);

    const int soundCount = The::sound ? static_cast<int>(The::sound->boostStartSounds.size()) : 0;
    // With four sounds, six flips give level 3; with none, the level is 0 and no boost sound
    // plays.
    const int level = std::clamp(flipCount, 0, std::max(soundCount - 1, 0));
    if (GameCamera* camera = The::gameCamera.get()) camera->BoostParticles(level);
    if (level >= 1 && level <= 3 && The::sound) PlayClip(ClipAt(The::sound->boostStartSounds, level), 1.0f);

    MakeTintedEffect(perfectSplashPrefab, transform().position());

    if (PlayerListener* ui = Interface())
        ui->ShowFollowPopup(flipCount > 9 ? FollowMessage::LandingPerfect : FollowMessage::Landing, flipCount);

    // The condition also does the counting, so it must run once for each rewarded landing. Testing
    // for exactly 3 hides the hint a single time.
    if (TutorialListener* tutorial = RunningTutorial())
        if (tutorial->CountClearedJump() == 3) tutorial->HideHoldHand(false);
    ResetFlipCount();
}

void PlayerControl::Crash(CrashType targetType, bool modifyCrashType) {
    const float delay = targetType == CrashType::Generic ? 2.5f : 2.0f;
    if (!crashed) {
        const bool unsinkable = Var::unsinkableActive ||
                                (currentSkin && currentSkin->HasSpecificPower(BoatPower::Type::Unsinkable));
        // Returns before Pawn::Crash, so an unsinkable boat never counts as crashed: it rolls
        // over, keeps 30 percent of its speed and races on. Further sinkings during the roll are
        // ignored.
        if (targetType == CrashType::Sinking && unsinkable) {
            if (flippingOver) return;
            flippingOver = true;
            engine::StartSequence(this, FlippingOverSequence());
            if (rb) rb->setVelocity(rb->velocity() * 0.3f);
            return;
        }
        Haptics::Notification(HapticNotification::Error);
        // In the tutorial a crash leads to a delayed reset instead of the end of the run, which
        // the return further down prevents.
        if (TutorialRunning() && !reviving) {
            TutorialListener* tutorial = RunningTutorial();
            // The checkpoint is read when the reset runs: the wreck may drift past one meanwhile.
            engine::Ref<PlayerControl> self(this);
            engine::Tween::DelayedCall(gameObject(), delay, [self] {
                if (!self) return;
                TutorialListener* t = RunningTutorial();
                self->ResetPlayer(t ? t->GetResetPoint() : self->transform().position().z);
            });
            if (tutorial) {
                tutorial->HideHoldHand(false);
                tutorial->CountFailedJump();
            }
        }
        if (The::gameLogic) {
            switch (targetType) {
                case CrashType::Generic:
                    The::gameLogic->initialCrashType = SpecificCrashType::SolidCrash;
                    break;
                case CrashType::Sinking:
                    The::gameLogic->initialCrashType = preCrashFlipCount >= 1
                                                           ? SpecificCrashType::Sinking
                                                           : SpecificCrashType::ObstacleCrash;
                    break;
                case CrashType::None:
                    The::gameLogic->initialCrashType = SpecificCrashType::None;
                    break;
            }
        }
        // Counts sinkings in a row; a crash of another type sets it back to zero.
        Var::sinkInARow = targetType == CrashType::Sinking ? Var::sinkInARow + 1 : 0;
    } else {
        Var::sinkInARow = 0;
    }

    // Reached for an already crashed boat as well, so the base class can act on a later, different
    // hit.
    Pawn::Crash(targetType, modifyCrashType);

    if (CurrentState() == GameState::GameOver || TutorialRunning()) return;
    if (targetType == CrashType::Generic) {
        ++Var::timesCrashed;
        ++Var::timesCrashedTotal;
    }
    if (GameLogic* logic = The::gameLogic.get()) logic->EndRun(GameOverType::Crash, delay);
}

// Plays the unsinkable roll in four stages: duck under, leap out, roll in the air, settle. Crash
// sets flippingOver before starting it, and the flag stays set until touchdown.
engine::Sequence PlayerControl::FlippingOverSequence() {
    float t = 0.0f;
    const Quaternion startRotation = rb ? rb->rotation() : transform().rotation();
    const float forwardSpeed = ForwardSpeedZ();
    // Bobbing is off because this sequence places the graphics itself until touchdown.
    canBob = false;
    RollDirection rollDirection = RollDirection::None;
    const Vector3 here = transform().position();
    MakeTintedEffect(bigSplashPrefab, Vector3(here.x, groundHeight, here.z));
    // Gives a roll to the left in 35 percent of cases, to the right in 30 and none in the
    // remaining 35.
    const float r = engine::Random::value();
    if (r > 0.65f)
        rollDirection = RollDirection::Left;
    else if (r > 0.35f)
        rollDirection = RollDirection::Right;

    auto placeGraphics = [this](float from, float to, float k) {
        if (graphicsHolder)
            graphicsHolder->setPosition(transform().position() +
                                        Vector3(0.0f, Mathf::Lerp(from, to, k), 0.0f));
    };
    auto setRoll = [this](float angle) {
        if (contents) contents->setLocalRotation(Quaternion::Euler(0.0f, 0.0f, angle));
    };

    // Going under: the boat ducks two units below the surface and rights itself.
    while (t < 1.0f) {
        // Takes about two thirds of a second. Upward speed is removed meanwhile, so the body
        // cannot rise while the graphics are under water.
        t += 1.5f * Time::deltaTime();
        if (rb) {
            Vector3 v = rb->velocity();
            v.y = std::min(v.y, 0.0f);
            rb->setVelocity(v);
            rb->setRotation(Quaternion::Slerp(startRotation, Quaternion::identity(), t));
        }
        placeGraphics(0.0f, -2.0f, t);
        co_await engine::NextFrame();
    }

    // Jumping out.
    if (rb) {
        // The small lift and the upward speed of 14 start the leap. Forward speed is half of what
        // was read at the start, so 30 becomes 15.
        rb->setPosition(rb->position() + Vector3(0.0f, 0.2f, 0.0f));
        rb->setVelocity(Vector3(rb->velocity().x, 14.0f, forwardSpeed * 0.5f));
    }
    MakeTintedEffect(unsinkParticlesPrefab, transform().position());
    float rollAngle = 0.0f, spin = 0.0f;
    if (rollDirection == RollDirection::Left) {
        rollAngle = -180.0f;
        spin = 1.0f;
    } else if (rollDirection == RollDirection::Right) {
        rollAngle = 180.0f;
        spin = -1.0f;
    }
    t = 0.0f;

    for (;;) {
        const float ft = Time::deltaTime();
        bool landed = false;
        if (rb) {
            Vector3 v = rb->velocity();
            const float yawNow = rb->rotation().eulerAngles().y;
            // The pitch follows the arc: rising at 5 gives -20 degrees, and from 10 on it stays at
            // -40, with the mirror image when falling.
            rb->setRotation(Quaternion::Euler(Mathf::Clamp(-4.0f * v.y, -40.0f, 40.0f), yawNow, 0.0f));
            v.y -= 0.5f * v.y * ft;
            rb->setVelocity(v);
            // Touchdown counts only while falling, because the boat may still be marked as
            // grounded just after the leap. Without a body the loop ends after one pass.
            landed = v.y < 0.0f && (grounded || !inAir);
        } else {
            landed = true;
        }
        // A left roll runs from -180 up to 0 and a right one from 180 down to 0, each in about
        // 0.95 s. With no roll the spin is zero and the angle stays 0.
        rollAngle += spin * 190.0f * ft;
        setRoll(rollAngle);
        if (t < 1.0f) {
            t += 5.0f * ft;
            placeGraphics(-2.0f, 0.0f, t);
        }
        co_await engine::NextFrame();
        if (landed) break;
    }

    // Back on the water: the bob spring takes the graphics again, the roll settles.
    canBob = true;
    bobSpeed += Vector3(0.0f, -4.0f, 0.0f);
    // Cleared before the roll settles, so throttle returns at touchdown and not a third of a
    // second later.
    flippingOver = false;
    const float touchdownRoll = rollAngle;
    t = 0.0f;
    while (t < 1.0f) {
        t += 3.0f * Time::deltaTime();
        setRoll(Mathf::LerpAngle(touchdownRoll, 0.0f, t));
        co_await engine::NextFrame();
    }
}

void PlayerControl::EnableCrown() {
    Pawn::EnableCrown();
    ++Var::crownRecievedTimes;
    ++Var::crownRecievedTotal;
    if (The::sound) PlayClip(The::sound->getCrown, 1.0f);
    Haptics::Notification(HapticNotification::Success);
}

void PlayerControl::DisableCrown() {
    Pawn::DisableCrown();
    if (CurrentState() == GameState::Gameplay && The::sound) PlayClip(The::sound->loseCrown, 1.0f);
    Haptics::Notification(HapticNotification::Error);
}

void PlayerControl::ResetPlayer(float posZ) {
    // Refusing while a reset is under way keeps a rescue and a delayed tutorial reset from moving
    // the boat twice. Control is taken away at once, but the boat itself moves 0.2 s later.
    if (reviving || CurrentState() != GameState::Gameplay) return;
    canMove = false;
    reviving = true;
    if (PlayerListener* ui = Interface()) {
        ui->Fade("FadeToBlack");
        ui->Fade("FadeToGame");
    }
    engine::StartSequence(this, ResetSequence(posZ));
}

engine::Sequence PlayerControl::ResetSequence(float posZ) {
    co_await engine::WaitForSeconds(0.2f);

    if (sinkingParticles) sinkingParticles->Stop();
    crashed = false;
    crashType = CrashType::None;
    // The boat is dropped from a height of 5, so it counts as airborne until it lands.
    inAir = true;
    grounded = false;
    canMove = false;
    direction = 0.0f;
    flipCount = 0;
    preCrashFlipCount = 0;

    if (rb) {
        rb->setVelocity(Vector3::zero());
        rb->setAngularVelocity(Vector3::zero());
        rb->setDrag(0.0f);
        rb->setAngularDrag(2.0f);
        rb->setMaxAngularVelocity(maxAngularVelocity);
        // Only pitch stays free, which flips need; physics cannot turn or roll the boat.
        rb->setConstraints(engine::RigidbodyConstraints::FreezeRotationY |
                           engine::RigidbodyConstraints::FreezeRotationZ);
        rb->setRotation(Quaternion::identity());
        rb->setPosition(Vector3(0.0f, 5.0f, posZ));
    } else {
        transform().SetPositionAndRotation(Vector3(0.0f, 5.0f, posZ), Quaternion::identity());
    }

    if (capsuleCollider) capsuleCollider->setEnabled(true);
    if (currentSkin && currentSkin->colliderHolder) {
        // The hull goes back from the skin's colliders to the single capsule. Centre of mass and
        // inertia are then recomputed, as they depend on the active colliders.
        currentSkin->colliderHolder->SetActive(false);
        if (rb) {
            rb->ResetCenterOfMass();
            rb->ResetInertiaTensor();
        }
    }

    if (TrackLook::current) {
        // Turns collisions with the water back on for each collider of the boat, including
        // inactive ones, so that the dropped boat does not fall through.
        const auto own = gameObject()->GetComponentsInChildren<engine::Collider>(true);
        for (const engine::Ref<engine::Collider>& water : TrackLook::current->waterPieces) {
            if (!water) continue;
            for (engine::Collider* mine : own)
                engine::Physics::IgnoreCollision(water.get(), mine, false);
        }
    }

    if (GameCamera* camera = The::gameCamera.get()) camera->ResetCamPosition();

    if (TutorialListener* tutorial = RunningTutorial()) {
        tutorial->ShowHoldHand();
        if (tutorial->JumpsFailed() > 2) tutorial->ShowTutorialText();
    }

    co_await engine::WaitForSeconds(0.5f);
    // Both flags change together 0.7 s after the request, which leaves time for the drop before
    // control returns and the progress watch resumes.
    reviving = false;
    canMove = true;
}
