/*
 * Checks who may hold the lock on the data folder, using a forked process as the rival owner and
 * killing it to stand for a crash. The child reports through a pipe once it has tried the lock, so
 * the parent's own attempts start from a known state. The later tests cover rival lock objects
 * inside one process and the clearing of leftover temporary files when the folder is claimed.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "tests/support/ScratchDataFolder.h"

using engine::DataFolderLock;
namespace fs = std::filesystem;

namespace {

class DataFolderLockTest : public ::testing::Test {
  protected:
    testing_support::ScratchDataFolder scratch_{"lock"};
    std::string dir = engine::DataFolder::Path();

    // A second process that takes the folder's lock and keeps it until it is killed.
    pid_t StartHolder() {
        // Without this pipe the parent could try the lock before the child has it, and the test
        // would depend on timing.
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            DataFolderLock lock;
            char state = lock.TryLock(dir) == DataFolderLock::State::Held ? 'H' : 'x';
            (void)!::write(ready[1], &state, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        // Stays 0 if the child ends without writing. A failed fork also comes through here and
        // returns -1, which the caller's ASSERT_GT catches.
        char state = 0;
        EXPECT_EQ(::read(ready[0], &state, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(state, 'H');
        return pid;
    }
    static void Crash(pid_t pid) {
        ::kill(pid, SIGKILL);  // no clean-up of any kind runs
        // Waiting for the child means it has really ended, so the next TryLock does not race with
        // its death.
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
};

TEST_F(DataFolderLockTest, SecondProcessIsRefusedUntilTheFirstEndsEvenByACrash) {
    pid_t holder = StartHolder();
    ASSERT_GT(holder, 0);
    DataFolderLock mine;
    EXPECT_EQ(mine.TryLock(dir), DataFolderLock::State::HeldByOther);
    EXPECT_EQ(mine.holder(), holder);
    EXPECT_FALSE(mine.held());

    std::vector<std::string> lines;
    int sub = engine::Log::Subscribe([&](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(DataFolderLock::ClaimForThisProcess());
    engine::Log::Unsubscribe(sub);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("already running"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find(std::to_string(holder)), std::string::npos) << lines.back();

    Crash(holder);
    EXPECT_EQ(mine.TryLock(dir), DataFolderLock::State::Held) << "a dead process holds nothing";
    EXPECT_EQ(mine.holder(), ::getpid());
}

TEST_F(DataFolderLockTest, TwoLocksInOneProcessExcludeEachOther) {
    DataFolderLock first, second;
    ASSERT_EQ(first.TryLock(dir), DataFolderLock::State::Held);
    // Exclusion is between lock objects, so being in the same process gives the second one no
    // access.
    EXPECT_EQ(second.TryLock(dir), DataFolderLock::State::HeldByOther);
    first.Release();
    EXPECT_EQ(second.TryLock(dir), DataFolderLock::State::Held);
    DataFolderLock other;
    EXPECT_EQ(other.TryLock(dir + "-elsewhere"), DataFolderLock::State::Unavailable) << "no such folder";
}

TEST_F(DataFolderLockTest, ClaimClearsWhatInterruptedSavesLeft) {
    std::ofstream(dir + "/saveData.bin.tmp.99999-3") << "half a save";
    std::ofstream(dir + "/saveData.bin") << "a save";
    EXPECT_TRUE(DataFolderLock::ClaimForThisProcess());
    EXPECT_FALSE(fs::exists(dir + "/saveData.bin.tmp.99999-3"));
    EXPECT_TRUE(fs::exists(dir + "/saveData.bin"));
}

}  // namespace
