#include <gtest/gtest.h>

#include <filesystem>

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
    ASSERT_TRUE(DataFolder::WriteFile("/saveData.bin", {1, 2, 0, 255}));
    EXPECT_TRUE(DataFolder::Exists("saveData.bin"));
    EXPECT_EQ(*DataFolder::ReadFile("saveData.bin"), (std::vector<uint8_t>{1, 2, 0, 255}));
    ASSERT_TRUE(DataFolder::WriteText("/saveData.bin", "shorter"));  // replaced whole
    EXPECT_EQ(*DataFolder::ReadText("/saveData.bin"), "shorter");
    EXPECT_FALSE(std::filesystem::exists(DataFolder::FullPath("saveData.bin.tmp")));
    EXPECT_TRUE(DataFolder::Delete("/saveData.bin"));
    EXPECT_FALSE(DataFolder::Exists("/saveData.bin"));
    EXPECT_TRUE(DataFolder::Delete("/challenges.bin"));  // deleting what is not there is fine
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
    using namespace std::string_view_literals;
    for (std::string_view bad : {"../escape"sv, "/a/../../b"sv, ""sv, "/"sv, "a\0b"sv}) {
        EXPECT_TRUE(DataFolder::FullPath(bad).empty()) << bad;
        EXPECT_FALSE(DataFolder::WriteText(bad, "x")) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/escape"));
}

TEST_F(DataFolderTest, AFolderUnderASaveNameReadsAsMissing) {
    std::filesystem::create_directories(DataFolder::FullPath("saveData.bin"));
    EXPECT_FALSE(DataFolder::Exists("saveData.bin"));
    EXPECT_FALSE(DataFolder::ReadFile("saveData.bin"));
    EXPECT_FALSE(DataFolder::ReadText("saveData.bin"));
}

TEST_F(DataFolderTest, UnwritableFolderMeansNoSavesNotACrash) {
    DataFolder::SetOverride("/proc/wakeflip-cannot-exist");
    EXPECT_TRUE(DataFolder::Path().empty());
    EXPECT_FALSE(DataFolder::WriteText("x", "y"));
    EXPECT_FALSE(DataFolder::ReadFile("x"));
}

}  // namespace
