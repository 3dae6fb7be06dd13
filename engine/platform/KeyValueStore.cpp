/*
 * Stores integers and texts by key in one SQLite table. Opening checks the whole database first
 * and, when the file cannot be used, falls back step by step: a damaged file is moved aside for a
 * fresh one, a file that is merely unavailable is copied into memory, and the last resort is an
 * empty memory database. Reads and writes then go through short-lived prepared statements on
 * whichever handle came out of that. Construction, destruction and every write raise one revision
 * count shared by all stores.
 */
#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {

struct KeyValueStore::Db {
    sqlite3* handle = nullptr;
    bool persistent = false;
    ~Db() {
        if (handle) sqlite3_close(handle);
    }
};

namespace {

// Relaxed order is enough for a bare counter; it does not publish any other data between threads.
std::atomic<uint64_t> gRevision{0};
void Bump() {
    gRevision.fetch_add(1, std::memory_order_relaxed);
}

// The value column has no declared type, so SQLite keeps an integer as an integer and a text as a
// text. FindInt and FindString rely on that when they check the stored type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// One prepared statement, finalised on every path.
class Statement {
  public:
    // With no database, or when preparing fails, stmt_ stays null. Binding to a null statement
    // merely returns an error and finalising one does nothing, so the setters can bind first and
    // let Run report the failure.
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void Bind(int i, std::string_view text) {
        // The length is passed because a string_view need not end in a zero, and SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

struct OpenError {
    int code = SQLITE_OK;  // primary result code
    int systemErrno = 0;   // what the system said, when it said anything
    std::string message;
    bool damage = false;  // the file's content is at fault, not the system or another program
};

// The table the store reads and writes, exactly: a renamed or missing column leaves a database
// SQLite is happy with, but one where every read gives the default and every write fails.
bool TableIsIntact(sqlite3* db) {
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &info, nullptr) !=
        SQLITE_OK)
        return false;
    bool key = false, value = false;
    int columns = 0;
    while (sqlite3_step(info) == SQLITE_ROW) {
        ++columns;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
        std::string_view n = name ? name : "";
        // pk is the column's place in the primary key, counted from 1, and 0 for a column outside
        // it. A key column that lost its primary key would no longer make INSERT OR REPLACE
        // replace the old row.
        if (n == "key" && sqlite3_column_int(info, 1) == 1) key = true;
        if (n == "value") value = true;
    }
    sqlite3_finalize(info);
    return columns == 2 && key && value;
}

// Opens the file and proves it is a usable database by creating the table and reading from it;
// SQLite only notices a damaged or foreign file on first access.
sqlite3* OpenChecked(const std::string& path, OpenError& error) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.empty() ? ":memory:" : path.c_str(), &db, flags, nullptr);
    // Another connection's lock is waited for up to 2000 ms before SQLite reports busy.
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 2000);
    // Skipped for an empty path, since a memory database cannot use a write-ahead log.
    if (rc == SQLITE_OK && !path.empty())
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    std::string finding;
    if (rc == SQLITE_OK) {
        // quick_check reads every page, so damage past the first page is found now, not mid-game.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
            if (rc == SQLITE_ROW && text && std::string_view(reinterpret_cast<const char*>(text)) == "ok") {
                rc = SQLITE_OK;
            } else if (rc == SQLITE_ROW) {
                // The check itself ran, so SQLite holds no error for this; the finding and the
                // corrupt code are set by hand, and the error branch below takes them as they are.
                finding = text ? "quick check: " + std::string(reinterpret_cast<const char*>(text))
                               : "quick check failed";
                rc = SQLITE_CORRUPT;
            }
        }
        sqlite3_finalize(check);
    }
    if (rc == SQLITE_OK && !TableIsIntact(db)) {
        finding = "the settings table has lost its columns";
        rc = SQLITE_CORRUPT;
    }
    if (rc != SQLITE_OK) {
        // The low byte of an extended code is its primary code: SQLITE_IOERR_READ, 266, becomes
        // 10, SQLITE_IOERR.
        error.code = rc & 0xFF;
        error.systemErrno = db ? sqlite3_system_errno(db) : 0;
        if (!finding.empty()) {
            error.message = finding;
        } else {
            error.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            // "not an error" is SQLite's text for success, which the handle can give when it
            // recorded nothing; the text for rc says more.
            if (error.message == "not an error") error.message = sqlite3_errstr(rc);
            error.code = db ? (sqlite3_errcode(db) & 0xFF) : error.code;
            if (error.code == SQLITE_OK) error.code = rc & 0xFF;
        }
        // Only what SQLite calls corrupt or foreign is damage. Locked, busy, unopenable, full,
        // read-only, an I/O error: the file may be perfectly good and holds the player's settings.
        error.damage = error.code == SQLITE_CORRUPT || error.code == SQLITE_NOTADB;
        // A failed open usually still leaves a handle to close. The message was copied above
        // because closing frees it.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The settings a store that cannot be opened for writing still holds, copied into memory so this
// launch plays with them; empty when even that is impossible.
sqlite3* MemoryCopyOf(const std::string& path) {
    OpenError ignored;
    // Starts as a valid empty store, so the early return below still gives a usable one.
    sqlite3* memory = OpenChecked("", ignored);
    if (!memory) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return memory;
    sqlite3* file = nullptr;
    // immutable: no lock is taken and nothing is written, not even a journal
    std::string uri = "file:";
    for (char c : path) {
        // These three characters have a meaning of their own in a URI. A folder named "save #1"
        // goes in as "save %231"; unescaped, the path would end at the "#".
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        if (sqlite3_backup* copy = sqlite3_backup_init(memory, "main", file, "main")) {
            // -1 copies all pages in one step. The copy replaces the whole memory database, its
            // table included, which is why the table is checked again below.
            sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
        }
    }
    // Needed after a failed open too, and harmless on a null handle.
    sqlite3_close(file);
    if (!TableIsIntact(memory)) {  // a copy that went wrong: start empty instead
        sqlite3_close(memory);
        memory = OpenChecked("", ignored);
    }
    return memory;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)), db_(std::make_unique<Db>()) {
    Bump();
    OpenError error;
    db_->handle = OpenChecked(path_, error);
    db_->persistent = db_->handle && !path_.empty();
    std::error_code ec;
    // Tells a file that exists but will not open from one that could not be created; only the
    // first has settings worth keeping.
    const bool there = !path_.empty() && std::filesystem::exists(path_, ec);
    if (!db_->handle && there && error.damage) {
        std::string aside = DataFolder::MoveAsidePath(path_, {"-wal"});
        std::filesystem::remove(path_ + "-shm", ec);  // an index SQLite rebuilds; it belongs to no one now
        Log::Error("Key-value store \"", path_, "\" is damaged (", error.message, "); ",
                   aside.empty() ? std::string("it could not be moved aside") : "kept as \"" + aside + "\"",
                   ", starting a fresh store");
        // Opened again only once the damaged file is out of the way. Otherwise the handle stays
        // null and the last fallback below takes over.
        if (!aside.empty()) {
            db_->handle = OpenChecked(path_, error);
            db_->persistent = db_->handle != nullptr;
        }
    } else if (!db_->handle && there) {
        std::string why = error.message;
        if (error.systemErrno != 0) why += "; " + DataFolder::DescribeProblem(path_, error.systemErrno);
        Log::Error("Key-value store \"", path_, "\" cannot be used (", why,
                   "); it stays as it is and this launch keeps its settings in memory only");
        // Changes made in this launch go to the copy and are not written back to the file.
        db_->handle = MemoryCopyOf(path_);
        db_->persistent = false;
    }
    // Reached with no handle when the file could not be created, moved aside, reopened or replaced
    // by a copy in memory.
    if (!db_->handle) {
        std::string why = error.message;
        if (error.systemErrno != 0 && !path_.empty())
            why += "; " + DataFolder::DescribeProblem(path_, error.systemErrno);
        Log::Error("Key-value store cannot be opened (", why, "); settings last only for this launch");
        db_->handle = OpenChecked("", error);
        db_->persistent = false;
    }
}

