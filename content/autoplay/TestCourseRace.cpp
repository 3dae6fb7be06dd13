#include "content/autoplay/TestCourseRace.h"

#include <vector>

#include "boats/BotBoat.h"
#include "boats/BotCourse.h"
#include "boats/PlayerControl.h"
#include "boats/CourseListener.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "content/boats/BoatCatalogue.h"
#include "content/sounds/SoundLibrary.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "track/FinishLine.h"

namespace content {

namespace {

using engine::Vector3;

// The course seen by the boats as a track: it ends at the course's far wall, gives the bots the
// catalogue's models to wear and tells the player's boat where the finish line stands.
class TestCourseTrack : public TrackLook, public BotCourse, public CourseListener {
  public:
    std::vector<ShipSkinEntry> racers;
    void Awake() override {
        TrackLook::Awake();
        The::courseListener.Register(*this);
    }
    void OnDestroy() override { The::courseListener.Unregister(*this); }
    float TrackEndZ() const override { return TestCourse::kEndZ - 10.0f; }
    float FinishZ() const override { return TestCourseFinishZ(); }
    const std::vector<ShipSkinEntry>& RegularRacers() const override { return racers; }
    const ShipSkinEntry* BossRacer() const override { return nullptr; }
    std::optional<float> FinishLineZ() const override { return TestCourseFinishZ(); }
    // The course lays no coins.
    void AttractCoins(const engine::Vector3&, float) override {}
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

    // The race ends where the game's races end: at a finish line.
    engine::GameObject* line = engine::GameObject::Create("Finish Line", course.root);
    line->transform().setPosition({0, 0, TestCourseFinishZ()});
    line->AddComponent<FinishLine>();

    BoatAssembly::MakeBoat<PlayerControl>({0, BoatAssembly::kHullRadius, 0}, "Player");
    for (const auto& spot : kGrid)
        BoatAssembly::MakeBoat<BotBoat>({spot[0], BoatAssembly::kHullRadius, spot[1]}, "Bot");
}

}  // namespace

float TestCourseFinishZ() {
    return TestCourse::kEndZ - 40.0f;
}

void RegisterTestCourseRace() {
    TestCourse::RegisterScene(PlaceRacers);
}

}  // namespace content
