#pragma once
// The scene's main camera controller (The::gameCamera). Follows the player's boat from behind and
// above with smoothed look-at point, offset, rotation and distance, framed by the run's state; widens
// the view for a moment on landing boosts and shows a boost overlay; spawns celebration effects in
// front of itself; and culls against a huge box so that nothing along the bent world is dropped.

#include <memory>

#include "camera/CameraTarget.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/sequence/Sequence.h"

class GameCamera : public engine::Component {
  public:
    // --- Set by the scene builder ---
    // Celebration effects (templates whose root carries a GameEffect).
    engine::TemplatePtr levelUpEffect, challengeCompleteEffect, finishlineEffect;
    // Shape of the view's widening over its first second: 0..1 time to 0..1 of the amount.
    engine::AnimationCurve speedUpCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Overlays for boost levels 1, 2 and 3; any may be missing.
    engine::Ref<engine::GameObject> boostEffect1, boostEffect2, boostEffect3;

    // --- Run time ---
    engine::Ref<engine::Camera> cam;  // a handle: the view effects stop if the camera goes
    float defaultFov = 60.0f;         // degrees, the camera's view when it woke
    float maxBackPoint = -50.0f;      // world z; the follow point never drops behind it after the tutorial
    engine::Vector3 position;
    engine::Vector3 targetPosition;  // smoothed look-at point
    engine::Vector3 target;          // raw follow point
    engine::Vector3 offset;          // smoothed offset of the look-at point from the boat
    engine::Vector3 offsetTarget;
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Quaternion targetRotation = engine::Quaternion::identity();
    float distance = 10.0f;        // world units back from the look-at point
    float targetDistance = 10.0f;  // world units
    float targetSpeed = 18.0f;     // per second, follow rate of the look-at point

    // Amount the camera is moved along its own axes for a screen of aspect width/height; zero at 9:16.
    static engine::Vector3 AspectOffset(float aspect);
    // The culling matrix that lets through anything within about 100000 units ahead and to the
    // sides, and nothing that lies wholly more than a few units behind the camera's view plane.
    static engine::Matrix4x4 HugeCullingMatrix(const engine::Matrix4x4& worldToCamera);

    // The boat followed: the first CameraTarget in the scene unless set. Null once it is gone.
    void SetTarget(CameraTarget* t);
    CameraTarget* GetTarget() const;

    // Boost overlay `level` (1..3) for a second and a view widening of 5, 10 or 20 degrees.
    void BoostParticles(int level);
    // Stops a running widening and starts a new one by `amount` degrees from the current view.
    void SpeedUpEffect(float amount);
    // Hides every overlay, then shows the one for `level` (1..3; any other level shows none).
    void EnableBoostEffect(int level);
    // Snaps the follow onto the boat (after the boat was put back on the track).
    void ResetCamPosition();
    // A copy of `effect` under the camera, active, with the confetti sound.
    void CreateEffect(const engine::TemplatePtr& effect);
    void FinishlineEffects();
    void ChallengeCompleteEffects();
    void LevelUpEffects();
    void GameOverState();

    // One step of the follow with step time `dt`; FixedUpdate runs it with the fixed step.
    void FollowStep(float dt);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnPreCull() override;

    bool speedUpRunning() const { return fovSequence_.running(); }

  private:
    engine::Sequence FieldOfViewSequence(float amount);
    engine::Sequence HideBoostLater();
    CameraTarget* FindTarget();

    engine::Ref<engine::Component> targetRef_;
    CameraTarget* targetView_ = nullptr;
    engine::SequenceHandle fovSequence_;
};
