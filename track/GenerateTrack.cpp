/*
 * Builds the course ahead of the camera while the run goes on. Start picks the level, applies its
 * look, works out lengths and distances and lays the opening; LateUpdate then adds at most one
 * track piece, one scenery piece and one cloud per frame when their ends come within reach. Each
 * piece is placed at endPoint and moves it on, while pieceCount against levelLength decides when
 * the flat run-in and the finish come. The order in Start matters, because laying pieces reads the
 * level, its length and the bot spacing.
 */
#include "track/GenerateTrack.h"

#include <algorithm>
#include <cmath>

#include "boats/PlayerControl.h"
#include "boats/RacingControl.h"
#include "camera/GameCamera.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatching.h"
#include "track/Background.h"
#include "track/CoinArc.h"
#include "track/CoinItem.h"
#include "track/detail/ViewerZ.h"

using engine::Vector3;

namespace {

// How far ahead of the camera the track, the scenery row and the clouds reach, world units.
constexpr float kTrackAhead = 150.0f;
// A camera at height 10 sees track laid 150 + 30 = 180 units ahead.
constexpr float kTrackAheadPerHeight = 3.0f;  // extra reach per unit of camera height
constexpr float kEnvAhead = 320.0f;
constexpr float kCloudAhead = 500.0f;
// Draws of the random-piece pool before a piece of the same type as the last one is accepted.
constexpr int kPieceDraws = 10;
// Equals the number of pieces LayOpening lays for the tutorial: 3 opening flats and 29 more.
// Change one and the other must follow, or the finish moves off the last tutorial piece.
constexpr int kTutorialLength = 32;
constexpr int kMaxLengthGrowth = 20;  // extra pieces a level gains from the saved level number

// The remainder of a negative number is negative in C++, which would be a bad list index.
// PositiveMod(-1, 4) gives 3.
int PositiveMod(int a, int m) {
    return ((a % m) + m) % m;
}

}  // namespace

engine::Vector3 GenerateTrack::CameraPosition() {
    return scenery_detail::ViewerPosition().value_or(Vector3::zero());
}

void GenerateTrack::Awake() {
    TrackLook::Awake();
    The::generateTrack = this;
    const Vector3 start = trackParent ? trackParent->position() : Vector3::zero();
    endPoint = start;
    // The scenery row starts 1.5 units below the track and advances separately from it.
    envEndPoint = start + Vector3(0, -1.5f, 0);
    The::courseListener.Register(*this);
}

void GenerateTrack::OnDestroy() {
    // Clears the shared entry only while it still points here, so a successor that has registered
    // is kept.
    if (The::generateTrack.get() == this) The::generateTrack = nullptr;
    The::courseListener.Unregister(*this);
}

std::optional<float> GenerateTrack::FinishLineZ() const {
    // An infinite position stands for no finish line yet; FinishLine::Start writes the real z.
    if (std::isinf(finishPosition)) return std::nullopt;
    return finishPosition;
}

void GenerateTrack::AttractCoins(const Vector3& position, float radius) {
    CoinItem::AttractCoins(position, radius);
}

int GenerateTrack::RacerCount() const {
    RacingControl* rc = The::racingControl.get();
    return rc ? rc->racerCount : 0;
}

