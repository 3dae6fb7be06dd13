/*
 * Lets track tests build a generator whose pieces have no content, so that a laid piece is told by
 * its name alone, and adds a kinematic boat and a wave piece for tests of single pieces. SetUp
 * first resets the shared Var state and makes the templates; MakeGenerator then hands those
 * templates to a new generator. A test that wants other templates must therefore change the
 * members before it calls MakeGenerator. The levels and bonus pieces are filled in there too,
 * before the first step starts the generator.
 */
#pragma once
// A generator with tiny piece templates (empty pieces one tile long, named after their role), five
// normal and two bonus levels, and helpers to read what was laid.

#include <memory>
#include <string>
#include <vector>

#include "boats/PlayerControl.h"
#include "boats/RacingControl.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/EngineFixture.h"
#include "track/GenerateTrack.h"

namespace track_test {

// The null argument stands where WavePiece passes its callback for adding water, so nothing of
// that kind is built here.
inline TrackPiecePtr Piece(const std::string& name, TrackScript::pieceType type, int buffers = 0) {
    TrackScriptData d;
    d.Type = type;
    d.buffersNeeded = buffers;
    return MakeTrackPiece(name, d, nullptr);
}

// The pool is taken by value, so levels made from one vector each keep their own list of the same
// templates.
inline LevelPtr Level(const std::string& name, std::vector<TrackPiecePtr> pool, int length = 40) {
    auto l = std::make_shared<levelData>();
    l->name = name;
    l->levelTrackPieces = std::move(pool);
    l->length = length;
    return l;
}

class GenerateTrackTest : public testing_support::EngineTest {
  protected:
    using PT = TrackScript::pieceType;

    void SetUp() override {
        EngineTest::SetUp();
        testing_support::ClearListeners();
        // Var outlives a test, so each one begins again from a finished tutorial, level 0 and no
        // upgrades.
        Var::tutorialCompleted = true;
        Var::startingLevel = 0;
        Var::timesUpgradedInLevel = 0;
        flat = Piece("Flat", PT::Jump);
        finish = Piece("WaterPiece_Finishline", PT::Finishline);
        // The two jumps ask for 2 buffers and the obstacle for 1, while the flat and finish pieces
        // keep the default of 0.
        simple = Piece("SimpleJump", PT::Jump, 2);
        jump = Piece("Jump", PT::Jump, 2);
        obstacle = Piece("Obstacle", PT::Obstacle, 1);
    }
    void TearDown() override {
        testing_support::ClearListeners();
        EngineTest::TearDown();
    }

    // The generator is created but not started; Step(1) starts it.
    // A main camera far behind the start keeps the generator from extending the track by itself.
    GenerateTrack* MakeGenerator(std::vector<TrackPiecePtr> pool = {}) {
        camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        camera->transform().setPosition({0, 0, -1000});
        engine::GameObject* parent = engine::GameObject::Create("Track");
        engine::GameObject* go = engine::GameObject::Create("GenerateTrack");
        auto* gen = go->AddComponent<GenerateTrack>();
        gen->trackParent = &parent->transform();
        gen->flatPiece = flat;
        gen->finishlinePiece = finish;
        gen->simpleJump = simple;
        // With no pool given, the levels draw from one jump and one obstacle. All seven levels get
        // the same pool and length, so they differ by name alone.
        if (pool.empty()) pool = {jump, obstacle};
        for (int i = 0; i < 5; ++i)
            gen->normalLevels.push_back(Level("Level" + std::to_string(i), pool));
        for (int i = 0; i < 2; ++i)
            gen->bonusLevels.push_back(Level("Bonus" + std::to_string(i), pool));
        // Names count from 1 while slots count from 0: slot 0 holds BonusPiece1 and slot 5 holds
        // BonusPiece6. One piece per slot leaves a draw from it a single outcome.
        for (int i = 0; i < 6; ++i)
            gen->bonusPieces[i] = {Piece("BonusPiece" + std::to_string(i + 1), PT::Jump)};
        return gen;
    }

    // A null piece gives "(none)", so a failed comparison prints something readable instead of
    // crashing the test.
    static std::string NameOf(TrackScript* piece) { return piece ? piece->gameObject()->name : "(none)"; }

    // Null until MakeGenerator runs.
    engine::GameObject* camera = nullptr;
    TrackPiecePtr flat, finish, simple, jump, obstacle;
};

// The same with a player's boat, held kinematic so tests place it where they need it.
class TrackPieceTest : public GenerateTrackTest {
  protected:
    // The base set-up has to come first, because the boat is an engine object and needs the engine
    // running.
    void SetUp() override {
        GenerateTrackTest::SetUp();
        player = content::BoatAssembly::MakeBoat<PlayerControl>({0, 0.5f, 0}, "Player");
        player->rb->setIsKinematic(true);
    }

    // Keeps x at 0 and the starting height of 0.5, so only the distance along the track changes.
    void PlayerAt(float z) { player->transform().setPosition({0, 0.5f, z}); }

    // A wave piece at z = 100 with its water renderer and collider.
    TrackScript* WavePiece(bool lowerWave, float z = 100.0f) {
        TrackScriptData d;
        d.raiseWave = true;
        d.lowerWave = lowerWave;
        d.isWater = true;
        auto tmpl = MakeTrackPiece("Wave", d, [](TrackScript& piece) {
            engine::GameObject* water = engine::GameObject::Create("water", piece.gameObject());
            water->AddComponent<engine::MeshFilter>()->sharedMesh =
                engine::MeshBuilder::PlaneGrid(14, 28, 2, 2);
            piece.rend = water->AddComponent<engine::MeshRenderer>();
            piece.rend->setSharedMaterial(engine::Material::Create("Wakeflip/Water"));
            piece.meshCollider = water->AddComponent<engine::MeshCollider>();
            // Two triangles over corners at x -7 and 7 and z -14 and 14 give a flat surface at y
            // 0, with the same 14 and 28 as the grid above. The index order 0, 2, 1 and 0, 3, 2
            // makes both triangles wind the same way.
            piece.meshCollider->setSharedMesh(engine::TriangleMesh::Create(
                {{-7, 0, -14}, {7, 0, -14}, {7, 0, 14}, {-7, 0, 14}}, {0, 2, 1, 0, 3, 2}));
        });
        return tmpl->Instantiate({0, 0, z}, engine::Quaternion::identity())->GetComponent<TrackScript>();
    }

    PlayerControl* player = nullptr;
};

}  // namespace track_test
