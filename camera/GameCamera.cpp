#include "camera/GameCamera.h"

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
// The layout the camera was framed for: a 9:16 portrait phone.
constexpr float kDesignAspect = 0.5625f;
constexpr float kBoostHideSeconds = 1.0f;
// Culling box half-size in world units: past any draw distance the bent world can reach.
constexpr float kCullExtent = 99999.0f;
// World units behind the camera's view plane still let through. The bend only lowers what is
// drawn, which for a camera looking down moves it ahead by at most curvature * dz^2 * sin(pitch):
// at a small planet's curvature (0.001) that reaches this margin only some 160 units behind,
// far below the top of the view; everything nearer behind stays out of sight.
constexpr float kCullBehind = 10.0f;

Quaternion FramingRotation() {
    return Quaternion::Euler(22.0f, -6.0f, -2.0f);
}
}  // namespace

Vector3 GameCamera::AspectOffset(float aspect) {
    return {0.0f, (kDesignAspect - aspect) * 1.75f, (aspect - kDesignAspect) * 3.5f};
}

engine::Matrix4x4 GameCamera::HugeCullingMatrix(const engine::Matrix4x4& worldToCamera) {
    // Ahead and to every side the box reaches past anything the bent world can bring into view;
    // it starts a little behind the camera's view plane, as what lies wholly behind that never
    // shows (about an eighth of a race's triangles).
    // The box and its step back never change: made once, not every frame.
    static const engine::Matrix4x4 boxBehind =
        engine::Matrix4x4::Ortho(-kCullExtent, kCullExtent, -kCullExtent, kCullExtent, 0.001f,
                                 kCullExtent + kCullBehind) *
        engine::Matrix4x4::Translate(Vector3(0.0f, 0.0f, -kCullBehind));
    return boxBehind * worldToCamera;
}

void GameCamera::Awake() {
    The::gameCamera = this;
    int w = engine::Screen::width(), h = engine::Screen::height();
    if (w > 0 && h > 0) {
        transform().Translate(AspectOffset(static_cast<float>(w) / static_cast<float>(h)), false);
    } else {
        engine::Log::Warning("GameCamera: screen size ", w, "x", h, " unknown, framing left as built");
    }
    EnableBoostEffect(0);
    cam = GetComponent<engine::Camera>();
    if (cam) {
        defaultFov = cam->fieldOfView;
    } else {
        engine::Log::Warning("GameCamera on ", name(), ": no Camera component; view effects are off");
    }
}

void GameCamera::Start() {
    position = transform().position();
    rotation = transform().rotation();
    FindTarget();
}

void GameCamera::SetTarget(CameraTarget* t) {
    auto* c = dynamic_cast<engine::Component*>(t);
    if (t && !c) {
        engine::Log::Warning("GameCamera: a follow target that is not a component is ignored");
        t = nullptr;
    }
    targetRef_ = c;
    targetView_ = t;
}

CameraTarget* GameCamera::GetTarget() const {
    return targetRef_.alive() ? targetView_ : nullptr;
}

CameraTarget* GameCamera::FindTarget() {
    if (CameraTarget* t = GetTarget()) return t;
    SetTarget(engine::Engine::Get().FindObjectOfType<CameraTarget>());
    return GetTarget();
}

void GameCamera::FixedUpdate() {
    FollowStep(engine::Time::fixedDeltaTime());
}

void GameCamera::GameOverState() {
    targetDistance = 10.0f;
    targetRotation = FramingRotation();
    GameLogic* logic = The::gameLogic.get();
    if (!logic) return;
    switch (logic->gameOverType) {
        case GameOverType::Crash:
            offsetTarget = {0.7f, 2.0f, 0.0f};
            targetSpeed = 4.0f;  // lag behind the wreck
            break;
        case GameOverType::LoseRace:
            offsetTarget = {0.7f, 2.0f, 0.0f};
            break;
        case GameOverType::WinRace:
            offsetTarget = Vector3::zero();
            targetDistance = 6.0f;  // closer on the winner
            break;
        case GameOverType::None:
            break;
    }
}