// The normal levels and one bonus slot form a repeating cycle. With 4 normal levels, starting
// level 14 gives slot 14 mod 5 = 4, the bonus slot, after 14 / 5 = 2 full cycles; of two bonus
// levels it plays index 2 mod 2 = 0. The debug id changes the slot but not the cycle count.
void GenerateTrack::SetCurrentLevel() {
    const int id = useDebugVal ? currentLevelId : Var::startingLevel;
    const int n = static_cast<int>(normalLevels.size());
    const int slot = PositiveMod(id, n + 1);
    currentLevelId = slot;
    const int cycles = std::max(0, Var::startingLevel) / (n + 1);

    currentlevel = nullptr;
    if (slot == n) {
        if (!bonusLevels.empty())
            currentlevel = bonusLevels[static_cast<size_t>(cycles % bonusLevels.size())];
    } else {
        currentlevel = normalLevels[static_cast<size_t>(slot)];
    }
    if (!currentlevel) {
        // A hole in the level lists must not leave the run without a track.
        for (const LevelPtr& l : normalLevels)
            if (l) {
                currentlevel = l;
                break;
            }
        engine::Log::Error("GenerateTrack: no level in slot ", slot, "; playing ",
                           currentlevel ? currentlevel->name : std::string("none"));
    }

    // The pool is a copy, so adding bonus pieces does not grow the level's own list.
    allTrackPieces.clear();
    if (currentlevel) allTrackPieces = currentlevel->levelTrackPieces;
    // Bonus lists add up with each full cycle: after 2 cycles lists 0 and 1 are in the pool, and
    // from 6 on all six are.
    for (int i = 0; i < 6 && cycles >= i + 1; ++i)
        allTrackPieces.insert(allTrackPieces.end(), bonusPieces[i].begin(), bonusPieces[i].end());
    if (allTrackPieces.empty())
        engine::Log::Error("GenerateTrack: the piece pool is empty; only flat water will be laid");
}

LevelLook GenerateTrack::LookOf(const levelData& level) {
    LevelLook look;
    look.skyTop = level.GradientTopColor;
    look.skyBottom = level.GradientBotColor;
    look.water = level.waterColor;
    look.foam = level.foamColor;
    look.shoreFoam = level.shoreFoamColor;
    return look;
}

void GenerateTrack::ApplyLook() {
    if (!currentlevel) return;
    const levelData& l = *currentlevel;
    // Set before the early return below, so it changes with or without a sky object.
    particleGradient = ParticleGradient(l.ParticleColor1, l.ParticleColor2);
    if (Background* sky = The::background.get()) {
        sky->SetLook(LookOf(l));
        return;
    }
    // No sky object in this scene: the main camera's clear colour stands in for it.
    if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = l.GradientBotColor;
    engine::RenderSettings::fogColor = l.GradientBotColor;
    engine::Shader::SetGlobalColor("_WaterColor", l.waterColor);
    engine::Shader::SetGlobalColor("_FoamColor", l.foamColor);
    engine::Shader::SetGlobalColor("_ShoreFoamColor", l.shoreFoamColor);
}

void GenerateTrack::PlaceBot(const Vector3& position) {
    if (RacingControl* rc = The::racingControl.get()) rc->GenerateRacer(position);
}

void GenerateTrack::Start() {
    SetCurrentLevel();
    ApplyLook();

    // The starting level adds one piece per level up to 20, so a level of 30 pieces has 35 at
    // starting level 5 and 50 from level 20 on.
    levelLength = (currentlevel ? currentlevel->length : 0) +
                  std::min(kMaxLengthGrowth, std::max(0, Var::startingLevel));
    if (!Var::tutorialCompleted) levelLength = kTutorialLength;
    Var::levelCompleteDistance = static_cast<double>(Var::tileLength) * levelLength - 10.0;
    const int lastSpawn = The::racingControl ? The::racingControl->lastSpawnFormFinish : 0;
    // The stretch over which GeneratePiece spreads the bots. With 40 pieces, a last spawn of 5 and
    // 2 upgrades it is 33 tiles long.
    enemySpwanDistance =
        Var::tileLength * static_cast<float>(levelLength - lastSpawn - Var::timesUpgradedInLevel);
    Var::levelDistanceStart = 0.0f;

    PlayerControl* player = The::playerControl.get();
    const Vector3 playerPos = player ? player->transform().position() : Vector3::zero();
    if (currentlevel && currentlevel->dock && *currentlevel->dock)
        currentlevel->dock->Instantiate(Vector3(playerPos.x - 1.0f, 0.0f, playerPos.z + 0.5f),
                                        engine::Quaternion::identity(),
                                        trackParent ? trackParent->gameObject() : nullptr);

    LayOpening();

    for (int i = 0; i < 2; ++i)
        GenerateEnv(nullptr);
    // Thirty is a ceiling: once the next cloud lies beyond the camera's reach, the remaining calls
    // do nothing.
    for (int i = 0; i < 30; ++i)
        GenerateCloud();
    // LateUpdate waits for this, so no random piece can be laid before the opening.
    started_ = true;
}

