#pragma once
// The track generator: picks this run's level from the saved level number, sets the level's look,
// lays the opening stretch (or the tutorial course) and the first bots, then after every frame's
// updates extends the track, the scenery row and the clouds ahead of the camera. It decides where
// the finish line stands and keeps the pieces before it flat, and spreads the bots over the level.
// The generator keeps no list of live pieces: pieces remove themselves once passed.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "boats/BotCourse.h"
#include "boats/CourseListener.h"
#include "boats/TrackContact.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Vector3.h"
#include "engine/sequence/Sequence.h"
#include "track/CoinSpawner.h"
#include "track/TrackScript.h"
#include "track/levelData.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine
struct LevelLook;

class GenerateTrack : public TrackLook, public BotCourse, public CourseListener {
  public:
    // The fixed course of the first run (the tutorial owns these templates in the finished game;
    // until it exists the generator holds them).
    struct TutorialPieces {
        TrackPiecePtr tutorialCoinsL, tutorialPieceLeft, tutorialCoinsR, tutorialPieceRight;
        TrackPiecePtr tutorialJump, tutorialJump2, tutorialObstacle;
    };

    // --- Editor-set ---
    std::vector<LevelPtr> normalLevels;  // the level cycle
    std::vector<LevelPtr> bonusLevels;   // the extra slot at the end of each cycle
    int finishBufferLength = 8;          // forced flat pieces before the finish, >= 0
    TrackPiecePtr flatPiece;
    TrackPiecePtr finishlinePiece;
    TrackPiecePtr simpleJump;  // the first jump of every regular run
    // Extra random pieces unlocked by completed level cycles (index 0 = bonusPieces1).
    std::vector<TrackPiecePtr> bonusPieces[6];
    // explosionPrefab (inherited from TrackLook): a wreck's explosion.
    engine::TemplatePtr smokeEffectPrefab;
    engine::TemplatePtr coinPrefab;                    // root carries a CoinItem
    std::vector<CoinSpawner::TemplatePtr> coinShapes;  // coin shapes of coin arcs, >= 2 distinct names
    engine::Transform* trackParent = nullptr;          // parent of laid pieces; where the track begins
    engine::Transform* cloudParent = nullptr;          // parent of clouds; scene root when empty
    bool useDebugVal = false;                          // play currentLevelId instead of the saved level
    int currentLevelId = 0;
    engine::AnimationCurve objectAppearCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::TemplatePtr smallRampPrefab, bigRampPrefab;  // roots carry a JumpRamp
    std::shared_ptr<engine::Material> crashedBoatMaterial;
    TutorialPieces tutorial;

    // --- Run time ---
    std::vector<TrackPiecePtr> allTrackPieces;  // random-piece pool; duplicates weigh more
    float finishPosition = std::numeric_limits<float>::infinity();  // world z of the finish line
    // particleGradient (inherited from TrackLook): the level's particle colours.
    // waterPieces (inherited from TrackLook): water colliders of live water pieces.
    int pieceCount = 0;
    engine::Vector3 endPoint;     // where the next track piece starts
    engine::Vector3 envEndPoint;  // where the next environment piece starts
    int buffersNeeded = 0;        // flat pieces still owed after the last random piece
    LevelPtr currentlevel;
    float enemySpwanDistance = 0.0f;  // track length over which bots are spread, world units
    int levelLength = 75;             // number of the piece that carries the finish line
    float cloudTrigger = 0.0f;        // world z of the next cloud
    TrackScript::pieceType lastPieceType = TrackScript::pieceType::Jump;
    std::string previousCoinShapeName;
    // Tutorial waves in the order they come (the tutorial screen reads them).
    std::vector<engine::Ref<TrackScript>> tutorialWaves;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void SetCurrentLevel();
    // `piece` null: choose one. Returns the laid copy, null when nothing could be laid.
    TrackScript* GeneratePiece(const TrackPiecePtr& piece, bool canHaveRacer);
    TrackPiecePtr GetTrackPiece();
    // `piece` null: the level's environment.
    TrackScript* GenerateEnv(const TrackPiecePtr& piece);
    TrackPiecePtr GetEnvPiece() const;
    void BatchTrackPieces();
    void GenerateCloud();
    engine::Vector3 GetHorizonAppearPosition(const engine::Vector3& globalPos, float offset,
                                             float nearDistance, float farDistance) const;
    void GenerateCoinJump();
    // Animated change to the current level's look.
    void ChangeLevelColors();

    // BotCourse.
    float TrackEndZ() const override { return endPoint.z; }
    float FinishZ() const override { return finishPosition; }
    const std::vector<ShipSkinEntry>& RegularRacers() const override;
    const ShipSkinEntry* BossRacer() const override;

    // CourseListener (The::courseListener), for the player's boat.
    std::optional<float> FinishLineZ() const override;
    void AttractCoins(const engine::Vector3& position, float radius) override;

    // The camera the track is measured against: its world position, or the origin without one.
    static engine::Vector3 CameraPosition();

  private:
    void ApplyLook();
    static LevelLook LookOf(const levelData& level);
    void LayOpening();
    void PlaceBot(const engine::Vector3& position);
    int RacerCount() const;

    engine::SequenceHandle coinJump_;
    bool started_ = false;
};
