#pragma once
// The player's boat: a Pawn with a one-finger driver. Holding outside the interface opens the
// throttle, sliding sideways steers (on the water and in the air), holding in the air spins the boat
// backwards into flips, letting go lets it land. It also scores the run: flips, landing boosts, coin
// streaks, the crown, and the crash that ends the run (or the flip-over that saves an unsinkable boat).
//
// The interface, the tutorial, the camera and the track generator sit above the boats. They reach
// this class through The::playerControl; the calls this class makes into them go through `links`,
// which each of them fills when it wakes. An empty link skips its step, so the boat drives, flips
// and crashes with none of them present. The links are static and outlive a scene reload: a link
// should hold a handle (engine::Ref) to its object and do nothing once that reads as none.

#include <functional>
#include <optional>

#include "boats/Pawn.h"
#include "boats/ProgressWatch.h"
#include "camera/CameraTarget.h"
#include "core/GameOverType.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"

class CoinItem;

class PlayerControl : public Pawn, public CameraTarget {
  public:
    enum class RollDirection : int { None = 0, Left = 1, Right = 2 };
    // The interface's follow messages this boat shows.
    enum class FollowMessage : int { FlipCount = 0, Landing = 1, LandingPerfect = 2 };

    // A coin on the track as the magnet needs to see it.
    struct CoinView {
        engine::Vector3 position;
        bool flyingToPlayer = false;
    };

    struct Links {
        // --- Interface controller ---
        std::function<void(float distance)> addDistance;
        std::function<void(FollowMessage message, int value)> showFollowPopup;
        std::function<void()> refresh;
        std::function<void(double value)> createCoinAddEffect;
        // Moves the run to GameOver at once and shows the game-over screen after `delay` seconds.
        std::function<void(GameOverType type, float delay)> gameOver;
        // Fires a trigger of the screen fader ("FadeToBlack", "FadeToGame").
        std::function<void(const char* trigger)> fade;
        // The shop, the options screen or the challenge-complete popup is open.
        std::function<bool()> blockingScreenOpen;
        // The debug console is open.
        std::function<bool()> consoleEnabled;
        // The debug switch that makes every landing perfect.
        std::function<bool()> alwaysPerfect;
        // --- Tutorial (only consulted while Var::tutorialCompleted is false) ---
        std::function<void()> showHoldHand;
        std::function<void(bool instant)> hideHoldHand;
        std::function<void()> showTutorialText;
        std::function<void()> enableJumpTutorial;
        std::function<int()> jumpsFailed;
        std::function<void()> countFailedJump;
        // Raises the cleared-jump count and returns the new count.
        std::function<int()> countClearedJump;
        // Track z at which a crashed practice boat restarts.
        std::function<float()> getResetPoint;
        // --- Camera ---
        std::function<void()> resetCamPosition;
        std::function<void(int level)> boostParticles;
        // --- Track ---
        // World z of the finish line once it exists (the generator's finishPosition).
        std::function<std::optional<float>()> finishPosition;
        // World z of the finish line object, when there is one.
        std::function<std::optional<float>()> finishLineZ;
        // A coin's place and flight, none once it is gone; and starting its flight to the boat.
        std::function<std::optional<CoinView>(CoinItem& coin)> coinView;
        std::function<void(CoinItem& coin)> distanceCollect;
    };
    static inline Links links;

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
