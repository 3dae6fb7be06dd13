#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/ScratchDataFolder.h"

using engine::DataFolder;
using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
  protected:
    std::string dir;
    std::vector<std::string> errors;
    int listener = 0;
    void SetUp() override {
        dir = testing_support::NewScratchPath("kv").string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        DataFolder::SetOverride(dir);
        listener = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning) errors.push_back(line);
        });
    }
    void TearDown() override {
        engine::Log::Unsubscribe(listener);
        KeyValueStore::CloseShared();
        DataFolder::ResetForTests();
        fs::remove_all(dir);
    }
    std::string File() const { return dir + "/prefs.sqlite"; }
};

TEST_F(KeyValueStoreTest, IntegersAndStringsSurviveReopening) {
    {
        KeyValueStore kv(File());
        EXPECT_TRUE(kv.persistent());
        EXPECT_FALSE(kv.HasKey("SoundEnabled"));
        EXPECT_EQ(kv.GetInt("SoundEnabled", 7), 7);
        EXPECT_TRUE(kv.SetInt("SoundEnabled", 0));
        EXPECT_TRUE(kv.SetInt("big", int64_t{1} << 40));
        EXPECT_TRUE(kv.SetString("lastSessionTime", "638712345678901234"));
        EXPECT_TRUE(kv.SetString("中文", std::string("a\0b", 3)));
        EXPECT_TRUE(kv.SetString("'; DROP TABLE prefs; --", "x"));  // keys are data, never SQL
        EXPECT_TRUE(kv.SetInt("replaced", 1));
        EXPECT_TRUE(kv.SetString("replaced", "now text"));
    }
    KeyValueStore kv(File());
    EXPECT_TRUE(kv.HasKey("SoundEnabled"));
    EXPECT_EQ(kv.GetInt("SoundEnabled", 7), 0);
    EXPECT_EQ(kv.GetInt("big"), int64_t{1} << 40);
    EXPECT_EQ(kv.GetString("lastSessionTime"), "638712345678901234");
    EXPECT_EQ(kv.GetString("中文"), std::string("a\0b", 3));
    EXPECT_EQ(kv.GetString("'; DROP TABLE prefs; --"), "x");
    // The other kind of value reads as absent, so a caller's default applies.
    EXPECT_EQ(kv.GetInt("replaced", -1), -1);
    EXPECT_EQ(kv.GetString("replaced"), "now text");
    EXPECT_EQ(kv.GetString("SoundEnabled", "fallback"), "fallback");
    EXPECT_TRUE(errors.empty());
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    KeyValueStore kv(File());
    kv.SetInt("a", 1);
    kv.SetString("b", "2");
    kv.SetInt("c", 3);
    EXPECT_TRUE(kv.DeleteKey("a"));
    EXPECT_TRUE(kv.DeleteKey("never-there"));
    EXPECT_FALSE(kv.HasKey("a"));
    EXPECT_TRUE(kv.HasKey("b"));
    EXPECT_TRUE(kv.DeleteAll());
    EXPECT_TRUE(kv.Flush());
    EXPECT_FALSE(kv.HasKey("b"));
    EXPECT_FALSE(kv.HasKey("c"));
    KeyValueStore again(File());
    EXPECT_FALSE(again.HasKey("b"));
}

TEST_F(KeyValueStoreTest, DamagedDatabaseIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string header = "SQLite format 3";
    header.push_back('\0');
    const Case cases[] = {
        {"garbage", "this is not a database at all, just some words and more words"},
        {"header then garbage", header + std::string(4000, '\x5A')},
    };
    for (const auto& c : cases) {
        errors.clear();
        fs::remove(File());
        fs::remove(File() + ".damaged");
        { std::ofstream(File(), std::ios::binary) << c.bytes; }
        KeyValueStore kv(File());
        EXPECT_TRUE(kv.persistent()) << c.what;
        EXPECT_FALSE(kv.HasKey("x")) << c.what;
        EXPECT_TRUE(kv.SetInt("x", 5)) << c.what;
        EXPECT_EQ(kv.GetInt("x"), 5) << c.what;
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_NE(errors.front().find("damaged"), std::string::npos) << errors.front();
        std::ifstream aside(File() + ".damaged", std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, c.bytes) << c.what << ": the damaged file is kept, not destroyed";
    }
}

TEST_F(KeyValueStoreTest, UnopenablePathFallsBackToMemory) {
    KeyValueStore kv("/proc/wakeflip-no-such-dir/prefs.sqlite");
    EXPECT_FALSE(kv.persistent());
    EXPECT_TRUE(kv.SetInt("VibrationEnabled", 1));
    EXPECT_EQ(kv.GetInt("VibrationEnabled"), 1);
    EXPECT_TRUE(kv.Flush());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find("damaged"), std::string::npos)
        << "there was no file to call damaged: " << errors[0];
}

TEST_F(KeyValueStoreTest, SharedStoreLivesInTheDataFolder) {
    KeyValueStore::Shared().SetInt("MusicEnabled", 1);
    KeyValueStore::CloseShared();
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_EQ(KeyValueStore::Shared().GetInt("MusicEnabled"), 1);
}

}  // namespace
