/*
 * Exercises the file layer for saves through its static calls: names become paths inside one
 * folder, whole files are written and read, and a read that goes wrong decides what later calls
 * may do to that file. A file that is too large is moved aside so a new one can take its place,
 * while one that fails to read is held against writing, deleting and moving. This state is shared
 * by the whole process, so the fixture points the class at a scratch path before each test and
 * resets it afterwards.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/ScratchDataFolder.h"

using engine::DataFolder;

namespace {

class DataFolderTest : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        dir = testing_support::NewScratchPath("df").string();
        std::filesystem::remove_all(dir);
        // One level below dir, so a name that climbs out with ../ would land in dir, where a test
        // can see it and TearDown removes it.
        DataFolder::SetOverride(dir + "/nested");
    }
    void TearDown() override {
        DataFolder::ResetForTests();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(DataFolderTest, WholeFileRoundTripWithAndWithoutLeadingSlash) {
    EXPECT_FALSE(DataFolder::Exists("/saveData.bin"));
    EXPECT_FALSE(DataFolder::ReadFile("/saveData.bin"));
    // The zero in the middle and the 255 show that content is kept as raw bytes, not as text
    // ending at a zero.
    ASSERT_TRUE(DataFolder::WriteFile("/saveData.bin", {1, 2, 0, 255}));
    EXPECT_TRUE(DataFolder::Exists("saveData.bin"));
    EXPECT_EQ(*DataFolder::ReadFile("saveData.bin"), (std::vector<uint8_t>{1, 2, 0, 255}));
    ASSERT_TRUE(DataFolder::WriteText("/saveData.bin", "shorter"));  // replaced whole
    EXPECT_EQ(*DataFolder::ReadText("/saveData.bin"), "shorter");
    for (const auto& e : std::filesystem::directory_iterator(DataFolder::Path()))
        EXPECT_FALSE(engine::AtomicFile::IsTempName(e.path().filename().string())) << e.path();
    EXPECT_TRUE(DataFolder::Delete("/saveData.bin"));
    EXPECT_FALSE(DataFolder::Exists("/saveData.bin"));
    EXPECT_TRUE(DataFolder::Delete("/challenges.bin"));  // deleting what is not there is fine
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the length, so the last name arrives as three characters with its zero
    // byte; as a plain C string it would shrink to "a". The second name goes down one level and up
    // two, ending above the folder.
    for (std::string_view bad : {"../escape"sv, "/a/../../b"sv, ""sv, "/"sv, "a\0b"sv}) {
        EXPECT_TRUE(DataFolder::FullPath(bad).empty()) << bad;
        EXPECT_FALSE(DataFolder::WriteText(bad, "x")) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/escape"));
}

// A folder under a save's name is in the way of the save, not a save to throw away.
TEST_F(DataFolderTest, AFolderUnderASaveNameIsLeftAlone) {
    std::filesystem::create_directories(DataFolder::FullPath("saveData.bin") + "/inside");
    EXPECT_FALSE(DataFolder::Exists("saveData.bin"));
    EXPECT_FALSE(DataFolder::ReadFile("saveData.bin"));
    EXPECT_FALSE(DataFolder::ReadText("saveData.bin"));
    // ReadFile and ReadText give just an empty result; Read also tells the state and the problem
    // text.
    engine::FileRead r = DataFolder::Read("saveData.bin");
    EXPECT_EQ(r.state, engine::FileState::Unreadable);
    EXPECT_NE(r.problem.find("out of the way"), std::string::npos) << r.problem;
    EXPECT_FALSE(DataFolder::WriteText("saveData.bin", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder::FullPath("saveData.bin") + "/inside"));
}

// A read that fails (a disk error here) holds the file for the launch: it may be fine tomorrow.
TEST_F(DataFolderTest, FileThatFailsToReadIsNeverWrittenOverOrDeleted) {
    ASSERT_TRUE(DataFolder::WriteText("saveData.bin", "progress"));
    ASSERT_TRUE(DataFolder::WriteText("other.bin", "other"));
    // Makes reads of this file fail with the given errno; passing 0 further down lifts it.
    DataFolder::FailReadsForTests("saveData.bin", EIO);
    std::vector<std::string> lines;
    int sub = engine::Log::Subscribe([&](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(DataFolder::ReadFile("saveData.bin"));
    EXPECT_TRUE(DataFolder::IsHeld("saveData.bin"));
    EXPECT_FALSE(DataFolder::WriteText("saveData.bin", "fresh defaults"));
    // A second refusal, so the count of log lines below can tell one per launch from one per save.
    EXPECT_FALSE(DataFolder::WriteText("saveData.bin", "fresh defaults again"));
    EXPECT_FALSE(DataFolder::Delete("saveData.bin"));
    EXPECT_TRUE(DataFolder::MoveAside("saveData.bin").empty());
    EXPECT_TRUE(DataFolder::WriteText("other.bin", "still saved")) << "only that file is held";
    engine::Log::Unsubscribe(sub);
    DataFolder::FailReadsForTests("saveData.bin", 0);
    EXPECT_EQ(DataFolder::ReadText("saveData.bin").value_or(""), "progress");
    EXPECT_EQ(DataFolder::ReadText("other.bin").value_or(""), "still saved");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("disk"), std::string::npos) << lines[0];
    int refusals = 0;
    for (const auto& l : lines)
        refusals += l.find("Not saving over") != std::string::npos;
    EXPECT_EQ(refusals, 1) << "one line for the launch, not one per save";
}

TEST_F(DataFolderTest, FarTooLargeFileIsKeptAsideUnread) {
    const std::string path = DataFolder::FullPath("saveData.bin");
    for (int round = 1; round <= 2; ++round) {
        int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Comes to 3221225472 bytes, which the problem text gives as 3 GiB.
        ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0);  // sparse: 3 GiB that take no disk
        ::close(fd);
        engine::FileRead r = DataFolder::Read("saveData.bin");
        EXPECT_EQ(r.state, engine::FileState::TooLarge);
        EXPECT_TRUE(r.bytes.empty());
        EXPECT_NE(r.problem.find("3 GiB"), std::string::npos) << r.problem;
        // The second round finds .damaged taken and must use .damaged.2, leaving the first copy in
        // place.
        const std::string aside = path + (round == 1 ? ".damaged" : ".damaged.2");
        EXPECT_EQ(std::filesystem::file_size(aside), uint64_t{3} << 30) << "round " << round;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // Each kind of file has its own bound.
    ASSERT_TRUE(DataFolder::WriteText("profile.json", std::string(2000, 'x')));
    // 2000 bytes exceed the bound of 1024, so this read moves the file to profile.json.damaged;
    // under a bound of 4096 the same bytes load.
    EXPECT_EQ(DataFolder::Read("profile.json", 1024).state, engine::FileState::TooLarge);
    EXPECT_EQ(DataFolder::Read("profile.json.damaged", 4096).state, engine::FileState::Loaded);
}

TEST_F(DataFolderTest, ProblemsComeWithTheFixAPlayerCanMake) {
    const std::string file = DataFolder::FullPath("saveData.bin");
    ASSERT_TRUE(DataFolder::WriteText("saveData.bin", "x"));
    struct Case {
        int err;
        const char* says;
    };
    for (Case c : {Case{EIO, "check the disk"}, Case{EISDIR, "out of the way"}, Case{EACCES, "chmod u+rw"},
                   Case{EMFILE, "close other programs"}}) {
        std::string text = DataFolder::DescribeProblem(file, c.err);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
    // Giving a file away takes root. The owner then differs from the running user, which turns the
    // advice from chmod into a chown of the whole folder.
    if (::geteuid() == 0) {
        // Someone else's file, as a run under sudo leaves it for the player (here the roles swap).
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        std::string text = DataFolder::DescribeProblem(file, EACCES);
        EXPECT_NE(text.find("belongs to nobody"), std::string::npos) << text;
        EXPECT_NE(text.find("sudo chown -R root \"" + DataFolder::Path() + "\""), std::string::npos) << text;
    }
}

TEST_F(DataFolderTest, UnwritableFolderMeansNoSavesNotACrash) {
    // Folders cannot be made under /proc even by root, so this fails for whoever runs the test.
    DataFolder::SetOverride("/proc/wakeflip-cannot-exist");
    EXPECT_TRUE(DataFolder::Path().empty());
    EXPECT_FALSE(DataFolder::WriteText("x", "y"));
    EXPECT_FALSE(DataFolder::ReadFile("x"));
}

}  // namespace
