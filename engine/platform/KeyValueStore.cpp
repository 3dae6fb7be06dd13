#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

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

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// One prepared statement, finalised on every path.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void Bind(int i, std::string_view text) {
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Opens the file and proves it is a usable database by creating the table and reading from it;
// SQLite only notices a damaged or foreign file on first access.
sqlite3* OpenChecked(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.empty() ? ":memory:" : path.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 2000);
    if (rc == SQLITE_OK && !path.empty())
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // quick_check reads every page, so damage past the first page is found now, not mid-game.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
            if (rc == SQLITE_ROW && text && std::string_view(reinterpret_cast<const char*>(text)) == "ok")
                rc = SQLITE_OK;
            else if (rc == SQLITE_ROW)
                rc = SQLITE_CORRUPT;
        }
        sqlite3_finalize(check);
    }
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (error == "not an error") error = sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

void MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::rename(path, path + ".damaged", ec);
    if (ec) {
        Log::Error("Key-value store: cannot move \"", path, "\" aside (", ec.message(), "); removing it");
        fs::remove(path, ec);
    }
    for (const char* side : {"-wal", "-shm"})
        fs::remove(path + side, ec);
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)), db_(std::make_unique<Db>()) {
    std::string error;
    db_->handle = OpenChecked(path_, error);
    db_->persistent = db_->handle && !path_.empty();
    std::error_code ec;
    if (!db_->handle && !path_.empty() && std::filesystem::exists(path_, ec)) {
        Log::Error("Key-value store \"", path_, "\" is unreadable (", error, "); moved to \"", path_,
                   ".damaged\", starting a fresh store");
        MoveAside(path_);
        db_->handle = OpenChecked(path_, error);
        db_->persistent = db_->handle != nullptr;
    }
    if (!db_->handle) {
        Log::Error("Key-value store cannot be opened (", error, "); settings last only for this launch");
        db_->handle = OpenChecked("", error);
        db_->persistent = false;
    }
}

KeyValueStore::~KeyValueStore() {
    if (db_ && db_->handle && db_->persistent) Flush();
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
bool Run(sqlite3* db, Statement& q, const char* what) {
    if (q.ok() && sqlite3_step(q.get()) == SQLITE_DONE) return true;
    Log::Error("Key-value store: ", what, " failed (", db ? sqlite3_errmsg(db) : "no database", ")");
    return false;
}
}  // namespace

bool KeyValueStore::SetInt(std::string_view key, int64_t value) {
    Statement q(db_->handle, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    q.Bind(1, key);
    q.Bind(2, value);
    return Run(db_->handle, q, "storing a number");
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Statement q(db_->handle, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    q.Bind(1, key);
    q.Bind(2, value);
    return Run(db_->handle, q, "storing a text");
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    Statement q(db_->handle, "DELETE FROM prefs WHERE key = ?1");
    q.Bind(1, key);
    return Run(db_->handle, q, "deleting a key");
}

bool KeyValueStore::DeleteAll() {
    Statement q(db_->handle, "DELETE FROM prefs");
    return Run(db_->handle, q, "clearing the store");
}

bool KeyValueStore::Flush() {
    if (!db_->persistent) return true;
    int rc = sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Log::Error("Key-value store: flush failed (", sqlite3_errmsg(db_->handle), ")");
        return false;
    }
    return true;
}

}  // namespace engine
