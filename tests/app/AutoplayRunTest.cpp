/*
 * Runs the whole game inside the test process and checks which folder its saves end up in. The
 * fixture points the environment at scratch folders and collects the log, Run parses the options
 * and plays, and each test then looks at the folders and the logged lines. The three tests cover
 * autoplay without a data folder, autoplay with one, and a run without autoplay.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/ScratchDataFolder.h"

namespace fs = std::filesystem;

namespace {

// The error_code overloads do not throw, so a folder that was never created simply counts as
// untouched.
bool IsEmptyOrMissing(const fs::path& dir) {
    std::error_code ec;
    return !fs::exists(dir, ec) || fs::is_empty(dir, ec);
}

// The player's own save folder ($XDG_DATA_HOME/wakeflip) and the system's temporary folder both
// point into scratch folders of this test, so the run can be watched from outside without ever
// touching the real ones.
class AutoplayRunTest : public ::testing::Test {
  protected:
    testing_support::ScratchFolder home{"home"};
    testing_support::ScratchFolder tmp{"tmp"};
    std::vector<std::string> lines;
    int sub = 0;

    void SetUp() override {
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        setenv("TMPDIR", tmp.path().c_str(), 1);
        // The reset follows the two setenv calls, so the next lookup of the data folder sees the
        // scratch paths. TearDown keeps the same order when it removes them.
        engine::DataFolder::ResetForTests();
        // The callback writes into this fixture, so TearDown must unsubscribe before the fixture
        // is destroyed.
        sub = engine::Log::Subscribe([this](engine::LogLevel, const std::string& l) { lines.push_back(l); });
        Var::tutorialCompleted = false;
    }
    void TearDown() override {
        engine::Log::Unsubscribe(sub);
        unsetenv("TMPDIR");
        unsetenv("XDG_DATA_HOME");
        engine::DataFolder::ResetForTests();
        Var::tutorialCompleted = false;
    }
    int Run(std::vector<std::string> args) {
        app::CommandLine o;
        std::string err;
        EXPECT_TRUE(o.Parse(args, err)) << err;
        // All runs share one process, so scenes registered by an earlier run are cleared before
        // the app is built.
        engine::SceneManager::ClearRegistry();
        return app::GameApp(o).Run();
    }
    std::vector<std::string> LinesWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) found.push_back(l);
        return found;
    }
};

TEST_F(AutoplayRunTest, WithoutDataDirPlaysInAScratchFolderAndLeavesThePlayersSavesAlone) {
    ASSERT_EQ(Run({"--headless", "--autoplay", "--frames", "30", "--seed", "4"}), 0);
    EXPECT_TRUE(IsEmptyOrMissing(home.path() / "wakeflip"))
        << "the computer wrote into the player's save folder";
    // One line says where it played; that folder was under the temporary folder and is gone now.
    const auto said = LinesWith("scratch folder");
    ASSERT_EQ(said.size(), 1u);
    // Only the start of the folder's name is compared, since the part after the last dash is not
    // fixed.
    EXPECT_NE(said[0].find(tmp.path().string() + "/wakeflip-autoplay-"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("--data-dir"), std::string::npos) << said[0];
    EXPECT_TRUE(IsEmptyOrMissing(tmp.path())) << "the scratch folder is left behind";
}

TEST_F(AutoplayRunTest, WithDataDirPlaysOnTheSavesItNames) {
    // The test only names this folder and does not create it. It must outlast the run, unlike the
    // scratch folder of the test above.
    const fs::path asked = tmp.path() / "asked";
    ASSERT_EQ(
        Run({"--headless", "--autoplay", "--frames", "30", "--seed", "4", "--data-dir", asked.string()}), 0);
    EXPECT_TRUE(fs::exists(asked / "saveData.bin")) << "autoplay saves where it was told to";
    EXPECT_TRUE(LinesWith("scratch folder").empty());
    EXPECT_TRUE(IsEmptyOrMissing(home.path() / "wakeflip"));
}

TEST_F(AutoplayRunTest, APersonsRunStillUsesTheirOwnFolder) {
    ASSERT_EQ(Run({"--headless", "--frames", "30", "--seed", "4"}), 0);
    EXPECT_TRUE(LinesWith("scratch folder").empty());
    // This also shows that the empty-folder checks above look in the right place: a run that does
    // save there leaves files behind.
    EXPECT_FALSE(IsEmptyOrMissing(home.path() / "wakeflip")) << "a person's game keeps its saves";
}

}  // namespace