void GenerateTrack::LayOpening() {
    // Must come before the first bot, as GeneratePiece compares this count with the distance laid.
    if (RacingControl* rc = The::racingControl.get()) rc->racersSpawned = 0;
    const float w = Var::trackWidth;
    // The sign alternates the bots left, right, left, a quarter of the track width from the
    // middle. Dividing endPoint by 2.5 packs them closer than the pieces: an end at z 100 puts the
    // bot near z 40.
    for (float e : {1.0f, -1.0f, 1.0f}) {
        GeneratePiece(flatPiece, false);
        PlaceBot(endPoint / 2.5f + Vector3(-0.25f * e * w, 3.0f, engine::Random::Range(-3.0f, -0.5f)));
    }

    if (Var::tutorialCompleted) {
        GeneratePiece(simpleJump, true);
    } else {
        // With a buffer the last tutorial pieces would be replaced by flat ones.
        finishBufferLength = 0;
        tutorialWaves.clear();
        const TutorialPieces& t = tutorial;
        auto flats = [&](int count) {
            for (int i = 0; i < count; ++i)
                GeneratePiece(flatPiece, true);
        };
        // Only the two jumps are remembered as waves, and only if they were really laid.
        auto wave = [&](const TrackPiecePtr& p) {
            if (TrackScript* s = GeneratePiece(p, true)) tutorialWaves.emplace_back(s);
        };
        flats(1);
        GeneratePiece(t.tutorialCoinsL, true);
        GeneratePiece(t.tutorialPieceLeft, true);
        flats(3);
        GeneratePiece(t.tutorialCoinsR, true);
        flats(2);
        GeneratePiece(t.tutorialPieceRight, true);
        flats(4);
        wave(t.tutorialJump);
        flats(4);
        wave(t.tutorialJump2);
        flats(4);
        GeneratePiece(t.tutorialObstacle, true);
        flats(3);
        // This is piece 32, so GeneratePiece swaps the flat for the finish piece.
        flats(1);
    }

    PlaceBot(endPoint / 2.0f + Vector3(0.25f * w, 3.0f, engine::Random::Range(-3.0f, -0.5f)));
    // Pieces passed in directly bypass GetTrackPiece, so the flats wanted after the opening jump
    // are set by hand here.
    buffersNeeded = simpleJump ? simpleJump->data.buffersNeeded : 0;
}

