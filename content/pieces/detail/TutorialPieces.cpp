/*
 * Fills the tutorial slots of a TrackPieceSet with seven hand-placed pieces. Each piece is a
 * lambda that lays its water first and then its coins or buoys. Piece() wraps that lambda so that
 * ropes and the end marker follow it, and hands the whole to MakeTrackPiece. Positions are fixed
 * numbers, so a layout comes out the same each time.
 */
#include "content/pieces/detail/PieceCatalogue.h"
#include "content/pieces/detail/PieceKit.h"
#include "content/pieces/detail/PieceModels.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "track/TrackScript.h"

// The first run's fixed course teaches one thing per piece: follow coins left and right, steer
// round a blockage, ride a wave, then a taller wave, then find the gap between buoys.

namespace content::pieces_detail {

using namespace engine;
using PT = TrackScript::pieceType;
using Dir = ObstacleBase::pushDir;

namespace {

// The tile length is read once here and captured by value, so the lambda, the ropes and the end
// all work from the same length. A lambda given here should not add ropes or an end itself, or the
// piece would get them twice.
TrackPiecePtr Piece(std::string name, PT type, bool raiseWave,
                    std::function<void(TrackScript&, float)> build) {
    const float L = Var::tileLength;
    return MakeTrackPiece(std::move(name), {type, 0, true, raiseWave},
                          [build = std::move(build), L](TrackScript& p) {
                              build(p, L);
                              AddLaneRopes(p, L);
                              SetEnd(p, L);
                          });
}

}  // namespace

void AddTutorialPieces(TrackPieceSet& set) {
    set.tutorialCoinsL = Piece("TutorialPiece_CoinsLeft", PT::Jump, false, [](TrackScript& p, float L) {
        AddWater(p, L);
        AddCoinRow(p, {-5.0f, 0.8f, 4.0f}, 7, 3.5f);
    });
    // Mirror of the left coin piece: only the sign of x differs, so change both together.
    set.tutorialCoinsR = Piece("TutorialPiece_CoinsRight", PT::Jump, false, [](TrackScript& p, float L) {
        AddWater(p, L);
        AddCoinRow(p, {5.0f, 0.8f, 4.0f}, 7, 3.5f);
    });
    // Blocked in the middle and on the right: steer left.
    set.tutorialPieceLeft = Piece("TutorialPiece_Left", PT::Obstacle, false, [](TrackScript& p, float L) {
        AddWater(p, L);
        // Both buoys stand at z 16 and push left, while the coins run at x -5.5 on the open side.
        AddObstacle(p, BigBuoy(), {0.5f, 0, 16.0f}, Dir::left);
        AddObstacle(p, BigBuoy(), {5.5f, 0, 16.0f}, Dir::left);
        AddCoinRow(p, {-5.5f, 0.8f, 8.0f}, 5, 3.0f);
    });
    set.tutorialPieceRight = Piece("TutorialPiece_Right", PT::Obstacle, false, [](TrackScript& p, float L) {
        AddWater(p, L);
        AddObstacle(p, BigBuoy(), {-0.5f, 0, 16.0f}, Dir::right);
        AddObstacle(p, BigBuoy(), {-5.5f, 0, 16.0f}, Dir::right);
        AddCoinRow(p, {5.5f, 0.8f, 8.0f}, 5, 3.0f);
    });
    // Only the two wave pieces pass true for raiseWave.
    set.tutorialJump = Piece("TutorialPiece_Wave", PT::Jump, true, [](TrackScript& p, float L) {
        AddWater(p, L, 2.2f, 16.0f, 16.0f);
        AddCoinArc(p, {0, 3.0f, 17.0f}, 6, 16.0f, 4.0f);
    });
    set.tutorialJump2 = Piece("TutorialPiece_BigWave", PT::Jump, true, [](TrackScript& p, float L) {
        AddWater(p, L, 3.4f, 16.0f, 18.0f);
        AddCoinArc(p, {0, 4.0f, 18.0f}, 8, 22.0f, 6.5f);
    });
    set.tutorialObstacle = Piece("TutorialPiece_Obstacle", PT::Obstacle, false, [](TrackScript& p, float L) {
        AddWater(p, L);
        // The buoys at x -2 and 6 leave the gap, and the coins at x 2.5 lead through it. The push
        // directions on both sides point towards that gap.
        AddObstacle(p, SmallRound(), {-6.0f, 0, 14.0f}, Dir::right);
        AddObstacle(p, SmallRound(), {-2.0f, 0, 14.0f}, Dir::right);
        AddObstacle(p, SmallRound(), {6.0f, 0, 14.0f}, Dir::left);
        AddCoinRow(p, {2.5f, 0.8f, 6.0f}, 5, 3.0f);
    });
}

}  // namespace content::pieces_detail
