#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/platform/DataFolderLock.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

// A second copy of the game on a data folder in use says so and ends, before it reads or writes
// anything there.
TEST(SingleCopy, SecondGameOnOneDataFolderExitsWithAnError) {
    testing_support::ScratchDataFolder scratch{"single-copy"};
    std::filesystem::create_directories(scratch.path());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {  // the copy already running
        engine::DataFolderLock lock;
        char c = lock.TryLock(scratch.path().string()) == engine::DataFolderLock::State::Held ? 'H' : 'x';
        (void)!::write(ready[1], &c, 1);
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'H');
    app::CommandLine o;
    std::string err;
    ASSERT_TRUE(
        o.Parse({"--headless", "--frames", "2", "--seed", "1", "--data-dir", scratch.path().string()}, err));
    EXPECT_NE(app::GameApp(o).Run(), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "saveData.bin"));
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "prefs.sqlite"));
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
}

}  // namespace