// Lays one piece at endPoint; a null `piece` asks for a random one. The count rises first, so a
// piece that fails to build still uses up its place in the level.
TrackScript* GenerateTrack::GeneratePiece(const TrackPiecePtr& piece, bool canHaveRacer) {
    ++pieceCount;
    TrackPiecePtr chosen = piece;
    // With a length of 40 and a buffer of 3, pieces 38 and 39 are flat, 40 is the finish and
    // everything after it is flat again. The finish test has to come last because piece 40 also
    // meets this condition.
    if (levelLength < finishBufferLength + pieceCount) chosen = flatPiece;
    if (!chosen) chosen = GetTrackPiece();
    if (pieceCount == levelLength) chosen = finishlinePiece;
    if (!chosen || !*chosen) {
        engine::Log::Error("GenerateTrack: no template for piece ", pieceCount, "; nothing laid");
        return nullptr;
    }

    engine::GameObject* copy = chosen->Instantiate(endPoint, engine::Quaternion::identity(),
                                                   trackParent ? trackParent->gameObject() : nullptr);
    TrackScript* script = copy ? copy->GetComponent<TrackScript>() : nullptr;
    if (!script) {
        engine::Log::Error("GenerateTrack: piece \"", chosen->name(), "\" has no TrackScript; dropped");
        if (copy) engine::Object::Destroy(copy);
        return nullptr;
    }
    // Read from the placed copy, so it is the world position where the next piece begins.
    if (script->endPoint) endPoint = script->endPoint->position();

    // Bots are spaced evenly by distance laid: with a stretch of 1000 and 5 racers, a count of 2
    // spawned needs endPoint beyond 400. The check for racers above zero also guards the division.
    const int racers = RacerCount();
    if (canHaveRacer && chosen == flatPiece && racers > 0 && The::racingControl &&
        endPoint.z > enemySpwanDistance / static_cast<float>(racers) *
                         static_cast<float>(The::racingControl->racersSpawned)) {
        const float w = Var::trackWidth;
        const float playerZ = The::playerControl ? The::playerControl->transform().position().z : 0.0f;
        const float r1 = engine::Random::Range(-w / 3.0f, w / 3.0f);
        const float r2 = engine::Random::Range(-3.0f, -0.5f);
        // Placed from the player's position, 147 to 149.5 units ahead, not from the end of the
        // track.
        PlaceBot(Vector3(r1, 3.0f, playerZ + 150.0f + r2));
    }
    return script;
}

// Flats owed to the previous piece come before any draw. A piece with buffersNeeded of 2 makes the
// next two calls return flat water.
TrackPiecePtr GenerateTrack::GetTrackPiece() {
    if (buffersNeeded > 0) {
        --buffersNeeded;
        return flatPiece;
    }
    if (allTrackPieces.empty()) return flatPiece;

    TrackPiecePtr choice;
    // If all ten draws match the last type, the tenth is used anyway, so a pool of a single type
    // repeats instead of looping forever.
    for (int draw = 0; draw < kPieceDraws; ++draw) {
        choice = allTrackPieces[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(allTrackPieces.size())))];
        if (choice && choice->data.Type != lastPieceType) {
            lastPieceType = choice->data.Type;
            break;
        }
    }
    if (!choice) {
        engine::Log::Error("GenerateTrack: the piece pool holds an empty entry; laying flat water");
        return flatPiece;
    }
    buffersNeeded = choice->data.buffersNeeded;
    return choice;
}

TrackPiecePtr GenerateTrack::GetEnvPiece() const {
    return currentlevel ? currentlevel->environment : nullptr;
}

TrackScript* GenerateTrack::GenerateEnv(const TrackPiecePtr& piece) {
    const TrackPiecePtr chosen = piece ? piece : GetEnvPiece();
    if (!chosen || !*chosen) return nullptr;
    engine::GameObject* copy = chosen->Instantiate(trackParent ? trackParent->gameObject() : nullptr);
    if (!copy) return nullptr;
    // The copy must be moved before its end marker is read, or the row would continue from the
    // wrong place.
    copy->transform().setPosition(envEndPoint);
    TrackScript* script = copy->GetComponent<TrackScript>();
    if (script && script->endPoint)
        envEndPoint = script->endPoint->position();
    else
        // Without a marker the row would stall in place and be laid again every frame.
        envEndPoint.z += Var::tileLength;
    // Track pieces share this parent, so those laid since the last scenery piece are batched now
    // as well.
    BatchTrackPieces();
    return script;
}

void GenerateTrack::BatchTrackPieces() {
    if (!trackParent) return;
    // Each piece keeps its own batch, so a passed piece takes its geometry with it.
    for (engine::Transform* child : trackParent->children())
        engine::StaticBatching::Combine(child->gameObject());
}

