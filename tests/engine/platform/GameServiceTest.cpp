/*
 * Drives a game service that keeps its player profile and score boards as JSON files in the data
 * folder. Requests such as Authenticate and ReportScore answer through a callback that the frame
 * loop runs later, so the tests make a request, call Step for one frame and then look at the
 * result. Signing in comes before reporting scores. Other tests damage, enlarge or lock away the
 * files to see what is kept, and replace the active client while an answer is pending.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/GameService.h"
#include "engine/platform/LocalGameService.h"
#include "tests/engine/platform/AsAnotherUser.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"

namespace fs = std::filesystem;
using engine::DataFolder;
using engine::GameService;
using engine::LocalGameService;

namespace {

class GameServiceTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        // GameService is reached through static calls and outlives a single test, so it is reset
        // on both sides of each one, within the engine fixture's lifetime.
        EngineTest::SetUp();
        GameService::ResetForTests();
    }
    void TearDown() override {
        GameService::ResetForTests();
        EngineTest::TearDown();
    }
    // Signs `svc` in and returns the completion's result, checking it arrives on a later frame.
    static bool SignIn(LocalGameService& svc) {
        // Three outcomes are told apart: empty means no answer yet, true or false is the answer.
        // The callback writes to this local by reference, so the frame that delivers it has to run
        // before the helper returns.
        std::optional<bool> result;
        svc.Authenticate([&](bool ok) { result = ok; });
        EXPECT_FALSE(result.has_value()) << "completions never run inside the request";
        Step();
        EXPECT_TRUE(result.has_value());
        return result.value_or(false);
    }
    static bool Report(LocalGameService& svc, int64_t score, const std::string& board = "levels") {
        std::optional<bool> result;
        svc.ReportScore(score, board, [&](bool ok) { result = ok; });
        EXPECT_FALSE(result.has_value());
        Step();
        EXPECT_TRUE(result.has_value());
        return result.value_or(false);
    }
    testing_support::ScratchDataFolder dataFolder_{"gs"};
};

TEST_F(GameServiceTest, SignInKeepsOneLocalProfile) {
    LocalGameService first;
    EXPECT_FALSE(first.IsAuthenticated());
    ASSERT_TRUE(SignIn(first));
    EXPECT_TRUE(first.IsAuthenticated());
    EXPECT_TRUE(DataFolder::Exists(LocalGameService::kProfileFile));
    // A separate object has nothing of the first one's members, so an equal id must have come from
    // the profile file.
    LocalGameService later;  // the next launch
    ASSERT_TRUE(SignIn(later));
    EXPECT_EQ(later.playerId(), first.playerId());
    later.SignOut();
    EXPECT_FALSE(later.IsAuthenticated());
}

TEST_F(GameServiceTest, ScoresNeedSignInAndBoardKeepsBest) {
    LocalGameService svc;
    EXPECT_FALSE(Report(svc, 3)) << "signed out";
    EXPECT_FALSE(DataFolder::Exists(LocalGameService::kLeaderboardFile));
    ASSERT_TRUE(SignIn(svc));
    EXPECT_TRUE(Report(svc, 3));
    EXPECT_TRUE(Report(svc, 7));
    // Reporting 5 after 7 succeeds although the board keeps 7: the result tells that the report
    // was handled, not that it set a record.
    EXPECT_TRUE(Report(svc, 5));
    EXPECT_TRUE(Report(svc, 1, "other"));
    EXPECT_FALSE(Report(svc, 1, "")) << "a board needs a name";
    auto entries = svc.Entries("levels");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, 7);
    EXPECT_EQ(entries[0].playerId, svc.playerId());
    EXPECT_EQ(svc.Entries("other").at(0).score, 1);
    EXPECT_TRUE(svc.Entries("unknown").empty());
}

TEST_F(GameServiceTest, BoardListsBestFirstAndShowsIt) {
    // Holds two usable entries and two bad ones, a score that is a string and a bare number. The
    // bad ones are skipped, so with the player's 6 added the order is 11, 6, 4.
    DataFolder::WriteText(LocalGameService::kLeaderboardFile, R"({"leaderboards": {"levels": [
        {"playerId": "a", "displayName": "Ann", "score": 4},
        {"playerId": "b", "displayName": "Bo", "score": 11},
        {"playerId": "c", "score": "garbage"},
        17
    ]}})");
    LocalGameService svc;
    ASSERT_TRUE(SignIn(svc));
    ASSERT_TRUE(Report(svc, 6));
    auto entries = svc.Entries("levels");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].displayName, "Bo");
    EXPECT_EQ(entries[1].score, 6);
    EXPECT_EQ(entries[2].displayName, "Ann");
    std::vector<std::string> lines;
    int sub = engine::Log::Subscribe([&](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    svc.ShowLeaderboardUI("levels");
    engine::Log::Unsubscribe(sub);
    // One line comes ahead of the three entries, so lines[1] is first place and lines[2] the
    // player's own second place.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[1].find("1. Bo  11"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("(you)"), std::string::npos) << lines[2];
}

TEST_F(GameServiceTest, DamagedFilesFallBackWithoutLosingThem) {
    // Cut off after the key, as an incomplete write would leave it. Sign-in comes upon the damaged
    // profile, the score report upon the damaged board.
    DataFolder::WriteText(LocalGameService::kProfileFile, "{\"playerId\": ");
    DataFolder::WriteText(LocalGameService::kLeaderboardFile, "not json at all");
    LocalGameService svc;
    ASSERT_TRUE(SignIn(svc)) << "a damaged profile is replaced";
    EXPECT_FALSE(svc.playerId().empty());
    ASSERT_TRUE(Report(svc, 2));
    EXPECT_EQ(svc.Entries("levels").size(), 1u);
    EXPECT_EQ(DataFolder::ReadText("/gameServiceProfile.json.damaged").value_or(""), "{\"playerId\": ");
    EXPECT_EQ(DataFolder::ReadText("/leaderboards.json.damaged").value_or(""), "not json at all");

    // A second damage gets a copy of its own; the first one is never written over.
    DataFolder::WriteText(LocalGameService::kProfileFile, "[\"not a profile\"]");
    // Valid JSON of the wrong shape, a number where an object of boards belongs, counts as damage
    // just like text that does not parse.
    DataFolder::WriteText(LocalGameService::kLeaderboardFile, "{\"leaderboards\": 5}");
    LocalGameService next;
    ASSERT_TRUE(SignIn(next));
    EXPECT_NE(next.playerId(), svc.playerId());
    EXPECT_TRUE(next.Entries("levels").empty());
    EXPECT_EQ(DataFolder::ReadText("/gameServiceProfile.json.damaged").value_or(""), "{\"playerId\": ");
    EXPECT_EQ(DataFolder::ReadText("/gameServiceProfile.json.damaged.2").value_or(""), "[\"not a profile\"]");
    EXPECT_EQ(DataFolder::ReadText("/leaderboards.json.damaged").value_or(""), "not json at all");
    EXPECT_EQ(DataFolder::ReadText("/leaderboards.json.damaged.2").value_or(""), "{\"leaderboards\": 5}");
}

TEST_F(GameServiceTest, FarTooLargeProfileIsKeptAsideUnread) {
    const std::string profile = DataFolder::FullPath(LocalGameService::kProfileFile);
    std::ofstream(profile) << "{";
    fs::resize_file(profile, uintmax_t{2} << 30);  // sparse: no disk, no memory
    LocalGameService svc;
    ASSERT_TRUE(SignIn(svc)) << "a new profile takes its place";
    EXPECT_EQ(fs::file_size(profile + ".damaged"), uintmax_t{2} << 30);
    EXPECT_LT(fs::file_size(profile), 1000u);
}

// A profile this launch cannot read still holds the player's id: signing in fails for now rather
// than giving the player a new id in its place.
TEST_F(GameServiceTest, UnreadableProfileIsNotReplaced) {
    LocalGameService first;
    ASSERT_TRUE(SignIn(first));
    const std::string profile = DataFolder::FullPath(LocalGameService::kProfileFile);
    const std::string before = DataFolder::ReadText(LocalGameService::kProfileFile).value_or("");
    // The child can create and rename files in the folder, so a failed sign-in comes from the
    // unreadable profile and not from a folder closed to it.
    testing_support::AsAnotherUser::HandOver(dataFolder_.path().string());
    testing_support::AsAnotherUser::MakeUnreadable(profile);
    std::string report = testing_support::AsAnotherUser::Run([&]() -> std::string {
        LocalGameService svc;
        std::optional<bool> result;
        svc.Authenticate([&](bool ok) { result = ok; });
        Step();
        // True just when the callback delivered false. An empty optional compares unequal, so a
        // missing answer also ends up in the report.
        return result == false ? "" : "signed in with another profile";
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(DataFolder::ReadText(LocalGameService::kProfileFile).value_or(""), before);
    EXPECT_FALSE(fs::exists(profile + ".damaged"));
}

TEST_F(GameServiceTest, SignInFailsWithoutDataFolder) {
    const fs::path blocker = dataFolder_.path().string() + "-file";
    std::ofstream(blocker) << "x";
    DataFolder::SetOverride((blocker / "sub").string());  // below a plain file: cannot be made
    LocalGameService svc;
    EXPECT_FALSE(SignIn(svc));
    EXPECT_FALSE(svc.IsAuthenticated());
    fs::remove(blocker);
}

TEST_F(GameServiceTest, CompletionsPostedWhileDrainingWaitForNextFrame) {
    // The counter records the order: the outer job takes 1 and queues the inner one during the
    // drain. That one waits for the next frame and takes 2, so a job that keeps posting cannot
    // hold up a frame forever.
    int order = 0, first = 0, second = 0;
    GameService::PostToMainThread([&] {
        first = ++order;
        GameService::PostToMainThread([&] { second = ++order; });
    });
    GameService::Platform();  // makes sure the frame loop drains
    Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(GameService::PendingCompletions(), 1u);
    Step();
    EXPECT_EQ(second, 2);
}

TEST_F(GameServiceTest, ReplacedClientAnswersFailure) {
    auto owned = std::make_unique<LocalGameService>();
    LocalGameService* svc = owned.get();
    GameService::SetPlatform(std::move(owned));
    GameService::Activate(GameService::Platform());
    ASSERT_EQ(GameService::Active(), svc);
    std::optional<bool> result;
    svc->Authenticate([&](bool ok) { result = ok; });
    // Replaces the client with an answer outstanding. The caller still hears back on the next
    // frame, with false, so code waiting for a sign-in is not left hanging.
    GameService::SetPlatform(std::make_unique<LocalGameService>());
    EXPECT_EQ(GameService::Active(), nullptr) << "the replaced client is no longer active";
    Step();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
}

}  // namespace
