#pragma once
// The player's boat: a Pawn with a one-finger driver. Holding outside the interface opens the
// throttle, sliding sideways steers (on the water and in the air), holding in the air spins the boat
// backwards into flips, letting go lets it land. It also scores the run: flips, landing boosts, coin
// streaks, the crown, and the crash that ends the run (or the flip-over that saves an unsinkable boat).
//
// The interface, the tutorial and the track sit above the boats. They reach this class through
// The::playerControl; the boat reaches them through the listeners they register in The
// (playerListener, tutorialListener, courseListener). A missing listener skips its step, so the boat
// drives, flips and crashes with none of them present. The camera sits below and is called directly;
// the end of a run is GameLogic::EndRun's.

#include "boats/Pawn.h"
#include "boats/PlayerListener.h"
#include "boats/ProgressWatch.h"
#include "camera/CameraTarget.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"

class PlayerControl : public Pawn, public CameraTarget {
  public:
    enum class RollDirection : int { None = 0, Left = 1, Right = 2 };
    // The interface's follow messages this boat shows.
    using FollowMessage = ::FollowMessage;

    // Wind while airborne; its source is switched on and off here.
    engine::Ref<GameSound> midAirSource;
    float midAirVolume = 0.0f;
    int totalFlipCount = 0;       // flips this run
    int perfectCount = 0;         // perfect landings in a row this run
    bool completingFlip = false;  // the bow has risen above the horizon and not yet come down
    bool touching = false;        // a hold is in progress; oldTouchPos is valid
    engine::Vector2 oldTouchPos;  // pixels, previous step of the hold
    engine::Vector2 touchPos;     // pixels, this step
    engine::Vector2 touchDelta;   // pixels x aspect x step time
    bool autoAlignDirection = false;
    static inline float playerStartingSpeed = 3.0f;  // idle speed value of the player
    static inline float boostMultiplier = 5.0f;      // from the flip-boost upgrade, set by StartMoving
    engine::TweenId boostID = kNoBoostCall;          // pending end-of-boost call
    float stuckTimer = 0.0f;                         // seconds held without moving forward
    ProgressWatch progressWatch;                     // how long since the boat last got further
    engine::Ref<GameSound> engineGameSound;
    float engineVolume = 0.0f;     // 0 .. about 1.5
    float enginePitch = 0.0f;      // 0 .. about 1
    float coinStreakTimer = 0.0f;  // seconds before the current coin streak closes
    double coinStreak = 0;         // coins gathered in the current streak
    bool flippingOver = false;
    float maxAngularVelocity = 7.0f;  // radians per second

    static constexpr engine::TweenId kNoBoostCall = static_cast<engine::TweenId>(-1);
    // World units past a spot that held the boat twice where the no-progress rescue drops it.
    static constexpr float kBeyondStuckSpot = 15.0f;
    static constexpr float kDropStep = 3.0f;  // world units a rescue's drop moves off an obstacle

    PlayerControl();

    engine::Vector3 CameraFollowPoint() const override { return transform().position(); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void StartMoving() override;
    void Crash(CrashType targetType, bool modifyCrashType) override;
    void Jump() override;
    void Landing() override;
    void EnableCrown() override;
    void DisableCrown() override;
    void ResetPlayer(float posZ) override;

    // The player is giving input now (and may: not crashed, no console or blocking screen, pointer
    // not over the interface).
    bool ActionInput() const;
    void PlayEngineSound();
    void StopEngineSound();
    void AddCoins(double amount);
    engine::Sequence FlippingOverSequence();

  private:
    void GameplayStep(float dt);
    void ProgressRescueStep(float dt);
    // Puts a stuck boat back behind where it is, or past a spot that held it before.
    void RescueStuckBoat(ProgressWatch::Rescue rescue);
    // `z`, or the nearest place from it in steps of `step` where no obstacle stands under the hull.
    float ClearDropZ(float z, float step) const;
    void FlipCountStep();
    void WindStep();
    void RunOutStep(float dt);
    void CoinMagnetStep();
    bool IsPerfectLanding() const;
    void CancelBoostCall();
    void MakeTintedEffect(const engine::TemplatePtr& prefab, const engine::Vector3& pos);
    engine::Sequence ResetSequence(float posZ);
    engine::Sequence ClearTouchNextFrame();
    float ForwardSpeedZ() const;
};
