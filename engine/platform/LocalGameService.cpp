/*
 * Keeps a player profile and each board's best scores as two JSON files in the data folder.
 * Authenticate and ReportScore only queue their work; SignInNow and ReportNow do the file access
 * when the queued task runs, and the completion is called last with the result. ReportNow relies
 * on the id and name that SignInNow stored, so a score is accepted only after a successful
 * sign-in. Boards are not held in memory: each report or listing reads the file again, and a
 * report writes it back whole.
 */
#include "engine/platform/LocalGameService.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

using nlohmann::json;

// Two 32-bit draws, zero-padded to eight hex digits each, give "local-" plus 16 digits: 22
// characters, well inside the buffer.
std::string NewPlayerId() {
    // Not the game's seeded random source: a profile id must not shift a seeded run's draws.
    std::random_device rd;
    std::uniform_int_distribution<uint32_t> dist;
    char buf[32];
    std::snprintf(buf, sizeof buf, "local-%08x%08x", dist(rd), dist(rd));
    return buf;
}

// An unset and an empty USER both give "Player", so the result is never empty.
std::string DefaultDisplayName() {
    const char* user = std::getenv("USER");
    return user && *user ? std::string(user) : std::string("Player");
}

// A profile is a few dozen bytes and a board a line per player: anything near these sizes is not ours.
constexpr uint64_t kProfileLimit = uint64_t{1} << 20;
constexpr uint64_t kBoardLimit = uint64_t{16} << 20;

// The file's text; nullopt when it is missing or unusable, with `unreadable` set (and the reason
// logged) when it is there but cannot be read, which makes the data folder refuse to replace it.
std::optional<std::string> ReadService(const char* name, uint64_t limit, bool* unreadable) {
    FileRead file = DataFolder::Read(name, limit);
    *unreadable = file.state == FileState::Unreadable;
    // Missing and TooLarge both return nullopt with `unreadable` false, so the caller goes on as
    // if there were no file. Only Unreadable tells it to stop.
    switch (file.state) {
        case FileState::Loaded:
            return std::string(file.bytes.begin(), file.bytes.end());
        case FileState::Missing:
            break;
        case FileState::Unreadable:
            Log::Error("GameService: \"", DataFolder::FullPath(name), "\" cannot be read: ", file.problem,
                       ". It stays as it is and is not replaced in this launch");
            break;
        case FileState::TooLarge:
            Log::Warning("GameService: \"", DataFolder::FullPath(name), "\" is too large: ", file.problem);
            break;
    }
    return std::nullopt;
}

// Keeps a damaged file under a numbered ".damaged" name, so no copy of anybody's data is lost.
std::string KeepAside(const char* name) {
    // Both results are worded to fit in the middle of the caller's log line.
    std::string aside = DataFolder::MoveAside(name);
    return aside.empty() ? std::string("it could not be moved aside") : "kept as \"" + aside + "\"";
}

// The board file as a JSON object, or an empty one.
json ReadBoards() {
    // The flag is not passed on: an unreadable board file reads as having no boards, and the data
    // folder's refusal to replace it then makes the report fail at its write.
    bool unreadable = false;
    std::optional<std::string> text =
        ReadService(LocalGameService::kLeaderboardFile, kBoardLimit, &unreadable);
    if (!text) return json::object();
    // With exceptions turned off, bad JSON comes back as a discarded value, which has to be tested
    // before the value is used as an object.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("leaderboards") ||
        !doc["leaderboards"].is_object()) {
        Log::Warning("GameService: leaderboard file is damaged; ",
                     KeepAside(LocalGameService::kLeaderboardFile), ", starting afresh");
        return json::object();
    }
    return doc;
}

}  // namespace

void LocalGameService::Authenticate(Completion onDone) {
    if (debugLog_) Log::Debug("GameService: sign-in requested");
    // The weak pointer is captured beside `this` because the client may be destroyed while the
    // task waits; `this` may be used only after the expiry test.
    PostToMainThread([this, alive = std::weak_ptr<int>(alive_), onDone = std::move(onDone)] {
        // A client replaced before its answer arrives reports failure rather than touching freed state.
        if (alive.expired()) {
            if (onDone) onDone(false);
            return;
        }
        const bool ok = SignInNow();
        if (debugLog_) Log::Debug("GameService: sign-in ", ok ? "succeeded" : "failed");
        // Called after the last use of a member, so the handler sees the new sign-in state and may
        // even destroy this client.
        if (onDone) onDone(ok);
    });
}

