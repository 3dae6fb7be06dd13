#pragma once
// The persistent key-value store of settings and small flags: integers and strings by key, kept in
// one SQLite database in the data folder.
//
// Every Set is committed at once, so a crash loses nothing already set; Flush() also folds the
// write-ahead log back into the database file. A database that SQLite reports as corrupt or as no
// database, or whose table has lost its shape, is moved aside (to "<name>.damaged", then
// ".damaged.2", ...) with a log line and a fresh store takes its place. Any other failure (locked,
// another user's file, no free inodes...) says nothing about the file: it is left as it is and the
// store lives in memory for this launch, starting from what the file still lets us read. Reads
// never fail: an absent key, or a key holding the other kind of value, gives the caller's default.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
  public:
    // Opens (or creates) the database at `path`; an empty path means a store in memory.
    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The game's store: "prefs.sqlite" in the data folder, opened on first use.
    static KeyValueStore& Shared();
    // Closes the shared store, so the next Shared() opens it again in the current data folder
    // (tests and a changed --data-dir).
    static void CloseShared();

    bool HasKey(std::string_view key);
    int64_t GetInt(std::string_view key, int64_t fallback = 0);
    std::string GetString(std::string_view key, std::string_view fallback = {});
    std::optional<int64_t> FindInt(std::string_view key);
    std::optional<std::string> FindString(std::string_view key);
    bool SetInt(std::string_view key, int64_t value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    bool Flush();

    // A count that moves whenever any store is opened, closed or written, so a caller may keep a
    // value it read until the count moves (a value read every frame need not ask SQLite each time).
    static uint64_t revision();

    // True while the store is a real file (false after falling back to memory).
    bool persistent() const;
    const std::string& path() const { return path_; }

  private:
    struct Db;
    std::string path_;
    std::unique_ptr<Db> db_;
};

}  // namespace engine
