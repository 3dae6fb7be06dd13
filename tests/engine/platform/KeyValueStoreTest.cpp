/*
 * Checks a key-value store kept in an SQLite file, using real files in a scratch folder. Most
 * tests write through one store, close it by leaving a scope, and open a second one on the same
 * path to see what reached the disk. Trouble on opening falls into two groups. Unreadable content
 * is moved aside under a ".damaged" name and a fresh persistent store starts, while a locked,
 * forbidden or unopenable path is left alone and the store runs in memory. The tests tell the two
 * apart by persistent(), by the files left beside the store and by the captured log lines.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/engine/platform/AsAnotherUser.h"
#include "tests/support/ScratchDataFolder.h"

using engine::DataFolder;
using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
  protected:
    std::string dir;
    // Holds log lines of level Warning and above. Tests that damage a file on purpose clear it
    // first, so that only lines from the next opening count.
    std::vector<std::string> errors;
    int listener = 0;
    // The override must be in place before anything calls Shared(), since that store takes its
    // path from the data folder.
    void SetUp() override {
        dir = testing_support::NewScratchPath("kv").string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        DataFolder::SetOverride(dir);
        listener = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning) errors.push_back(line);
        });
    }
    // The log listener captures this fixture, so it goes first. The shared store is closed before
    // its folder is deleted, and the next test then opens a new one in its own folder.
    void TearDown() override {
        engine::Log::Unsubscribe(listener);
        KeyValueStore::CloseShared();
        DataFolder::ResetForTests();
        fs::remove_all(dir);
    }
    std::string File() const { return dir + "/prefs.sqlite"; }
    // Reads raw bytes, so two snapshots can be compared exactly. A missing file gives an empty
    // string.
    std::string Slurp(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    // Runs SQL on the store's file with a connection of its own, as another program would.
    static void Sql(sqlite3* db, const char* sql) {
        char* error = nullptr;
        // The message is SQLite's own error text if it set one, otherwise the statement. A failed
        // ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : sql);
    }
};

TEST_F(KeyValueStoreTest, IntegersAndStringsSurviveReopening) {
    {
        KeyValueStore kv(File());
        EXPECT_TRUE(kv.persistent());
        EXPECT_FALSE(kv.HasKey("SoundEnabled"));
        EXPECT_EQ(kv.GetInt("SoundEnabled", 7), 7);
        EXPECT_TRUE(kv.SetInt("SoundEnabled", 0));
        // 2^40 does not fit in 32 bits, so a value narrowed anywhere on the way to the file or
        // back would show.
        EXPECT_TRUE(kv.SetInt("big", int64_t{1} << 40));
        EXPECT_TRUE(kv.SetString("lastSessionTime", "638712345678901234"));
        // The explicit length 3 keeps the embedded zero byte. Code treating the value as a C
        // string would store just "a".
        EXPECT_TRUE(kv.SetString("中文", std::string("a\0b", 3)));
        EXPECT_TRUE(kv.SetString("'; DROP TABLE prefs; --", "x"));  // keys are data, never SQL
        // The same key is written as an integer and then as text. The later write must replace
        // both value and type.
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
    // Absent keys and reads of the wrong type are ordinary events and must not log a warning.
    EXPECT_TRUE(errors.empty());
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    KeyValueStore kv(File());
    kv.SetInt("a", 1);
    kv.SetString("b", "2");
    kv.SetInt("c", 3);
    EXPECT_TRUE(kv.DeleteKey("a"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(kv.DeleteKey("never-there"));
    EXPECT_FALSE(kv.HasKey("a"));
    EXPECT_TRUE(kv.HasKey("b"));
    EXPECT_TRUE(kv.DeleteAll());
    EXPECT_TRUE(kv.Flush());
    EXPECT_FALSE(kv.HasKey("b"));
    EXPECT_FALSE(kv.HasKey("c"));
    // The second store opens while the first is still open, so it can only learn of the deletions
    // from the file.
    KeyValueStore again(File());
    EXPECT_FALSE(again.HasKey("b"));
}

TEST_F(KeyValueStoreTest, TheRevisionMovesOnEveryOpenCloseAndWriteButNotOnReads) {
    // The counter is static and shared by all stores, so the test compares changes and never
    // relies on a starting value.
    uint64_t last = KeyValueStore::revision();
    // Reports whether the counter changed since the previous call and takes the new value as the
    // baseline. Each check therefore covers only the steps since the last one.
    auto moved = [&last] {
        const uint64_t now = KeyValueStore::revision();
        const bool m = now != last;
        last = now;
        return m;
    };
    // Held by pointer so that closing becomes an explicit step, the reset() at the end.
    auto kv = std::make_unique<KeyValueStore>(File());
    EXPECT_TRUE(moved()) << "open";
    kv->SetInt("a", 1);
    EXPECT_TRUE(moved()) << "SetInt";
    kv->SetString("b", "x");
    EXPECT_TRUE(moved()) << "SetString";
    EXPECT_EQ(kv->GetInt("a"), 1);
    EXPECT_EQ(kv->GetString("b"), "x");
    EXPECT_TRUE(kv->HasKey("a"));
    kv->Flush();
    EXPECT_FALSE(moved()) << "reads and flushes";
    kv->DeleteKey("a");
    EXPECT_TRUE(moved()) << "DeleteKey";
    kv->DeleteAll();
    EXPECT_TRUE(moved()) << "DeleteAll";
    kv.reset();
    EXPECT_TRUE(moved()) << "close";
}

TEST_F(KeyValueStoreTest, DamagedDatabaseIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // An SQLite file starts with these 15 characters and a zero byte, 16 in all. The second case
    // thus passes for a database by its header and fails only on what follows.
    std::string header = "SQLite format 3";
    header.push_back('\0');
    const Case cases[] = {
        {"garbage", "this is not a database at all, just some words and more words"},
        {"header then garbage", header + std::string(4000, '\x5A')},
    };
    for (const auto& c : cases) {
        errors.clear();
        fs::remove(File());
        // A copy left by the previous case would push this one to a numbered name, and the check
        // on ".damaged" would read the wrong bytes.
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

TEST_F(KeyValueStoreTest, EachDamageKeepsItsOwnNumberedCopy) {
    const std::string first = "first damaged store, a good while ago, not a database";
    const std::string second = "second damaged store, not a database either";
    // On the second pass the file is the healthy store made by the first. Opening the stream
    // truncates it, so the new bytes are damage of their own and must go to ".damaged.2" without
    // replacing the first copy.
    for (const std::string& bytes : {first, second}) {
        { std::ofstream(File(), std::ios::binary) << bytes; }
        KeyValueStore kv(File());
        EXPECT_TRUE(kv.persistent());
    }
    EXPECT_EQ(Slurp(File() + ".damaged"), first);
    EXPECT_EQ(Slurp(File() + ".damaged.2"), second);
}

// A renamed column leaves a database SQLite is happy with, but one where every read gives the
// default and every write fails: the settings would silently never stick.
TEST_F(KeyValueStoreTest, DamagedTableDefinitionCountsAsDamage) {
    {
        KeyValueStore kv(File());
        ASSERT_TRUE(kv.SetInt("SoundEnabled", 0));
    }
    sqlite3* db = nullptr;
    // The scope above has closed the store, so this separate connection can change the table
    // without meeting a lock.
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    Sql(db, "ALTER TABLE prefs RENAME COLUMN value TO v");
    sqlite3_close(db);
    errors.clear();
    {
        KeyValueStore kv(File());
        EXPECT_TRUE(kv.persistent());
        EXPECT_TRUE(kv.SetInt("MusicEnabled", 0));
        EXPECT_EQ(kv.GetInt("MusicEnabled", 1), 0);
    }
    EXPECT_TRUE(Logged("damaged"));
    EXPECT_TRUE(fs::exists(File() + ".damaged"));
    KeyValueStore again(File());
    EXPECT_EQ(again.GetInt("MusicEnabled", 1), 0) << "the fresh store keeps what is set now";
}

// Errors that say nothing about the file's content: it stays, untouched, and this launch runs
// on a store in memory.
TEST_F(KeyValueStoreTest, LockedOrUnopenableStoreIsKeptAndNotWritten) {
    // Another program holds the database locked for as long as the store tries to open it. The
    // folder's name has the characters an SQLite file name URI treats specially.
    const std::string folder = dir + "/odd ?#%41 name";
    const std::string file = folder + "/prefs.sqlite";
    fs::create_directories(folder);
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        Sql(other, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        Sql(other, "INSERT INTO prefs VALUES ('SoundEnabled', 0)");
        // The exclusive transaction stays open during the store's whole lifetime below. The first
        // row is committed by then, the second is not.
        Sql(other, "BEGIN EXCLUSIVE");
        Sql(other, "INSERT INTO prefs VALUES ('MusicEnabled', 0)");
        {
            KeyValueStore kv(file);
            EXPECT_FALSE(kv.persistent());
            // The default is -1, so a 0 can only have come from the row in the locked file. The
            // store reads it although it may not write there.
            EXPECT_EQ(kv.GetInt("SoundEnabled", -1), 0) << "the launch plays with the settings the file holds";
            EXPECT_TRUE(kv.SetInt("SoundEnabled", 1)) << "the launch goes on in memory";
            EXPECT_EQ(kv.GetInt("SoundEnabled"), 1);
        }
        Sql(other, "COMMIT");
        sqlite3_close(other);
        EXPECT_FALSE(fs::exists(file + ".damaged"));
        EXPECT_TRUE(Logged("locked")) << (errors.empty() ? "" : errors.front());
        EXPECT_FALSE(Logged("damaged"));
        KeyValueStore after(file);
        // The in-memory store had set this key to 1. Reading 0 shows that the change never reached
        // the file, even after the lock was released.
        EXPECT_EQ(after.GetInt("SoundEnabled", -1), 0) << "nothing written over the held store";
        EXPECT_EQ(after.GetInt("MusicEnabled", -1), 0);
    }
    KeyValueStore::CloseShared();
    fs::remove(File());
    // A folder where the file should be: SQLite cannot open it at all.
    errors.clear();
    // This makes prefs.sqlite itself a folder. The child keeps it non-empty, so a plain remove
    // could not delete it unnoticed.
    fs::create_directories(File() + "/inside");
    {
        KeyValueStore kv(File());
        EXPECT_FALSE(kv.persistent());
    }
    EXPECT_TRUE(fs::is_directory(File() + "/inside")) << "left where it is";
    EXPECT_FALSE(fs::exists(File() + ".damaged"));
    EXPECT_FALSE(Logged("damaged"));
}

TEST_F(KeyValueStoreTest, StoreOfAnotherUserIsKeptAndNotWritten) {
    {
        KeyValueStore kv(File());
        ASSERT_TRUE(kv.SetInt("VibrationEnabled", 0));
    }
    // Taken while the file is still readable, for a byte-for-byte comparison at the end.
    const std::string before = Slurp(File());
    testing_support::AsAnotherUser::HandOver(dir);
    testing_support::AsAnotherUser::MakeUnreadable(File());
    errors.clear();
    // Findings are gathered as text and compared outside the call. Each check appends its own
    // phrase, so a single run names everything that went wrong.
    std::string report = testing_support::AsAnotherUser::Run([&]() -> std::string {
        std::string bad;
        KeyValueStore kv(File());
        if (kv.persistent()) bad += " the store claims to be saved;";
        kv.SetInt("VibrationEnabled", 1);
        if (kv.GetInt("VibrationEnabled") != 1) bad += " the launch cannot change settings;";
        if (fs::exists(File() + ".damaged")) bad += " moved aside as damaged;";
        // The log must name a command that gives access back; either of the two will do.
        if (!Logged("chown") && !Logged("chmod")) bad += " no line tells how to fix it;";
        return bad;
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(Slurp(File()), before);
    EXPECT_FALSE(fs::exists(File() + ".damaged"));
}

TEST_F(KeyValueStoreTest, UnopenablePathFallsBackToMemory) {
    // Folders cannot be created under /proc, even by root, so this path fails whoever runs the
    // test.
    KeyValueStore kv("/proc/wakeflip-no-such-dir/prefs.sqlite");
    EXPECT_FALSE(kv.persistent());
    EXPECT_TRUE(kv.SetInt("VibrationEnabled", 1));
    EXPECT_EQ(kv.GetInt("VibrationEnabled"), 1);
    EXPECT_TRUE(kv.Flush());
    // Exactly one line: the later write and flush on the in-memory store must not add warnings of
    // their own.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find("damaged"), std::string::npos)
        << "there was no file to call damaged: " << errors[0];
}

TEST_F(KeyValueStoreTest, SharedStoreLivesInTheDataFolder) {
    KeyValueStore::Shared().SetInt("MusicEnabled", 1);
    // Closing forces the next Shared() call to open the file again, so the value read below comes
    // from disk and not from the old instance.
    KeyValueStore::CloseShared();
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_EQ(KeyValueStore::Shared().GetInt("MusicEnabled"), 1);
}

}  // namespace