// Adds one cloud at cloudTrigger if that lies within 500 units of the camera, then moves the
// trigger on by 40 to 69 units. An empty template returns before that, so the next call draws
// again for the same spot.
void GenerateTrack::GenerateCloud() {
    if (!(cloudTrigger < CameraPosition().z + kCloudAhead) || !currentlevel || currentlevel->clouds.empty())
        return;
    const auto& clouds = currentlevel->clouds;
    const engine::TemplatePtr& tmpl =
        clouds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clouds.size())))];
    if (!tmpl || !*tmpl) return;
    const float s = engine::Random::Range(0.8f, 1.2f);
    // One sign picks the side of the track and mirrors the model. With -1, a distance of 25 and a
    // scale of 1.1, the cloud stands at x -25 with an x scale of -1.1.
    const float side = engine::Random::value() > 0.5f ? -1.0f : 1.0f;
    const int a = engine::Random::Range(20, 40);
    const int b = engine::Random::Range(40, 60);
    engine::GameObject* copy =
        tmpl->Instantiate(Vector3(side * static_cast<float>(a), static_cast<float>(b), cloudTrigger),
                          engine::Quaternion::identity(), cloudParent ? cloudParent->gameObject() : nullptr);
    if (copy) copy->transform().setLocalScale({side * s, s, s});
    cloudTrigger += static_cast<float>(engine::Random::Range(40, 70));
}

void GenerateTrack::LateUpdate() {
    if (!started_) return;
    const Vector3 cam = CameraPosition();
    // The null piece lets GeneratePiece choose, which also keeps flat water coming after the
    // finish.
    if (endPoint.z < cam.y * kTrackAheadPerHeight + cam.z + kTrackAhead) GeneratePiece(nullptr, true);
    if (envEndPoint.z < cam.z + kEnvAhead) GenerateEnv(nullptr);
    GenerateCloud();
}

// Returns a local offset with only y set. Between 100 and 2000 units, an object 1050 away gives t
// = 0.5; if the curve answers 0.5 there, an offset of -300 sinks it by 150.
engine::Vector3 GenerateTrack::GetHorizonAppearPosition(const Vector3& globalPos, float offset,
                                                        float nearDistance, float farDistance) const {
    const float t =
        engine::Mathf::InverseLerp(nearDistance, farDistance, std::abs(globalPos.z - CameraPosition().z));
    return {0.0f, engine::Mathf::Lerp(0.0f, offset, objectAppearCurve.Evaluate(t)), 0.0f};
}

const std::vector<ShipSkinEntry>& GenerateTrack::RegularRacers() const {
    // The result is a reference, so the empty list has to outlive the call.
    static const std::vector<ShipSkinEntry> none;
    return currentlevel ? currentlevel->regularRacers : none;
}

// The pointer leads into the current level's data; callers do not own it.
const ShipSkinEntry* GenerateTrack::BossRacer() const {
    return currentlevel && currentlevel->bossRacer.skin ? &currentlevel->bossRacer : nullptr;
}

// The operations that scene bindings call: the coin arc and the animated change of look.

void GenerateTrack::GenerateCoinJump() {
    // Stops an arc still being laid, so two never write coins and the previous shape's name at
    // once.
    engine::StopSequence(coinJump_);
    coinJump_ = CoinArc::Start(this, CoinArc::Content{coinPrefab, coinShapes, &previousCoinShapeName});
}

// Starts a new distance stretch at the player and fades to the look of currentlevel as it stands.
// It selects no level itself, so that has to be done beforehand.
void GenerateTrack::ChangeLevelColors() {
    if (!currentlevel) return;
    Var::SaveData();
    if (GameCamera* cam = The::gameCamera.get()) cam->CreateEffect(cam->levelUpEffect);
    if (PlayerControl* player = The::playerControl.get()) {
        Var::levelDistanceStart = player->transform().position().z;
        Var::levelCompleteDistance = player->distance + static_cast<double>(Var::tileLength) * levelLength;
    }
    if (Background* sky = The::background.get()) sky->TweenToLook(LookOf(*currentlevel));
}
