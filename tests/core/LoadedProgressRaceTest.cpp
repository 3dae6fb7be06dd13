// A progress file holding the worst numbers a damaged or edited file can hold, raced in the real
// "Game" scene: the race must be playable and no counter may wrap (the sanitizer build aborts on a
// signed overflow, the normal build sees a negative count).

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "boats/BotBoat.h"
#include "boats/Pawn.h"
#include "boats/PlayerControl.h"
#include "content/GameScene.h"
#include "content/autoplay/Autopilot.h"
#include "content/autoplay/RaceRunner.h"
#include "core/SaveData.h"
#include "core/GameLogic.h"
#include "core/SaveFiles.h"
#include "core/Var.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

using content::RaceRecord;
using content::RaceRunner;

constexpr int kIntMax = std::numeric_limits<int>::max();

class LoadedProgressRaceTest : public testing_support::GameSceneTest {
  protected:
    testing_support::ScratchDataFolder dataFolder_{"extreme-race"};

    // Loading the scene reads the progress file, as at every launch and after every run.
    static RaceRecord Race(uint64_t seed) {
        engine::InputSystem::Install(std::make_unique<content::Autopilot>());
        RaceRunner::Settings s;
        s.sceneName = content::kGameScene;
        s.maxRaceSeconds = 120.0f;
        s.throughResults = false;  // the counters as the race left them, before a reload clamps them
        RaceRunner runner(s);
        EXPECT_TRUE(runner.BeginRace(0, seed));
        for (int i = 0; i < 60 * 130; ++i) {
            engine::Engine::Get().Frame(1.0f / 60.0f);
            if (runner.AfterFrame()) break;
        }
        return runner.record();
    }
};

template <class T>
void SetIfInt(T& field, int value) {
    if constexpr (std::is_same_v<T, int>) field = value;
}

// Every counter a race raises, with its name for the failure message.
const std::pair<const char*, const int*> kRaceCounters[] = {
    {"flipCount", &Var::flipCount},
    {"totalFlips", &Var::totalFlips},
    {"jumps", &Var::jumps},
    {"jumpsTotal", &Var::jumpsTotal},
    {"rampJumps", &Var::rampJumps},
    {"rampJumpsTotal", &Var::rampJumpsTotal},
    {"doubleFlips", &Var::doubleFlips},
    {"doubleFlipsTotal", &Var::doubleFlipsTotal},
    {"tripleFlips", &Var::tripleFlips},
    {"tripleFlipsTotal", &Var::tripleFlipsTotal},
    {"coinsFromFlips", &Var::coinsFromFlips},
    {"coinsFromFlipsTotal", &Var::coinsFromFlipsTotal},
    {"coinsCollectedOnTrack", &Var::coinsCollectedOnTrack},
    {"coinsCollectedOnTrackTotal", &Var::coinsCollectedOnTrackTotal},
    {"overtakes", &Var::overtakes},
    {"overtakesTotal", &Var::overtakesTotal},
    {"timesBumpedOppenent", &Var::timesBumpedOppenent},
    {"timesBumpedOppenentTotal", &Var::timesBumpedOppenentTotal},
    {"crownRecievedTimes", &Var::crownRecievedTimes},
    {"crownRecievedTotal", &Var::crownRecievedTotal},
    {"timesCrashed", &Var::timesCrashed},
    {"timesCrashedTotal", &Var::timesCrashedTotal},
    {"luckyFindCount", &Var::luckyFindCount},
    {"luckyFindCountTotal", &Var::luckyFindCountTotal},
};

TEST_F(LoadedProgressRaceTest, ARaceOnExtremeSavedValuesIsPlayableAndNoCounterWraps) {
    SaveData record;
#define WAKEFLIP_INT_MAX(type, name, init, mirror) SetIfInt(record.name, kIntMax);
    WAKEFLIP_SAVE_DATA_FIELDS(WAKEFLIP_INT_MAX)
#undef WAKEFLIP_INT_MAX
    record.speedLevel = -1;
    record.timesUpgradedInLevel = std::numeric_limits<int>::min();
    record.startingLevel = 0;  // the level under test is the first one, with its usual track
    record.totalScore = std::numeric_limits<double>::infinity();
    record.totalDistance = std::numeric_limits<double>::quiet_NaN();
    record.controlSensitivity = std::numeric_limits<float>::quiet_NaN();
    // Today's missions are already drawn, so the interface reloads them instead of drawing a new
    // set, which would start the per-period counters over.
    record.missionDate = GameLogic::DayOfYear(GameLogic::clock());
    ASSERT_TRUE(SaveFiles::WriteProgress(record));
    ASSERT_TRUE(SaveFiles::WriteMissions(CurrentMissions{}));

    const RaceRecord r = Race(100);
    EXPECT_NE(r.result, "noplayer");
    EXPECT_NE(r.result, "timeout") << "the boats must still move";
    EXPECT_GT(r.distance, 200.0);
    EXPECT_GE(r.flips, 1);
    for (const auto& [name, counter] : kRaceCounters)
        EXPECT_GE(*counter, Var::kMaxCounter) << name << " wrapped or was not loaded";
    EXPECT_GT(Var::jumpsTotal, Var::kMaxCounter) << "the race raised the counters";
    EXPECT_GT(Var::totalFlips, Var::kMaxCounter);
    EXPECT_EQ(Var::speedLevel, 1);
    EXPECT_GE(Var::totalDistance, 0.0);
}

}  // namespace
