#pragma once
// A short straight course for tests, benchmarks and `--test-course`: a water strip between two side
// walls with a jump ramp (the track's own JumpRamp), a rising water wave and a floating obstacle. It
// stands in for the track generator, which lays the real track piece by piece; its boats come from
// the game's BoatAssembly and its layers from Layers.h.
//
//   z:   -20 ........ 150 ramp ....... 400 wave ....... 600 obstacle ....... 1000
//   x:   side walls at +-12; the water surface is y = 0.

#include <functional>

#include "boats/TrackContact.h"
#include "content/Layers.h"
#include "engine/core/GameObject.h"

class GameLogic;

namespace content {

struct TestCourse {
    static constexpr float kStartZ = -20.0f;
    static constexpr float kEndZ = 1000.0f;
    static constexpr float kHalfWidth = 12.0f;  // inner faces of the side walls
    static constexpr float kRampZ = 150.0f;     // foot of the ramp
    static constexpr float kWaveZ = 400.0f;     // foot of the wave
    static constexpr float kObstacleZ = 600.0f;
    static constexpr float kObstacleX = 4.0f;

    engine::GameObject* root = nullptr;
    engine::GameObject* water = nullptr;     // the flat strip, isWater
    engine::GameObject* ramp = nullptr;      // carries the JumpRamp
    engine::GameObject* wave = nullptr;      // a water slope, isWater
    engine::GameObject* obstacle = nullptr;  // parent with the ObstacleBase; its child is tagged "Obstacle"
    engine::GameObject* leftWall = nullptr;
    engine::GameObject* rightWall = nullptr;
    TrackLook* look = nullptr;

    // Builds the course under a new root. With a GameLogic its layer masks are set to the course's.
    static TestCourse Build(GameLogic* logic = nullptr);

    // The scene "TestCourse": sky, light, the course, the game's camera (following the player's
    // boat), and the racers `addRacers` places (the player's boat and bots). Without it the course
    // stays empty and a log line says so.
    static constexpr const char* kSceneName = "TestCourse";
    static void RegisterScene(std::function<void(TestCourse& course, GameLogic& logic)> addRacers);
};

}  // namespace content
