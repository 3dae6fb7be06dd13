/*
 * Runs the save and load paths of Var, SaveFiles and SaveCodec against files in a test folder,
 * then checks both the variables and the bytes left on disk. A typical case puts a file or stored
 * keys in place, calls a load, and compares Var with what was stored or with the defaults. Var and
 * the key-value store are shared by the process, so cases that stand for a later launch call
 * ResetVar before loading again; without it, old values could pass for loaded ones. Log messages
 * gather in `warnings`, which tells expected faults from silent ones. The central rule is that a
 * file which cannot be used is set aside or left in place, not lost.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/CurrentMissions.h"
#include "core/SaveCodec.h"
#include "core/SaveFiles.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/serial/NrbfWriter.h"
#include "tests/core/SaveTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/engine/platform/AsAnotherUser.h"
#include "tests/engine/serial/NrbfTestSupport.h"

namespace fs = std::filesystem;

namespace {

using SaveFilesTest = SaveTest;
// Returns a reference to the one shared store, so keys set here are the ones Var::LoadData imports
// and Var::ResetData clears.
engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Shared();
}

TEST_F(SaveFilesTest, FirstLaunchGivesDefaultsAndWritesTheProgressFile) {
    Var::LoadData();
    EXPECT_TRUE(fs::exists(Path("saveData.bin")));
    // CreateSaveData fills the record from Var, so one comparison with a default record covers the
    // loaded progress instead of a check per field.
    SaveData now;
    now.CreateSaveData();
    SaveData expected;
    expected.recievedUpdate2 = true;  // the record always writes true
    EXPECT_EQ(now, expected);
    EXPECT_FALSE(Var::recievedUpdate2)
        << "nothing imported, so the interface still runs its first-launch step";
    Var::LoadShopData();
    EXPECT_EQ(Var::boughtShips, std::vector<std::string>{"Jetski4"});
    EXPECT_EQ(Var::selectedShipName, "Jetski4");
    // A missing file is the normal state on a first launch, so neither load may report it.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFilesTest, OlderKeysAreImportedOnceIntoTheirNewFields) {
    Store().SetString("selectedShipName", "Speedster2");
    Store().SetInt("recievedUpdate2", 1);
    // Scores and distances are held as text in the store and must be parsed on import, while
    // counts and levels are plain integers.
    Store().SetString("bestEndOfRunScore", "1234.5");
    Store().SetInt("bestFlipsInRun", 12);
    Store().SetInt("perfectLandingStreak", 4);
    Store().SetInt("gameCount", 70);
    Store().SetInt("missionsSeen", 8);
    // This key lands in flipCount, not in the field that shares its name: after the load flipCount
    // is 300 and Var::totalFlips is still 0.
    Store().SetInt("totalFlips", 300);
    Store().SetInt("startingLevel", 6);
    Store().SetString("totalScore", "98765.25");
    Store().SetInt("secondCurrency", 55);
    Store().SetString("totalDistance", "1E+5");  // the older runtime's round-trip text
    Store().SetInt("speedLevel", 2);
    // The value moves to a field with another name: fuelTankLevel 7 becomes boostLevel 7, just as
    // flipPointLevel 9 becomes earningLevel 9 below.
    Store().SetInt("fuelTankLevel", 7);
    Store().SetInt("flipPointLevel", 9);
    Store().SetInt("offlinePointLevel", 3);
    Store().SetString("bestDistance", "not a number");
    Store().SetString("bestTravelDistance", "0.1");
    Store().SetInt("tutorialCompleted", 1);

    Var::LoadData();
    EXPECT_EQ(Var::selectedShipName, "Speedster2");
    EXPECT_TRUE(Var::recievedUpdate2);
    EXPECT_EQ(Var::bestEndOfRunScore, 1234.5);
    EXPECT_EQ(Var::bestFlipsInRun, 12);
    EXPECT_EQ(Var::perfectLandingStreak, 4);
    EXPECT_EQ(Var::gameCount, 70);
    EXPECT_EQ(Var::missionsSeen, 8);
    EXPECT_EQ(Var::flipCount, 300);
    EXPECT_EQ(Var::totalFlips, 0);
    EXPECT_EQ(Var::startingLevel, 6);
    EXPECT_EQ(Var::totalScore, 98765.25);
    EXPECT_EQ(Var::secondCurrency, 55);
    EXPECT_EQ(Var::totalDistance, 100000.0);
    EXPECT_EQ(Var::speedLevel, 2);
    EXPECT_EQ(Var::boostLevel, 7);
    EXPECT_EQ(Var::earningLevel, 9);
    EXPECT_EQ(Var::offlinePointLevel, 3);
    EXPECT_EQ(Var::bestDistance, 0.0);
    EXPECT_TRUE(Logged("bestDistance")) << "unreadable text is reported, and the default used";
    EXPECT_EQ(Var::bestTravelDistance, 0.1);
    EXPECT_TRUE(Var::tutorialCompleted);

    // The file now exists, so the next launch reads it and the keys no longer matter.
    ASSERT_TRUE(fs::exists(Path("saveData.bin")));
    // The key now disagrees with the file, 1 against 55, so a second import would show up as
    // secondCurrency 1.
    Store().SetInt("secondCurrency", 1);
    ResetVar();
    Var::LoadData();
    EXPECT_EQ(Var::secondCurrency, 55);
    EXPECT_EQ(Var::boostLevel, 7);
}

// Each case replaces the progress file with unusable bytes and expects three results: the bytes
// kept under the .damaged name, a decodable new progress file, and the owned boats still loadable
// from their own file.
TEST_F(SaveFilesTest, DamagedProgressFileIsKeptAsideAndTheOwnedBoatsSurvive) {
    std::vector<uint8_t> good = SaveCodec::Encode(DistinctSaveData());
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> flipped = good;
    // Toggles one bit of the first byte, so the length and the rest of the stream stay right and
    // only the start is wrong.
    flipped[0] ^= 0x40;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The last case is a well-formed stream holding a shop record, so the decoder has to check
    // which record it got and not just that the stream parses.
    const Case cases[] = {
        {"empty", {}},
        {"cut in half", truncated},
        {"no stream header", flipped},
        {"another record", SaveCodec::Encode(ShopData{{"Jetski4"}})},
    };
    for (const auto& c : cases) {
        // A .damaged file left from the previous case would push the next copy to a numbered name,
        // and the comparison below would then read the old bytes.
        for (const char* f : {"saveData.bin", "saveData.bin.damaged", "ShopSave.dat"})
            fs::remove(Path(f));
        warnings.clear();
        ResetVar();
        Var::boughtShips = {"Jetski4", "Yacht3"};
        Var::SaveShopData();
        Put("saveData.bin", c.bytes);

        Var::LoadData();
        EXPECT_TRUE(Logged("damaged")) << c.what;
        EXPECT_EQ(Bytes("saveData.bin.damaged"), c.bytes) << c.what << ": the damaged file is kept";
        auto fresh = SaveCodec::DecodeSaveData(Bytes("saveData.bin"));
        EXPECT_TRUE(fresh) << c.what << ": a usable progress file replaces it";
        EXPECT_EQ(Var::totalScore, 0.0) << c.what;
        // After a first launch this flag is false and the interface runs its reset step; after
        // damage it must be true, although the progress values are defaults in both situations.
        EXPECT_TRUE(Var::recievedUpdate2) << c.what << ": the interface must not reset the owned boats";
        // Emptied first, so the two boats can only come from the shop file.
        Var::boughtShips.clear();
        Var::LoadShopData();
        EXPECT_EQ(Var::boughtShips, (std::vector<std::string>{"Jetski4", "Yacht3"})) << c.what;
    }
}

TEST_F(SaveFilesTest, SecondDamageDoesNotOverwriteTheFirstCopy) {
    Put("saveData.bin", {1, 2, 3});
    Var::LoadData();
    // The first load has already put a fresh progress file here, so this damages the replacement
    // and forces a second copy, which takes the suffix .2.
    Put("saveData.bin", {4, 5});
    Var::LoadData();
    EXPECT_EQ(Bytes("saveData.bin.damaged"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Bytes("saveData.bin.damaged.2"), (std::vector<uint8_t>{4, 5}));
}

TEST_F(SaveFilesTest, DamagedShopFileIsKeptAsideAndTheDefaultBoatOwned) {
    Put("ShopSave.dat", {0, 1, 0, 0, 0, 0xFF});
    // Yacht3 is not in the fallback list, so the selection has to change with it; otherwise the
    // player would have a boat selected that is not owned.
    Var::selectedShipName = "Yacht3";
    Var::LoadShopData();
    EXPECT_EQ(Var::boughtShips, std::vector<std::string>{"Jetski4"});
    EXPECT_EQ(Var::selectedShipName, "Jetski4");
    EXPECT_EQ(Bytes("ShopSave.dat.damaged"), (std::vector<uint8_t>{0, 1, 0, 0, 0, 0xFF}));
    EXPECT_TRUE(Logged("shop file"));
}

// A save this launch cannot read (left behind by a run under sudo) is the player's progress all the
// same: it must stay where it is, and nothing this launch saves may take its place.
TEST_F(SaveFilesTest, UnreadableSaveFilesStayInPlaceAndAreNotSavedOver) {
    SaveData stored = DistinctSaveData();
    // Three scores tell the outcomes apart: 777 means the stored file was read, 0 means defaults,
    // and 5 is what the later save tries to write.
    stored.totalScore = 777;
    const std::vector<uint8_t> progress = SaveCodec::Encode(stored);
    const std::vector<uint8_t> shop = SaveCodec::Encode(ShopData{{"Jetski4", "Yacht3"}});
    // Each turn blocks one file and leaves the other readable, which shows that one unreadable
    // file does not keep the other from being used.
    for (const char* unreadable : {"saveData.bin", "ShopSave.dat"}) {
        for (const char* f : {"saveData.bin", "ShopSave.dat"})
            fs::remove(Path(f));
        Put("saveData.bin", progress);
        Put("ShopSave.dat", shop);
        testing_support::AsAnotherUser::HandOver(dir);
        testing_support::AsAnotherUser::MakeUnreadable(Path(unreadable));
        // The body collects its findings as text and returns them; an empty report means success,
        // and the comparison after the run turns anything else into a failure.
        const std::string report = testing_support::AsAnotherUser::Run([&]() -> std::string {
            std::string bad;
            Var::LoadData();
            Var::LoadShopData();
            if (std::string(unreadable) == "saveData.bin") {
                if (Var::totalScore != 0) bad += " progress was read;";
                if (!Var::recievedUpdate2) bad += " the interface would reset the owned boats;";
                if (Var::boughtShips != std::vector<std::string>{"Jetski4", "Yacht3"})
                    bad += " the readable shop file was not used;";
            } else {
                if (Var::totalScore != 777) bad += " the readable progress was not used;";
                if (Var::boughtShips != std::vector<std::string>{"Jetski4"}) bad += " odd owned boats;";
            }
            // Makes the progress differ from what is stored, so the save cannot be skipped as
            // unchanged and really has to be refused when the progress file is the unreadable one.
            Var::totalScore = 5;
            Var::SaveData();
            Var::SaveShopData();
            // Saves again because the refusal must last for the whole launch, not just for the
            // first attempt.
            Var::SaveData();
            if (!Logged("cannot be read")) bad += " no line says the file cannot be read;";
            if (!Logged("chown") && !Logged("chmod")) bad += " no line tells how to fix it;";
            for (const auto& w : warnings)
                if (w.find("damaged") != std::string::npos) bad += " called damaged: " + w + ";";
            return bad;
        });
        EXPECT_EQ(report, "") << unreadable;
        EXPECT_EQ(Bytes(unreadable), std::string(unreadable) == "saveData.bin" ? progress : shop)
            << unreadable << " was saved over";
        for (const char* f : {"saveData.bin.damaged", "ShopSave.dat.damaged"})
            EXPECT_FALSE(fs::exists(Path(f))) << unreadable << ": " << f;
    }
}

// The missions screen draws new missions when the file gives none, and saves them at once: over a
// mission file that only failed to read, that save must not land.
TEST_F(SaveFilesTest, MissionFileThatFailsToReadIsNotReplacedByNewMissions) {
    CurrentMissions stored;
    stored.missions = {MissionSaveData{ChallengeType::DoubleFlips, 5, true, 20},
                       MissionSaveData{ChallengeType::Wins, 2, false, 10},
                       MissionSaveData{ChallengeType::TotalFlips, 50, false, 15}};
    ASSERT_TRUE(Var::SaveMissionData(stored));
    const auto before = Bytes("MissionSave.dat");
    // Only reading fails here; the file itself is intact, which is why it must neither be replaced
    // nor be set aside as damaged.
    engine::DataFolder::FailReadsForTests(Var::missionSaveString, EIO);
    EXPECT_FALSE(Var::LoadMissionData());
    EXPECT_TRUE(Logged("cannot be read"));
    CurrentMissions drawn = stored;
    // The stored mission has complete set to true, so if this save landed, the byte comparison
    // below would notice it.
    drawn.missions[0].complete = false;
    EXPECT_FALSE(Var::SaveMissionData(drawn));
    EXPECT_EQ(Bytes("MissionSave.dat"), before);
    EXPECT_FALSE(fs::exists(Path("MissionSave.dat.damaged")));
}

// What the game writes is a few kilobytes; a file of gigabytes is not a save, and reading it whole
// would take that much memory.
TEST_F(SaveFilesTest, FarTooLargeProgressFileIsKeptAsideUnread) {
    // 3 << 30 is 3,221,225,472 bytes, which does not fit a 32-bit int, hence the 64-bit operand.
    const uint64_t size = uint64_t{3} << 30;
    // Nothing has been saved yet, and the plain open below would not create a missing folder.
    fs::create_directories(dir);
    {
        int fd = ::open(Path("saveData.bin").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);  // sparse: no disk, no memory
        ::close(fd);
    }
    Var::boughtShips = {"Jetski4", "Yacht3"};
    Var::SaveShopData();
    Var::LoadData();
    EXPECT_TRUE(Logged("too large")) << (warnings.empty() ? "" : warnings.front());
    EXPECT_EQ(fs::file_size(Path("saveData.bin.damaged")), size) << "kept aside, not deleted";
    EXPECT_TRUE(SaveCodec::DecodeSaveData(Bytes("saveData.bin"))) << "a fresh progress file";
    EXPECT_TRUE(Var::recievedUpdate2) << "the owned boats survive";
}

TEST_F(SaveFilesTest, ShopFilesFromUsAndFromTheDotNetFormatter) {
    // The middle name is not ASCII, so the round trip also covers strings whose byte length
    // differs from their character count.
    Var::boughtShips = {"Jetski4", "快艇", "Yacht3"};
    Var::SaveShopData();
    Var::boughtShips.clear();
    Var::LoadShopData();
    EXPECT_EQ(Var::boughtShips, (std::vector<std::string>{"Jetski4", "快艇", "Yacht3"}));

    Put("ShopSave.dat", nrbf_test::ReadFixture("dotnet-shop.bin"));
    Var::LoadShopData();
    // The list is taken as stored: the order is kept and the second Jetski4 is not dropped.
    EXPECT_EQ(Var::boughtShips, (std::vector<std::string>{"Jetski4", "Speedster2", "Yacht3", "Jetski4"}));
}

TEST_F(SaveFilesTest, SaveInterruptedBeforeTheRenameLeavesTheOldFileReadable) {
    Var::totalScore = 500;
    Var::SaveData();
    Var::totalScore = 900;
    SaveData newer;
    newer.CreateSaveData();
    // The crash: the new content is on the disk under the temporary name, the rename never ran.
    const std::string temp = engine::AtomicFile::WriteTemp(Path("saveData.bin"), SaveCodec::Encode(newer));
    ASSERT_FALSE(temp.empty());
    ResetVar();
    Var::LoadData();
    EXPECT_EQ(Var::totalScore, 500.0);
    EXPECT_TRUE(warnings.empty());
    // 901 rather than 900, because 900 is what the leftover temporary file holds and the reload
    // must be seen to come from the real file.
    Var::totalScore = 901;
    Var::SaveData();
    ResetVar();
    Var::LoadData();
    EXPECT_EQ(Var::totalScore, 901.0);
    // The next launch, once the folder is its own, clears what the interrupted save left.
    EXPECT_TRUE(fs::exists(temp));
    // Loading and saving both left the temporary file alone; it goes only when this process claims
    // the folder.
    EXPECT_TRUE(engine::DataFolderLock::ClaimForThisProcess());
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(fs::exists(Path("saveData.bin")));
}

TEST_F(SaveFilesTest, FailedWriteKeepsThePreviousFileAndVar) {
    Var::totalScore = 500;
    Var::SaveData();
    auto before = Bytes("saveData.bin");
    // The record has to differ from the file, since an unchanged save is skipped and would not
    // reach the size limit.
    Var::totalScore = 900;
    SaveData record;
    record.CreateSaveData();
    testing_support::FileSizeLimit full;
    ASSERT_TRUE(full.ok());
    // The result is stored and checked after Lift, so that output from a failing assertion is not
    // itself cut by the limit.
    const bool written = SaveFiles::WriteProgress(record);
    full.Lift();
    EXPECT_FALSE(written);
    EXPECT_TRUE(Logged("saveData.bin"));
    EXPECT_EQ(Bytes("saveData.bin"), before);
    EXPECT_EQ(Var::totalScore, 900.0);
    // A failed write must also remove its own temporary file, or each failure would leave one more
    // behind.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(engine::AtomicFile::IsTempName(e.path().filename().string())) << e.path();
}

TEST_F(SaveFilesTest, AnUnchangedSaveLeavesTheFileAloneAndAnyDifferenceOnDiskIsWrittenOver) {
    // A save goes to a temporary file that is renamed over the old one, so a replaced file has a
    // new inode number and an equal number means it was left alone. Zero stands for a failed stat
    // and is ruled out before the comparison.
    auto inode = [this] {
        struct stat st {};
        return ::stat(Path("saveData.bin").c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    Var::totalScore = 500;
    Var::SaveData();
    const auto saved = Bytes("saveData.bin");
    const ino_t first = inode();
    ASSERT_NE(first, ino_t{0});
    // The same progress again: nothing to write, the file is not replaced.
    Var::SaveData();
    EXPECT_EQ(inode(), first);
    EXPECT_EQ(Bytes("saveData.bin"), saved);

    // Whatever else the disk holds is written over with the progress.
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const std::vector<Case> cases = {
        {"removed", [this] { fs::remove(Path("saveData.bin")); }},
        {"same size, other bytes",
         [this, &saved] {
             auto other = saved;
             // One changed byte in the middle keeps the size equal, so a check of the length alone
             // would wrongly skip the save.
             other[other.size() / 2] ^= 0x5A;
             Put("saveData.bin", other);
         }},
        {"longer",
         [this, &saved] {
             auto longer = saved;
             // The file still begins with the right bytes, so comparing only as far as the
             // record's length would miss the extra one.
             longer.push_back(0);
             Put("saveData.bin", longer);
         }},
        {"shorter",
         [this, &saved] { Put("saveData.bin", std::vector<uint8_t>(saved.begin(), saved.end() - 1)); }},
    };
    for (const Case& c : cases) {
        // Var is not touched between cases, so each save has the same record to write and must
        // bring back exactly the bytes in `saved`.
        c.spoil();
        Var::SaveData();
        EXPECT_EQ(Bytes("saveData.bin"), saved) << c.what;
    }
    // A changed record is written, as always.
    Var::totalScore = 600;
    Var::SaveData();
    EXPECT_NE(Bytes("saveData.bin"), saved);
}

TEST_F(SaveFilesTest, MissionFileRoundTripsAndAnyDamageReadsAsNone) {
    EXPECT_FALSE(Var::LoadMissionData()) << "no file";
    CurrentMissions missions;
    // The values 2.5 and 1e9 check that targets survive as floating-point numbers, with a fraction
    // and with a large size.
    missions.missions = {MissionSaveData{ChallengeType::DoubleFlips, 5, true, 20},
                         MissionSaveData{ChallengeType::CrashOutXTimes, 2.5, false, 10},
                         MissionSaveData{ChallengeType::Wins, 1e9, false, 0}};
    ASSERT_TRUE(Var::SaveMissionData(missions));
    EXPECT_EQ(Var::LoadMissionData(), missions);

    Put("MissionSave.dat", nrbf_test::ReadFixture("dotnet-missions.bin"));
    auto dotnet = Var::LoadMissionData();
    ASSERT_TRUE(dotnet);
    EXPECT_EQ(dotnet->missions[0], (MissionSaveData{ChallengeType::TotalFlips, 50, false, 10}));
    EXPECT_EQ(dotnet->missions[1], (MissionSaveData{ChallengeType::RampJumps, 12.5, true, 25}));
    EXPECT_EQ(dotnet->missions[2], (MissionSaveData{ChallengeType::CrashOutXTimes, 3, false, 40}));

    // Builds a valid stream with the wrong number of missions, by editing the object graph rather
    // than the encoded bytes.
    engine::NrbfGraph two = SaveCodec::ToGraph(missions);
    for (auto& node : two.nodes)
        if (auto* a = std::get_if<engine::NrbfArray>(&node)) {
            // The element and the length have to change together: three missions minus one leaves
            // two, and the length says 2, so the stream stays consistent and only the mission
            // count can be the reason for rejecting it.
            a->elements.pop_back();
            a->lengths = {2};
        }
    std::vector<uint8_t> twoBytes;
    ASSERT_TRUE(engine::NrbfWriter::Write(two, twoBytes));
    // Three kinds of bad input: bytes that are no stream, a stream with two missions, and a valid
    // stream of another record. Each must read as no missions rather than as a partly filled set.
    for (const auto& bytes :
         {std::vector<uint8_t>{'g', 'a', 'r', 'b', 'a', 'g', 'e'}, twoBytes, SaveCodec::Encode(SaveData{})}) {
        Put("MissionSave.dat", bytes);
        EXPECT_FALSE(Var::LoadMissionData());
    }
}

TEST_F(SaveFilesTest, ResetWritesAFreshRecordAndClearsTheStore) {
    // Fills Var with non-default values, so that whatever the reset does or does not clear can be
    // seen.
    DistinctSaveData().ApplyData();
    Var::boughtShips = {"Jetski4", "Yacht3"};
    Var::score = 77;
    Var::SaveData();
    Var::SaveShopData();
    Store().SetInt("SoundEnabled", 0);
    Store().SetString("lastSessionTime", "123");

    Var::ResetData();
    EXPECT_EQ(Var::score, 0.0);
    EXPECT_EQ(Var::boughtShips, std::vector<std::string>{"Jetski4"});
    EXPECT_EQ(Var::selectedShipName, "Jetski4");
    EXPECT_NE(Var::totalScore, 0.0) << "other variables keep their values until the reload";
    EXPECT_FALSE(Store().HasKey("SoundEnabled"));
    EXPECT_FALSE(Store().HasKey("lastSessionTime"));
    // The file already holds a default record while Var::totalScore is still non-zero, so the
    // reset does not build its record from Var. Calling SaveData between the reset and the reload
    // would write the old progress back.
    EXPECT_EQ(SaveCodec::DecodeSaveData(Bytes("saveData.bin")), SaveData{});
    EXPECT_EQ(SaveCodec::DecodeShopData(Bytes("ShopSave.dat")), ShopData{{"Jetski4"}});

    Var::LoadData();  // what the reload does
    EXPECT_EQ(Var::totalScore, 0.0);
    EXPECT_EQ(Var::startingLevel, 0);
}

}  // namespace
