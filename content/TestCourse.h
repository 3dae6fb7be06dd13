#pragma once
// A short straight course for tests, benchmarks and `--test-course`: a water strip between two side
// walls with a jump ramp, a rising water wave and a floating obstacle, and the boat body every racer
// is built on. It stands in for the track generator, which lays the real track piece by piece.
//
//   z:   -20 ........ 150 ramp ....... 400 wave ....... 600 obstacle ....... 1000
//   x:   side walls at +-12; the water surface is y = 0.

#include <functional>
#include <string>

#include "boats/Pawn.h"
#include "boats/TrackContact.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

class GameLogic;

namespace engine {
class CapsuleCollider;
class Collider;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace content {

// A ramp of the course: launches a boat once, upwards by its speed and the ramp's size, as the
// track's own ramps do, without the player-only centre factor and counters.
class CourseRamp : public JumpRampBase {
  public:
    float pushMultiplier = 1.0f;  // set from the ramp's height at start
    void Start() override;
    void Use(Pawn& boat) override;

  private:
    std::vector<engine::Ref<Pawn>> pawnsUsed_;
};

struct TestCourse {
    // Object layers the course uses; ApplyLayers names them and sets GameLogic's masks.
    static constexpr int kWaterLayer = 4;
    static constexpr int kTrackLayer = 8;
    static constexpr int kBoatLayer = 9;

    static constexpr float kStartZ = -20.0f;
    static constexpr float kEndZ = 1000.0f;
    static constexpr float kHalfWidth = 12.0f;  // inner faces of the side walls
    static constexpr float kRampZ = 150.0f;     // foot of the ramp
    static constexpr float kWaveZ = 400.0f;     // foot of the wave
    static constexpr float kObstacleZ = 600.0f;
    static constexpr float kObstacleX = 4.0f;

    engine::GameObject* root = nullptr;
    engine::GameObject* water = nullptr;     // the flat strip, isWater
    engine::GameObject* ramp = nullptr;      // carries the CourseRamp
    engine::GameObject* wave = nullptr;      // a water slope, isWater
    engine::GameObject* obstacle = nullptr;  // parent with the ObstacleBase; its child is tagged "Obstacle"
    engine::GameObject* leftWall = nullptr;
    engine::GameObject* rightWall = nullptr;
    TrackLook* look = nullptr;

    // Builds the course under a new root. With a GameLogic its layer masks are set to the course's.
    static TestCourse Build(GameLogic* logic = nullptr);
    static void ApplyLayers(GameLogic& logic);

    // A boat body at `position` driven by `Driver` (Pawn, PlayerControl, BotBoat): rigid body and
    // capsule hull tuned for the 0.02 s step (holding the throttle at speed value s settles at about
    // s units per second), bow and stern markers, contents, graphics holder, pivot, info point, stern
    // wave and sinking bubbles. The driver is added last, so it finds its body when it wakes.
    template <class Driver>
    static Driver* MakeBoat(const engine::Vector3& position, const std::string& name = "Boat") {
        // The boat wakes once it is wired, as a boat made from a template would.
        engine::Engine::BuildScope scope;
        engine::GameObject* go = MakeBoatBody(position, name);
        auto* driver = go->AddComponent<Driver>();
        WireBoat(*driver);
        return driver;
    }

    // The scene "TestCourse": sky, light, the course, a camera that follows the first racer, and
    // the racers `addRacers` places (the player's boat and bots). Without it the course stays empty
    // and a log line says so.
    static constexpr const char* kSceneName = "TestCourse";
    static void RegisterScene(std::function<void(TestCourse& course, GameLogic& logic)> addRacers);

    // Body mass in kilograms: with Pawn's drag and speed multiplier this makes a boat's top speed
    // in units per second about equal to its speed value.
    static constexpr float kBoatMass = 0.08f;
    static constexpr float kHullRadius = 0.45f;
    static constexpr float kHullLength = 2.4f;

  private:
    static engine::GameObject* MakeBoatBody(const engine::Vector3& position, const std::string& name);
    static void WireBoat(Pawn& boat);
};

}  // namespace content
