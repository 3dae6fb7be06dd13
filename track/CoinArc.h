#pragma once
// Coins laid along the player's predicted flight: from the boat's position and velocity the path is
// integrated with gravity in fixed steps (10 per rendered frame), steered back over the track, with
// a coin every 4 units or more (at most 20) and, on arcs higher than 35, a coin shape near the top.
// The track generator runs it as its own sequence (GenerateTrack::GenerateCoinJump).

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Vector3.h"
#include "engine/sequence/Sequence.h"
#include "track/CoinSpawner.h"

class CoinArc {
  public:
    static constexpr int kStepsPerFrame = 10;
    static constexpr int kMaxCoins = 20;
    static constexpr float kCoinSpacing = 4.0f;      // world units between single coins, at least
    static constexpr float kMinCoinHeight = 2.0f;    // no coin below this; the arc ends under it
    static constexpr float kShapeArcHeight = 35.0f;  // arcs whose apex is higher get a shape
    static constexpr float kShapeRiseSpeed = 10.0f;  // the shape goes where the rise has slowed under this
    static constexpr float kSteerBack = 25.0f;       // sideways pull back over the track, units / s^2

    struct Setup {
        engine::Vector3 start;                                   // the boat's position
        engine::Vector3 velocity;                                // the boat's velocity, units per second
        float maxJumpSpeed = std::numeric_limits<float>::max();  // cap on the upward part of `velocity`
        engine::Vector3 gravity{0, -9.81f, 0};                   // the physics gravity, units / s^2
        float dt = 0.02f;                                        // one fixed step, seconds
        float halfWidth = 7.0f;                                  // half the track width
        bool arcAfterShape = false;  // single coins only on the way down (after the shape)
    };

    explicit CoinArc(const Setup& setup);

    float arcHeight() const { return arcHeight_; }
    bool finished() const { return finished_; }
    int coinCount() const { return coinCount_; }
    bool shapePlaced() const { return shapePlaced_; }

    // One integration step. Calls placeCoin for each single coin and placeShape once at the top of
    // a high arc. Does nothing once finished.
    void Step(const std::function<void(const engine::Vector3&)>& placeCoin,
              const std::function<void(const engine::Vector3&)>& placeShape);

    // What the generator hands the sequence. `previousShapeName` is the generator's own field and
    // must outlive the sequence (it does: the sequence belongs to the generator).
    struct Content {
        engine::TemplatePtr coinPrefab;
        std::vector<CoinSpawner::TemplatePtr> coinShapes;
        std::string* previousShapeName = nullptr;
    };

    // Draws `arcAfterShape` (even odds) and runs the arc from the player's boat over frames.
    // Nothing happens, with a log line, when there is no player's boat or no coin template.
    static engine::SequenceHandle Start(engine::Component* owner, Content content);

    // Picks a shape whose name differs from `previous`, or none (with a log line) when the list
    // has no such shape.
    static CoinSpawner::TemplatePtr PickShape(const std::vector<CoinSpawner::TemplatePtr>& shapes,
                                              const std::string& previous);

  private:
    static engine::Sequence Run(CoinArc arc, Content content);

    engine::Vector3 start_, startVelocity_, p_, v_, lastCoin_, gravity_;
    float dt_, halfWidth_;
    bool arcAfterShape_;
    float arcHeight_ = 0;
    int coinCount_ = 0;
    bool shapePlaced_ = false;
    bool finished_ = false;
    int steps_ = 0;
};
