// Record and replay through the real program: each run is its own process, as a player's would be
// (the game keeps some state for a process's life, so two runs in one process are not two launches).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"
#include "tests/support/ScratchDataFolder.h"
#include "tests/support/ShellRun.h"

namespace fs = std::filesystem;

namespace {

fs::path GameBinary() {
    // build/tests/test_app -> build/app/wakeflip
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "wakeflip";
}

using testing_support::Ran;
using testing_support::ReadAll;

Ran RunGame(const std::vector<std::string>& args) {
    std::string cmd = "'" + GameBinary().string() + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    return testing_support::Shell(cmd);
}

// The report without its wall-clock seconds, the fields a machine's speed decides.
std::string WithoutWallClock(const std::string& report) {
    return std::regex_replace(report, std::regex(",\"(race)?[wW]allSeconds\":[-0-9.e]+"), "");
}

class ReplayRunTest : public ::testing::Test {
  protected:
    testing_support::ScratchFolder dir{"replay"};
    testing_support::ScratchFolder tmp{"tmp"};
    void SetUp() override { setenv("TMPDIR", tmp.path().c_str(), 1); }
    void TearDown() override { unsetenv("TMPDIR"); }
    fs::path At(const std::string& name) const { return dir.path() / name; }

    // Two autoplayed races from a fresh folder, recorded.
    void Record(const std::vector<std::string>& extra, int reports = 2) {
        std::vector<std::string> args = {"--autoplay", "--races", "2",  "--seed",   "9",
                                         "--data-dir", At("played").string(), "--report", At("recorded.jsonl").string(),
                                         "--record", At("run.wfr").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const Ran r = RunGame(args);
        ASSERT_EQ(r.code, 0) << r.output;
        const std::string report = ReadAll(At("recorded.jsonl"));
        ASSERT_EQ(std::count(report.begin(), report.end(), '\n'), reports) << r.output;
    }
};

TEST_F(ReplayRunTest, ARecordedAutoplayedRaceReplaysHeadlessToTheSameReport) {
    Record({"--headless"});
    const Ran replayed = RunGame({"--headless", "--replay", At("run.wfr").string(), "--report", At("replayed.jsonl").string()});
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    const std::string recorded = WithoutWallClock(ReadAll(At("recorded.jsonl")));
    EXPECT_FALSE(recorded.empty());
    EXPECT_EQ(WithoutWallClock(ReadAll(At("replayed.jsonl"))), recorded);
    engine::Replay r;
    std::string error;
    ASSERT_TRUE(engine::Replay::Load(At("run.wfr").string(), r, error)) << error;
    EXPECT_NE(replayed.output.find("stopped after " + std::to_string(r.steps.size()) + " frames"), std::string::npos)
        << "the replay stops where the recorded run did\n"
        << replayed.output;
    EXPECT_TRUE(fs::is_empty(tmp.path())) << "the replay's scratch folder is left behind";
}

TEST_F(ReplayRunTest, AWindowedRunOnTheClocksStepsReplaysToTheSamePicture) {
    // A window steps by the wall clock, a different step every frame; the replay takes each one,
    // so its last frame shows the very same race.
    const std::vector<std::string> common = {"--size", "90x160", "--frames", "150"};
    std::vector<std::string> rec = {"--autoplay", "--seed", "3", "--data-dir", At("played").string(),
                                    "--record", At("run.wfr").string(), "--screenshot", At("recorded.png").string()};
    rec.insert(rec.end(), common.begin(), common.end());
    const Ran recorded = RunGame(rec);
    if (recorded.code != 0 && recorded.output.find("no window could be opened") != std::string::npos)
        GTEST_SKIP() << "no display here";
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    engine::Replay r;
    std::string error;
    ASSERT_TRUE(engine::Replay::Load(At("run.wfr").string(), r, error)) << error;
    ASSERT_EQ(r.steps.size(), 150u);
    const Ran replayed = RunGame({"--replay", At("run.wfr").string(), "--screenshot", At("replayed.png").string()});
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    const std::string a = ReadAll(At("recorded.png")), b = ReadAll(At("replayed.png"));
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the replay's last frame differs from the recorded one";
}

TEST_F(ReplayRunTest, ARunStartedOnSavesReplaysFromTheSameSaves) {
    // Progress from two earlier races; the recorded run starts on it, and so must its replay.
    const Ran before = RunGame({"--headless", "--autoplay", "--races", "2", "--seed", "40", "--data-dir",
                                At("played").string(), "--report", At("before.jsonl").string()});
    ASSERT_EQ(before.code, 0) << before.output;
    Record({"--headless"});
    // The saves travel with the recording; the sound cache beside them (megabytes, this build's
    // own) does not: the replay makes its own.
    const fs::path cache = At("played") / "sounds.cache";
    ASSERT_TRUE(fs::exists(cache));
    EXPECT_LT(fs::file_size(At("run.wfr")), fs::file_size(cache));
    const Ran replayed = RunGame({"--headless", "--replay", At("run.wfr").string(), "--report", At("replayed.jsonl").string()});
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_EQ(WithoutWallClock(ReadAll(At("replayed.jsonl"))), WithoutWallClock(ReadAll(At("recorded.jsonl"))));
}

TEST_F(ReplayRunTest, AReplayIsRefusedWhenItCannotPlayTheSame) {
    Record({"--headless", "--frames", "200"}, 0);
    const std::string good = ReadAll(At("run.wfr"));
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(At(name), std::ios::binary) << bytes;
        return At(name).string();
    };
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x04;
    // A file as another build would write it.
    engine::ReplayHeader other;
    other.build = "wakeflip some-other-build";
    other.args = {"--headless", "--frames", "10"};
    std::string error;
    auto w = engine::ReplayWriter::Create(At("other.wfr").string(), other, error);
    ASSERT_TRUE(w) << error;
    w->Frame(0.01f);
    ASSERT_TRUE(w->Finish());
    fs::create_directories(At("used"));
    std::ofstream(At("used") / "saveData.bin") << "someone's progress";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"damaged", {"--replay", write("flipped.wfr", flipped)}, "is damaged"},
        {"cut short", {"--replay", write("cut.wfr", good.substr(0, good.size() - 100))}, "cut short"},
        {"foreign", {"--replay", write("text.wfr", "{\"race\":0}\n")}, "not a Wakeflip recording"},
        {"another build", {"--replay", At("other.wfr").string()}, "recorded by the build"},
        {"missing", {"--replay", At("none.wfr").string()}, "cannot open"},
        {"on a folder with saves", {"--replay", At("run.wfr").string(), "--data-dir", At("used").string()}, "not empty"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--headless");
        const Ran r = RunGame(args);
        EXPECT_EQ(r.code, 1) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_EQ(r.output.find("Wakeflip started"), std::string::npos) << c.what << ": it played anyway";
    }
    EXPECT_EQ(ReadAll(At("used") / "saveData.bin"), "someone's progress");
    // Options that a replay takes from its file cannot be given beside it.
    const Ran mixed = RunGame({"--replay", At("run.wfr").string(), "--seed", "4"});
    EXPECT_EQ(mixed.code, 2) << mixed.output;
}

}  // namespace