// Adopts the id in the profile file, or makes and saves a new one when the file is missing or
// damaged. Every failure leaves authenticated_ false.
bool LocalGameService::SignInNow() {
    if (DataFolder::Path().empty()) {
        Log::Warning("GameService: no data folder, cannot keep a local profile");
        authenticated_ = false;
        return false;
    }
    // Filled locally and copied to the members only on success, so a failed attempt leaves the
    // earlier id and name in place.
    std::string id, name;
    bool unreadable = false;
    if (std::optional<std::string> text = ReadService(kProfileFile, kProfileLimit, &unreadable)) {
        json doc = json::parse(*text, nullptr, false);
        if (!doc.is_discarded() && doc.is_object() && doc.contains("playerId") &&
            doc["playerId"].is_string() && !doc["playerId"].get<std::string>().empty()) {
            id = doc["playerId"].get<std::string>();
            if (doc.contains("displayName") && doc["displayName"].is_string())
                name = doc["displayName"].get<std::string>();
        } else {
            Log::Warning("GameService: local profile is damaged; ", KeepAside(kProfileFile),
                         ", making a new one");
        }
    }
    // Must come before the test for an empty id, since an unreadable file leaves the id empty too.
    if (unreadable) {
        // The player's id is in there: a new one would orphan their scores.
        authenticated_ = false;
        return false;
    }
    if (id.empty()) {
        id = NewPlayerId();
        name = DefaultDisplayName();
        json doc = {{"playerId", id}, {"displayName", name}};
        // Saved before the id is adopted: scores filed under an id that was not kept could not be
        // matched to the player in the next launch.
        if (!DataFolder::WriteText(kProfileFile, doc.dump(2))) {
            Log::Warning("GameService: cannot write the local profile");
            authenticated_ = false;
            return false;
        }
    }
    // A profile with a valid id but no usable name keeps its id and gets a default name for this
    // session; the file is not rewritten.
    if (name.empty()) name = DefaultDisplayName();
    playerId_ = id;
    displayName_ = name;
    authenticated_ = true;
    return true;
}

void LocalGameService::ReportScore(int64_t score, const std::string& leaderboardId, Completion onDone) {
    if (debugLog_) Log::Debug("GameService: reporting ", score, " to \"", leaderboardId, "\"");
    PostToMainThread(
        [this, alive = std::weak_ptr<int>(alive_), score, leaderboardId, onDone = std::move(onDone)] {
            // The expiry test comes first and short-circuits, so ReportNow is never called on a
            // destroyed client.
            const bool ok = !alive.expired() && ReportNow(score, leaderboardId);
            if (onDone) onDone(ok);
        });
}

bool LocalGameService::ReportNow(int64_t score, const std::string& leaderboardId) {
    if (!authenticated_) {
        if (debugLog_) Log::Debug("GameService: score refused, not signed in");
        return false;
    }
    if (leaderboardId.empty()) {
        Log::Warning("GameService: score for an unnamed leaderboard refused");
        return false;
    }
    json doc = ReadBoards();
    // On an empty document this adds a null member, which the next line turns into an object; the
    // board below is created in the same way on its first score.
    json& boards = doc["leaderboards"];
    if (!boards.is_object()) boards = json::object();
    json& board = boards[leaderboardId];
    if (!board.is_array()) board = json::array();
    bool found = false;
    for (json& e : board) {
        if (!e.is_object() || !e.contains("playerId") || e["playerId"] != playerId_) continue;
        found = true;
        // A missing or non-integer stored score counts as the new one. With 120 stored, a report
        // of 90 leaves 120 and a report of 150 stores 150; the display name is refreshed either
        // way.
        const int64_t best =
            e.contains("score") && e["score"].is_number_integer() ? e["score"].get<int64_t>() : score;
        e["score"] = std::max(best, score);  // a board keeps each player's best
        e["displayName"] = displayName_;
    }
    if (!found) board.push_back({{"playerId", playerId_}, {"displayName", displayName_}, {"score", score}});
    if (!DataFolder::WriteText(kLeaderboardFile, doc.dump(2))) {
        Log::Warning("GameService: cannot write the leaderboard file");
        return false;
    }
    return true;
}

// Takes effect at once, so a report still waiting in the queue is refused when it runs. The id and
// name are kept.
void LocalGameService::SignOut() {
    if (debugLog_) Log::Debug("GameService: signed out");
    authenticated_ = false;
}

// Although const, this can move a damaged board file aside, because it reads through ReadBoards.
std::vector<LocalGameService::Entry> LocalGameService::Entries(const std::string& leaderboardId) const {
    std::vector<Entry> out;
    json doc = ReadBoards();
    // Checked before indexing, because operator[] on a non-const document would insert the absent
    // key.
    if (!doc.contains("leaderboards") || !doc["leaderboards"].contains(leaderboardId)) return out;
    const json& board = doc["leaderboards"][leaderboardId];
    if (!board.is_array()) return out;
    for (const json& e : board) {
        // A malformed entry is skipped alone, so the rest of the board is still listed.
        if (!e.is_object() || !e.contains("playerId") || !e["playerId"].is_string() || !e.contains("score") ||
            !e["score"].is_number_integer())
            continue;
        Entry entry{e["playerId"].get<std::string>(), "", e["score"].get<int64_t>()};
        if (e.contains("displayName") && e["displayName"].is_string())
            entry.displayName = e["displayName"].get<std::string>();
        out.push_back(std::move(entry));
    }
    // The stable sort keeps file order for ties: of two players at 100, the one added to the board
    // first ranks higher.
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    return out;
}

// Works without a sign-in; the "(you)" mark needs only the stored player id.
void LocalGameService::ShowLeaderboardUI(const std::string& leaderboardId) {
    const std::vector<Entry> entries = Entries(leaderboardId);
    Log::Info("Leaderboard \"", leaderboardId, "\": ", entries.empty() ? "no scores yet" : "best first");
    for (size_t i = 0; i < entries.size(); ++i)
        Log::Info("  ", i + 1, ". ",
                  entries[i].displayName.empty() ? entries[i].playerId : entries[i].displayName, "  ",
                  entries[i].score, entries[i].playerId == playerId_ ? "  (you)" : "");
}

}  // namespace engine
