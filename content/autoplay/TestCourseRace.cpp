#include "content/autoplay/TestCourseRace.h"

#include <vector>

#include "boats/BotBoat.h"
#include "boats/BotCourse.h"
#include "boats/PlayerControl.h"
#include "content/TestCourse.h"
#include "content/boats/BoatCatalogue.h"
#include "content/sounds/SoundLibrary.h"
#include "core/GameLogic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace content {

namespace {

using engine::Vector3;

// The course seen by the bots as a track: it ends at the course's far wall and gives them the
// catalogue's models to wear.
class TestCourseTrack : public TrackLook, public BotCourse {
  public:
    std::vector<ShipSkinEntry> racers;
    float TrackEndZ() const override { return TestCourse::kEndZ - 10.0f; }
    float FinishZ() const override { return TestCourseFinishZ(); }
    const std::vector<ShipSkinEntry>& RegularRacers() const override { return racers; }
    const ShipSkinEntry* BossRacer() const override { return nullptr; }
};

// Start grid: the player in the middle of the front row, bots beside and behind it (x, z).
constexpr float kGrid[6][2] = {{-4.5f, 0.0f},  {4.5f, 0.0f},  {-7.5f, -6.0f},
                               {-2.5f, -6.0f}, {2.5f, -6.0f}, {7.5f, -6.0f}};

void PlaceRacers(TestCourse& course, GameLogic& logic) {
    logic.shipSkins = BoatCatalogue();
    logic.perfectBoostValues = PerfectBoostValues();
    sounds::CreateSoundObject();

    // Replaces the course's own look as the current one, keeping its water and colours.
    auto* track = course.root->AddComponent<TestCourseTrack>();
    track->waterPieces = course.look->waterPieces;
    track->particleGradient = course.look->particleGradient;
    for (const ShipSkinEntry& e : logic.shipSkins)
        if (e.skin) track->racers.push_back(e);
    if (track->racers.empty())
        engine::Log::Warning("TestCourseRace: the boat catalogue is empty; bots race bare");

    TestCourse::MakeBoat<PlayerControl>({0, TestCourse::kHullRadius, 0}, "Player");
    for (const auto& spot : kGrid)
        TestCourse::MakeBoat<BotBoat>({spot[0], TestCourse::kHullRadius, spot[1]}, "Bot");
}

}  // namespace

float TestCourseFinishZ() {
    return TestCourse::kEndZ - 40.0f;
}

void RegisterTestCourseRace() {
    TestCourse::RegisterScene(PlaceRacers);
}

}  // namespace content
