#pragma once
// The boat every racer shares: keeps the hull on the water, decides when it is airborne, drives it
// with a force that grows with its speed value, lets the graphics bob, bank and turn, runs the bow
// and stern spray, reacts to what it touches and wrecks or sinks it. Who drives is a subclass
// (PlayerControl, BotBoat): it sets `accelerating` and `direction`, the base turns them into motion
// once per fixed step.
//
// Overrides of the virtual operations run the base operation too (the player's ResetPlayer aside);
// the player's FixedUpdate runs the whole base step first and then adds its input.

#include <cstdint>
#include <vector>

#include "core/PawnBase.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Animator;
class BlobShadow;
class CapsuleCollider;
class Collider;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
struct Collision;
}  // namespace engine
namespace pawn_detail {
struct HullSize;
}
class FrontWaveEffect;
class GameSound;
class ShipSkin;
class TrackPieceBase;

class Pawn : public PawnBase {
  public:
    using CrashType = PawnBase::CrashType;
    using SpecificCrashType = PawnBase::SpecificCrashType;

    // Far bots run a simplified simulation: no probes, no effects, they slide along the surface.
    bool cheapMode = false;
    int racePosition = 0;  // 1 = leading
    // Idle speed value given to every boat by StartMoving. Each bot overwrites it when it starts,
    // so the last bot started decides it for all.
    static inline float baseNormalSpeed = 6.0f;
    float baseFastSpeed = 7.0f;                   // throttle speed value before the speed upgrade
    static inline float acceleration = 1176.0f;   // speed value units per second towards the target
    static inline int maxAngle = 60;              // degrees either side of straight down the track
    static inline float drag = 1.52f;             // velocity damping per second, with the drive force
    static inline float speedMultiplier = 6.0f;   // drive force per unit of speed value
    static inline float distanceBoostMax = 2.5f;  // extra drive factor over a whole level's length
    float boostCancelDistance = 0.0f;             // track z the distance boost is measured from
    float normalSpeed = 0.0f;                     // target speed value off the throttle
    float fastSpeed = 0.0f;                       // target speed value on the throttle
    float speed = 0.0f;                           // current speed value
    float perfectBoost = 0.0f;                    // extra drive after an upright landing with flips
    float direction = 0.0f;                       // heading, degrees about y; 0 = down the track
    bool accelerating = false;
    bool inAir = false;
    bool grounded = false;      // touched down since the last take-off
    double distance = 0;        // the player's distance counter, tens of world units
    int flipCount = 0;          // flips completed in this jump
    int preCrashFlipCount = 0;  // the last non-zero flipCount before it was reset
    bool reviving = false;
    engine::Rigidbody* rb = nullptr;
    engine::CapsuleCollider* capsuleCollider = nullptr;  // the hull; its radius and height size the boat
    engine::Transform* front = nullptr;                  // bow marker (water probe)
    engine::Transform* back = nullptr;                   // stern marker (water probe)
    engine::Transform* infoPoint = nullptr;              // where interface labels attach
    float infoPointHeight = 1.6f;                        // world units above the boat
    engine::Transform* pivot = nullptr;                  // follows the graphics' rotation
    engine::Transform* contents = nullptr;               // every visual; hidden in cheap mode
    engine::Transform* graphicsHolder = nullptr;         // parent of the model copy
    engine::Transform* localParticleSpace = nullptr;
    engine::Ref<engine::BlobShadow> shadow;
    engine::Ref<engine::ParticleSystem> sinkingParticles;
    engine::Ref<engine::ParticleSystem> backWaveParticles;
    float particleAmount = 1.0f;  // scales both wave effects' emission, >= 0
    engine::Ref<engine::ParticleSystem> perfectParticles;
    engine::TemplatePtr frontWaveParticlesPrefab;  // root carries a FrontWaveEffect
    engine::TemplatePtr smallSplashPrefab;         // roots carry a GameEffect
    engine::TemplatePtr perfectSplashPrefab;
    engine::TemplatePtr bigSplashPrefab;
    engine::TemplatePtr unsinkParticlesPrefab;
    engine::Ref<engine::Animator> crown;  // triggers "Enable" and "Disable"
    engine::Ref<ShipSkin> currentSkin;
    engine::Ref<GameSound> waterSource;
    bool canStartRot = true;
    bool canMove = true;
    float yOffset = 0.0f;
    bool canBob = true;
    engine::Vector3 bob;
    engine::Vector3 bobSpeed;
    engine::Ref<FrontWaveEffect> frontWaveParticles;
    bool frontGrounded = false;
    bool backGrounded = false;
    float roll = 0.0f;  // degrees
    float yaw = 0.0f;   // degrees
    bool canFlip = false;
    CrashType crashType = CrashType::None;
    bool crashed = false;
    float Xdamp = 0.0f;          // sideways damping per second (bots)
    float maxJumpSpeed = 16.0f;  // cap on upward speed while airborne, units per second
    bool rampJump = false;
    float groundHeight = 0.0f;