void GameCamera::FollowStep(float dt) {
    CameraTarget* boat = FindTarget();
    if (!boat) return;  // nothing to frame: hold the last view

    target = boat->CameraFollowPoint();
    target.y = std::max(target.y, 0.0f);
    targetSpeed = 18.0f;

    if (GameLogic* logic = The::gameLogic.get()) {
        switch (logic->gameState) {
            case GameState::MainMenu:
                targetRotation = FramingRotation();
                offsetTarget = {0.1f, 0.6f, 0.0f};
                targetDistance = 10.0f;
                break;
            case GameState::Gameplay:
                targetRotation = FramingRotation();
                offsetTarget = {0.8f, 2.0f, 0.0f};
                targetDistance = 10.0f;
                // A boat thrown backwards leaves the view forward; the tutorial's practice restarts
                // need the camera to go back with the boat, so only after it.
                if (Var::tutorialCompleted) {
                    maxBackPoint = std::max(maxBackPoint, transform().position().z - 12.0f);
                    target.z = std::max(target.z, maxBackPoint);
                }
                break;
            case GameState::GameOver:
            case GameState::GameOverCoinsCollected:
                GameOverState();
                break;
        }
    }

    rotation = Quaternion::Lerp(rotation, targetRotation, dt * 5.0f);
    offset = Vector3::Lerp(offset, offsetTarget, dt * 5.0f);
    targetPosition = Vector3::Lerp(targetPosition, target + offset, targetSpeed * dt);
    distance = engine::Mathf::Lerp(distance, targetDistance, dt * 3.0f);
    position = targetPosition + rotation * Vector3(0.0f, 0.0f, -distance);
    transform().SetPositionAndRotation(position, rotation);
}

void GameCamera::ResetCamPosition() {
    CameraTarget* boat = FindTarget();
    if (!boat) return;
    target = boat->CameraFollowPoint();
    targetPosition = target + offset;
}

void GameCamera::EnableBoostEffect(int level) {
    engine::Ref<engine::GameObject>* overlays[] = {&boostEffect1, &boostEffect2, &boostEffect3};
    for (auto* o : overlays)
        if (*o) (*o)->SetActive(false);
    if (level >= 1 && level <= 3 && *overlays[level - 1]) (*overlays[level - 1])->SetActive(true);
}

void GameCamera::BoostParticles(int level) {
    EnableBoostEffect(level);
    float widen = level == 3 ? 20.0f : level == 2 ? 10.0f : level == 1 ? 5.0f : 0.0f;
    if (widen > 0.0f) SpeedUpEffect(widen);
    // Each landing hides the overlays a second after itself, even if a later one showed another.
    engine::StartSequence(this, HideBoostLater());
}

engine::Sequence GameCamera::HideBoostLater() {
    co_await engine::WaitForSeconds(kBoostHideSeconds);
    EnableBoostEffect(0);
}

void GameCamera::SpeedUpEffect(float amount) {
    engine::StopSequence(fovSequence_);
    if (!cam) return;
    fovSequence_ = engine::StartSequence(this, FieldOfViewSequence(amount));
}

engine::Sequence GameCamera::FieldOfViewSequence(float amount) {
    const engine::AnimationCurve settle = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float start = cam->fieldOfView;
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime();
        if (cam) cam->fieldOfView = engine::Mathf::Lerp(start, start + amount, speedUpCurve.Evaluate(t));
        co_await engine::NextFrame();
    }
    start = cam ? cam->fieldOfView : defaultFov;
    t = 0.0f;
    do {
        t += engine::Time::deltaTime();
        if (cam) cam->fieldOfView = engine::Mathf::Lerp(start, defaultFov, settle.Evaluate(t));
        co_await engine::NextFrame();
    } while (t < 1.0f);
}

void GameCamera::CreateEffect(const engine::TemplatePtr& effect) {
    if (!effect || !*effect) {
        engine::Log::Warning("GameCamera: celebration effect template missing, nothing shown");
        return;
    }
    engine::GameObject* go = effect->Instantiate(gameObject());
    if (!go) return;
    go->SetActive(true);
    if (Sound* sound = The::sound.get()) Audio::PlayClip(sound->confettiBurst, 1.0f);
}

void GameCamera::FinishlineEffects() {
    CreateEffect(finishlineEffect);
}
void GameCamera::ChallengeCompleteEffects() {
    CreateEffect(challengeCompleteEffect);
}
void GameCamera::LevelUpEffects() {
    CreateEffect(levelUpEffect);
}

void GameCamera::OnPreCull() {
    if (cam) cam->setCullingMatrix(HugeCullingMatrix(cam->worldToCameraMatrix()));
}
