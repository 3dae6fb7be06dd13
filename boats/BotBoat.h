#pragma once
// An opponent boat: a Pawn steered by a small program instead of a finger. It wears a model from the
// level's racer list, takes a top speed from the level number, weaves across the track on a timer,
// sometimes flips in the air, shows a floating place label ("2nd") and removes itself once it has
// fallen far behind the player. RacingControl creates bots; the last one of a race is the boss.

#include <deque>

#include "boats/Pawn.h"

namespace engine {
class TextMesh;
class Transform;
}

class BotBoat : public Pawn {
  public:
    BotBoat();

    // The floating place label and its two outlines (editor-set; any may be missing).
    engine::Ref<engine::TextMesh> positionText;
    engine::Ref<engine::TextMesh> positionTextOutline;
    engine::Ref<engine::TextMesh> positionTextOutline2;
    bool isBoss = false;

    // Set once the first bot of the app's life has been moving for 3 s; never cleared again.
    static inline bool started = false;
    // Indices into the level's regular racers worn by the last four ordinary bots; -1 = empty slot.
    static inline std::deque<int> usedSkins{-1, -1, -1, -1};
    // Level number the bots' top speed grows with; 0 until the first bot of a scene starts.
    static inline int difficultyLevel = 0;

    // Fresh memory for a new scene: four empty slots, difficulty 0. The racer spawner runs both
    // whenever a race scene is created.
    static void ResetUsedSkins();
    static void ResetDifficulty();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void StartMoving() override;
    void Crash(CrashType targetType, bool modifyCrashType) override;
    void Jump() override;
    void Landing() override;
    void EnableCrown() override;
    void DisableCrown() override;

    // Timed steps, invoked by name.
    void ChangeDir();  // straighten, or swerve and then steer back towards the centre
    void SetStarted();
    void CanChange();
    // Chooses the bot's model from the level and wears it.
    void GenerateSkin();

    // Read-only views of the private steering state, for diagnostics and tests.
    float flipChanceNow() const { return flipChance; }
    bool isFlipping() const { return flipping; }
    bool canChangeDirNow() const { return canChangeDir; }

  private:
    // The fixed step's parts, in the order FixedUpdate runs them.
    void TrackEndStep();
    void DetailStep(const engine::Transform* cam);
    void AirDampingStep(float dt);
    void SteeringStep();
    void AttitudeStep(float dt);
    void CheapModeStep(const engine::Transform* cam);
    void TurnModel();  // the model's turn with the sideways motion
    void TweenDirection(float to);
    void SetLabelVisible(bool visible);
    void UpdateLabel();

    float flipChance = 0.2f;  // chance 0..1 that a jump turns into a flip; below 0 never
    bool flipping = false;
    float jumpPitch = 0.0f;  // degrees, drawn in [-15, 15] at each jump
    bool completingFlip = false;
    bool canChangeDir = true;
};
