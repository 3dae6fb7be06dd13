// Saves written by the save files' own thread: the files come out as saves written at once would
// leave them, reads see the last save, a failing write is still logged, and switching off or
// flushing waits for what is queued.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/CurrentMissions.h"
#include "core/SaveCodec.h"
#include "core/SaveFiles.h"
#include "engine/platform/AtomicFile.h"
#include "tests/core/SaveTestSupport.h"
#include "tests/support/FileSizeLimit.h"

namespace fs = std::filesystem;

namespace {

using SaveWriterTest = SaveTest;

// Background writes for one scope, switched off (queued writes finished) whatever happens in it.
struct InBackground {
    InBackground() { SaveFiles::WriteInBackground(true); }
    ~InBackground() { SaveFiles::WriteInBackground(false); }
};

std::map<std::string, std::vector<uint8_t>> FilesIn(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("saveData", 0) != 0 && name.rfind("ShopSave", 0) != 0 && name.rfind("MissionSave", 0) != 0)
            continue;  // the settings database and the like are not the save files' business
        std::ifstream in(e.path(), std::ios::binary);
        files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

// A round of play's saves: progress changing and unchanged, the owned boats, the missions, and a
// reset, in the order the game makes them.
void PlayAndSave() {
    Var::LoadData();
    Var::LoadShopData();
    for (int i = 0; i < 6; ++i) {
        Var::totalScore = 100.0 * i;
        Var::gameCount = i / 2;
        Var::SaveData();
        Var::SaveData();  // unchanged
        if (i == 2) {
            Var::boughtShips.push_back("Yacht3");
            Var::SaveShopData();
        }
        if (i == 3) {
            CurrentMissions missions;
            missions.missions[1].reward = 25;
            Var::SaveMissionData(missions);
        }
    }
    Var::ResetData();
    Var::totalScore = 42;
    Var::SaveData();
}

TEST_F(SaveWriterTest, BackgroundSavesLeaveTheFilesThatSavesWrittenAtOnceLeave) {
    const std::string atOnce = dir + "-at-once";
    fs::remove_all(atOnce);
    engine::DataFolder::SetOverride(atOnce);
    PlayAndSave();
    const auto expected = FilesIn(atOnce);
    engine::KeyValueStore::CloseShared();
    fs::remove_all(atOnce);

    ResetVar();
    engine::DataFolder::SetOverride(dir);
    {
        InBackground background;
        PlayAndSave();
        EXPECT_TRUE(SaveFiles::Flush());
        EXPECT_EQ(FilesIn(dir), expected);
    }
    ASSERT_EQ(expected.size(), 3u) << "progress, owned boats and missions";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveWriterTest, AReadRightAfterABackgroundSaveSeesThatSave) {
    InBackground background;
    for (int i = 1; i <= 20; ++i) {
        Var::totalScore = i;
        Var::startingLevel = i % 7;
        Var::SaveData();
        SaveData read;
        ASSERT_EQ(SaveFiles::ReadProgress(read), SaveFileRead::Loaded) << "save " << i;
        EXPECT_EQ(read.totalScore, static_cast<double>(i));
        EXPECT_EQ(read.startingLevel, i % 7);
    }
}

TEST_F(SaveWriterTest, SwitchingOffLeavesEveryQueuedSaveOnTheDisk) {
    std::vector<uint8_t> last;
    {
        InBackground background;
        for (int i = 1; i <= 30; ++i) {
            Var::totalScore = 10.0 * i;
            SaveData record;
            record.CreateSaveData();
            last = SaveCodec::Encode(record);
            EXPECT_TRUE(SaveFiles::WriteProgress(record));
        }
    }
    EXPECT_EQ(Bytes("saveData.bin"), last);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(engine::AtomicFile::IsTempName(e.path().filename().string())) << e.path();
    EXPECT_TRUE(SaveFiles::Flush()) << "nothing left to wait for";
}

TEST_F(SaveWriterTest, AFailedBackgroundWriteIsLoggedKeepsTheFileAndIsReportedOnce) {
    Var::totalScore = 500;
    Var::SaveData();
    const auto before = Bytes("saveData.bin");
    InBackground background;
    Var::totalScore = 900;
    // The limit holds for the writer's thread too, and the flush keeps the write inside it.
    testing_support::FileSizeLimit full;
    ASSERT_TRUE(full.ok());
    SaveData record;
    record.CreateSaveData();
    const bool queued = SaveFiles::WriteProgress(record);
    const bool flushed = SaveFiles::Flush();
    full.Lift();
    EXPECT_TRUE(queued);
    EXPECT_FALSE(flushed);
    EXPECT_TRUE(Logged("saveData.bin"));
    EXPECT_EQ(Bytes("saveData.bin"), before);
    EXPECT_TRUE(SaveFiles::Flush()) << "the failure was told once";
    // The next save gets through.
    Var::SaveData();
    EXPECT_TRUE(SaveFiles::Flush());
    EXPECT_EQ(SaveCodec::DecodeSaveData(Bytes("saveData.bin"))->totalScore, 900.0);
}

}  // namespace