    // Hooks and the operations the drivers extend, in this order.
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void StartMoving() override;
    virtual void Crash(CrashType targetType, bool modifyCrashType);
    virtual void Jump();
    virtual void Landing();
    virtual void EnableCrown();
    virtual void DisableCrown();
    virtual void ResetPlayer(float dist);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

    // perfectBoost + speed * (speedMultiplier + distance boost).
    float GetForceSpeed() const;
    void ResetFlipCount();
    // The track piece `obj` belongs to, or none.
    static TrackPieceBase* GetTrackPiece(engine::GameObject* obj);
    // Wears a copy of `newSkin`'s model; none is refused with a log line.
    void SetSkin(ShipSkin* newSkin);
    void SetPosition(int newPos) override;
    void EnableCheapMode();
    void DisableCheapMode();

    // Wrecks the boat when its deck is against something: sinks it on water, else a generic crash.
    void DetectCeiling();
    // Bump sound and, for the player, a haptic; minPower is not used.
    void PlayOtherImpactSound(float minPower, float maxPower, float magnitude);

    // The player's boat, as opposed to a bot.
    bool IsPlayer() const { return isPlayer_; }

  protected:
    // Set by PlayerControl's constructor; the base otherwise treats a boat as a bot.
    bool isPlayer_ = false;

  private:
    // The fixed step's parts, in the order FixedUpdate runs them.
    void SurfaceStep(float dt);
    engine::Vector3 GroundProbeStep(const pawn_detail::HullSize& hull);
    void TakeOffStep(const engine::Vector3& pos, const pawn_detail::HullSize& hull, float dt);
    void WaterSoundStep();
    void HullProbeStep();
    void UpdateSternWave();
    void UpdateBowSpray();
    void TurnAndBankStep(const pawn_detail::HullSize& hull, float dt);
    void BobStep(float dt);
    void AttachmentStep();
    void SpeedStep(float dt);
    void DriveStep(float dt);
    // Keeps the hull out of the water's contacts (a far bot, held at the surface by DriveStep), or
    // lets it back in; true when it is now kept out.
    bool HoldOffWater(bool off);
    void ApplyParticleColor(engine::GameObject* obj) const;
    void MakeSplash(const engine::TemplatePtr& prefab, const engine::Vector3& pos,
                    const engine::Vector3& lookDir, bool parentToBoat);
    // Colliders of the boat and of its children (crash colliders included), for water pass-through.
    std::vector<engine::Collider*> OwnColliders() const;
    // The drive's turn for the heading it was last made for: a bot holds one heading for seconds,
    // and the turn's sines would otherwise be taken again every step.
    // Compared bit for bit, so -0 and +0 (and any NaN) each get their own turn, as Euler gives them.
    bool driveTurnMade_ = false;
    uint32_t driveHeadingBits_ = 0;
    engine::Quaternion driveTurn_;
};
