/*
 * Exercises replacing a file by writing a temporary one and renaming it, both as one Replace call
 * and as its two steps, WriteTemp and Commit. Taking the steps apart lets a test look at the disk
 * between them, where a crash would strike. Several tests end by listing the folder, so a leftover
 * temporary file fails them just as wrong content does.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/platform/AtomicFile.h"
#include "tests/support/ScratchDataFolder.h"

using engine::AtomicFile;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so comparisons with non-empty text also
// catch a missing file.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Owns nothing: a string made from a literal in the argument dies with the full expression, so
// pass the span straight into the call.
std::span<const uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

class AtomicFileTest : public ::testing::Test {
  protected:
    testing_support::ScratchDataFolder scratch_{"atomic"};
    fs::path dir = scratch_.path();
    std::string path = (dir / "saveData.bin").string();
    void SetUp() override { fs::create_directories(dir); }
};

TEST_F(AtomicFileTest, OldContentSurvivesUntilTheRename) {
    ASSERT_TRUE(AtomicFile::Replace(path, Span("old progress")));
    std::string temp = AtomicFile::WriteTemp(path, Span("new"));  // a crash here...
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(Slurp(path), "old progress");  // ...leaves the old file whole
    EXPECT_EQ(Slurp(temp), "new");
    ASSERT_TRUE(AtomicFile::Commit(temp, path));
    EXPECT_EQ(Slurp(path), "new");
    EXPECT_EQ(Names(dir), std::set<std::string>{"saveData.bin"});

    EXPECT_FALSE(AtomicFile::Commit(temp, path)) << "nothing to commit";
    EXPECT_EQ(Slurp(path), "new");
    EXPECT_FALSE(AtomicFile::Replace((dir / "missing" / "x.bin").string(), Span("y")));
}

// Two writers of one file (two copies of the game, or the game and the save tool) each publish
// exactly what they wrote: one temporary name for both let the first rename publish the second's
// half-written file and failed the second's rename.
TEST_F(AtomicFileTest, InterleavedWritersEachPublishTheirOwnContent) {
    std::string first = AtomicFile::WriteTemp(path, Span("first writer"));
    std::string second = AtomicFile::WriteTemp(path, Span("second writer"));
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    ASSERT_TRUE(AtomicFile::Commit(first, path));
    EXPECT_EQ(Slurp(path), "first writer");
    ASSERT_TRUE(AtomicFile::Commit(second, path));
    EXPECT_EQ(Slurp(path), "second writer");
    EXPECT_EQ(Names(dir), std::set<std::string>{"saveData.bin"});
}

TEST_F(AtomicFileTest, TwoProcessesSavingAtOnceLoseNoSave) {
    // Different letters and lengths, so a torn or mixed file matches neither string.
    const std::string mine(3000, 'p'), theirs(5000, 'c');
    constexpr int kSaves = 40;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The failure count travels back as the exit status, which keeps eight bits; at most 40
        // fits. Leaving through _exit keeps the child out of the fixture's clean-up.
        int failed = 0;
        for (int i = 0; i < kSaves; ++i)
            failed += AtomicFile::Replace(path, Span(theirs)) ? 0 : 1;
        ::_exit(failed);
    }
    int failed = 0;
    for (int i = 0; i < kSaves; ++i)
        failed += AtomicFile::Replace(path, Span(mine)) ? 0 : 1;
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves of the other process failed";
    EXPECT_EQ(failed, 0);
    const std::string last = Slurp(path);
    EXPECT_TRUE(last == mine || last == theirs) << "a mix of " << last.size() << " bytes";
    EXPECT_EQ(Names(dir), std::set<std::string>{"saveData.bin"});
}

TEST_F(AtomicFileTest, StaleTemporaryFilesAreRecognisedAndRemoved) {
    // Two of these go: the plain .tmp ending and .tmp.4242-7, with a number on both sides of the
    // dash. Others lack a part: a.tmp.12- has no second number, b.tmp.x-1 no first one, .tmp no
    // file name before it.
    for (const char* name : {"saveData.bin", "saveData.bin.tmp", "ShopSave.dat.tmp.4242-7", "notes.tmp.txt",
                             "a.tmp.12-", "b.tmp.x-1", ".tmp"})
        std::ofstream(dir / name) << "x";
    // The name fits the pattern but belongs to a folder, which must stay.
    fs::create_directories(dir / "folder.tmp.1-1");
    EXPECT_EQ(AtomicFile::RemoveStaleTemps(dir.string()), 2);
    EXPECT_EQ(Names(dir), (std::set<std::string>{"saveData.bin", "notes.tmp.txt", "a.tmp.12-", "b.tmp.x-1",
                                                 ".tmp", "folder.tmp.1-1"}));
}

}  // namespace