KeyValueStore::~KeyValueStore() {
    // Flushed here because db_ closes the handle only after this body has run.
    if (db_ && db_->handle && db_->persistent) Flush();
    Bump();
}

uint64_t KeyValueStore::revision() {
    return gRevision.load(std::memory_order_relaxed);
}

bool KeyValueStore::persistent() const {
    return db_->persistent;
}

namespace {
std::unique_ptr<KeyValueStore>& SharedInstance() {
    static std::unique_ptr<KeyValueStore> instance;  // flushed and closed at exit
    return instance;
}
}  // namespace

// Opened on first use, and again on the first call after CloseShared. A reference obtained before
// CloseShared is dangling afterwards.
KeyValueStore& KeyValueStore::Shared() {
    auto& s = SharedInstance();
    if (!s) {
        std::string file = DataFolder::FullPath("prefs.sqlite");
        if (file.empty()) Log::Warning("Key-value store: no data folder; settings last only for this launch");
        s = std::make_unique<KeyValueStore>(file);
    }
    return *s;
}

void KeyValueStore::CloseShared() {
    SharedInstance().reset();
}

// Gives nothing for a missing key and also for a value of another type: the text "5" is not
// converted to 5. GetInt then returns its fallback although HasKey says true.
std::optional<int64_t> KeyValueStore::FindInt(std::string_view key) {
    Statement q(db_->handle, "SELECT value FROM prefs WHERE key = ?1");
    if (!q.ok()) return std::nullopt;
    q.Bind(1, key);
    if (sqlite3_step(q.get()) != SQLITE_ROW || sqlite3_column_type(q.get(), 0) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(q.get(), 0);
}

std::optional<std::string> KeyValueStore::FindString(std::string_view key) {
    Statement q(db_->handle, "SELECT value FROM prefs WHERE key = ?1");
    if (!q.ok()) return std::nullopt;
    q.Bind(1, key);
    if (sqlite3_step(q.get()) != SQLITE_ROW || sqlite3_column_type(q.get(), 0) != SQLITE_TEXT)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
    // Built from the byte count, so a text with zero bytes inside comes back whole.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(q.get(), 0)));
}

bool KeyValueStore::HasKey(std::string_view key) {
    Statement q(db_->handle, "SELECT 1 FROM prefs WHERE key = ?1");
    if (!q.ok()) return false;
    q.Bind(1, key);
    return sqlite3_step(q.get()) == SQLITE_ROW;
}

int64_t KeyValueStore::GetInt(std::string_view key, int64_t fallback) {
    return FindInt(key).value_or(fallback);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) {
    auto s = FindString(key);
    return s ? *s : std::string(fallback);
}

namespace {
// Runs a statement that returns no rows. One that could not be prepared ends here as well, and is
// logged with SQLite's own message.
bool Run(sqlite3* db, Statement& q, const char* what) {
    if (q.ok() && sqlite3_step(q.get()) == SQLITE_DONE) return true;
    Log::Error("Key-value store: ", what, " failed (", db ? sqlite3_errmsg(db) : "no database", ")");
    return false;
}
}  // namespace

// Replaces the value already under the key, whatever its type was.
bool KeyValueStore::SetInt(std::string_view key, int64_t value) {
    Statement q(db_->handle, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    q.Bind(1, key);
    q.Bind(2, value);
    // Raised whether or not the write succeeds, so a new revision() means the store may have
    // changed, not that it has.
    Bump();
    return Run(db_->handle, q, "storing a number");
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Statement q(db_->handle, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    q.Bind(1, key);
    q.Bind(2, value);
    Bump();
    return Run(db_->handle, q, "storing a text");
}

// Deleting a key that is not there succeeds, as the statement completes with no row touched.
bool KeyValueStore::DeleteKey(std::string_view key) {
    Statement q(db_->handle, "DELETE FROM prefs WHERE key = ?1");
    q.Bind(1, key);
    Bump();
    return Run(db_->handle, q, "deleting a key");
}

bool KeyValueStore::DeleteAll() {
    Statement q(db_->handle, "DELETE FROM prefs");
    Bump();
    return Run(db_->handle, q, "clearing the store");
}

// Moves the write-ahead log into the main file and empties the log. A memory store has nothing to
// move and reports success.
bool KeyValueStore::Flush() {
    if (!db_->persistent) return true;
    int rc = sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Busy is not a failure: another connection is in the way of the move, but the committed
    // changes are already in the log.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Log::Error("Key-value store: flush failed (", sqlite3_errmsg(db_->handle), ")");
        return false;
    }
    return true;
}

}  // namespace engine
