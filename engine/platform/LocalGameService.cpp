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

std::string NewPlayerId() {
    // Not the game's seeded random source: a profile id must not shift a seeded run's draws.
    std::random_device rd;
    std::uniform_int_distribution<uint32_t> dist;
    char buf[32];
    std::snprintf(buf, sizeof buf, "local-%08x%08x", dist(rd), dist(rd));
    return buf;
}

std::string DefaultDisplayName() {
    const char* user = std::getenv("USER");
    return user && *user ? std::string(user) : std::string("Player");
}

// DataFolder::ReadText lets a stream error escape when the name is a folder; a service answers with
// a failure instead of throwing into the frame loop.
std::optional<std::string> ReadTextSafely(const char* name) {
    try {
        return DataFolder::ReadText(name);
    } catch (const std::exception& e) {
        Log::Warning("GameService: cannot read \"", name, "\": ", e.what());
        return std::nullopt;
    }
}

// The board file as a JSON object, or an empty one. A damaged file is kept aside under another name
// so nobody's scores vanish silently.
json ReadBoards() {
    std::optional<std::string> text = ReadTextSafely(LocalGameService::kLeaderboardFile);
    if (!text) return json::object();
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("leaderboards") ||
        !doc["leaderboards"].is_object()) {
        Log::Warning(
            "GameService: leaderboard file is damaged; kept as leaderboards.damaged.json, starting afresh");
        DataFolder::WriteText("/leaderboards.damaged.json", *text);
        return json::object();
    }
    return doc;
}

}  // namespace

void LocalGameService::Authenticate(Completion onDone) {
    if (debugLog_) Log::Debug("GameService: sign-in requested");
    PostToMainThread([this, alive = std::weak_ptr<int>(alive_), onDone = std::move(onDone)] {
        // A client replaced before its answer arrives reports failure rather than touching freed state.
        if (alive.expired()) {
            if (onDone) onDone(false);
            return;
        }
        const bool ok = SignInNow();
        if (debugLog_) Log::Debug("GameService: sign-in ", ok ? "succeeded" : "failed");
        if (onDone) onDone(ok);
    });
}

bool LocalGameService::SignInNow() {
    if (DataFolder::Path().empty()) {
        Log::Warning("GameService: no data folder, cannot keep a local profile");
        authenticated_ = false;
        return false;
    }
    std::string id, name;
    if (std::optional<std::string> text = ReadTextSafely(kProfileFile)) {
        json doc = json::parse(*text, nullptr, false);
        if (!doc.is_discarded() && doc.is_object() && doc.contains("playerId") &&
            doc["playerId"].is_string() && !doc["playerId"].get<std::string>().empty()) {
            id = doc["playerId"].get<std::string>();
            if (doc.contains("displayName") && doc["displayName"].is_string())
                name = doc["displayName"].get<std::string>();
        } else {
            Log::Warning("GameService: local profile is damaged; making a new one");
        }
    }
    if (id.empty()) {
        id = NewPlayerId();
        name = DefaultDisplayName();
        json doc = {{"playerId", id}, {"displayName", name}};
        if (!DataFolder::WriteText(kProfileFile, doc.dump(2))) {
            Log::Warning("GameService: cannot write the local profile");
            authenticated_ = false;
            return false;
        }
    }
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
    json& boards = doc["leaderboards"];
    if (!boards.is_object()) boards = json::object();
    json& board = boards[leaderboardId];
    if (!board.is_array()) board = json::array();
    bool found = false;
    for (json& e : board) {
        if (!e.is_object() || !e.contains("playerId") || e["playerId"] != playerId_) continue;
        found = true;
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

void LocalGameService::SignOut() {
    if (debugLog_) Log::Debug("GameService: signed out");
    authenticated_ = false;
}

std::vector<LocalGameService::Entry> LocalGameService::Entries(const std::string& leaderboardId) const {
    std::vector<Entry> out;
    json doc = ReadBoards();
    if (!doc.contains("leaderboards") || !doc["leaderboards"].contains(leaderboardId)) return out;
    const json& board = doc["leaderboards"][leaderboardId];
    if (!board.is_array()) return out;
    for (const json& e : board) {
        if (!e.is_object() || !e.contains("playerId") || !e["playerId"].is_string() || !e.contains("score") ||
            !e["score"].is_number_integer())
            continue;
        Entry entry{e["playerId"].get<std::string>(), "", e["score"].get<int64_t>()};
        if (e.contains("displayName") && e["displayName"].is_string())
            entry.displayName = e["displayName"].get<std::string>();
        out.push_back(std::move(entry));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    return out;
}

void LocalGameService::ShowLeaderboardUI(const std::string& leaderboardId) {
    const std::vector<Entry> entries = Entries(leaderboardId);
    Log::Info("Leaderboard \"", leaderboardId, "\": ", entries.empty() ? "no scores yet" : "best first");
    for (size_t i = 0; i < entries.size(); ++i)
        Log::Info("  ", i + 1, ". ",
                  entries[i].displayName.empty() ? entries[i].playerId : entries[i].displayName, "  ",
                  entries[i].score, entries[i].playerId == playerId_ ? "  (you)" : "");
}

}  // namespace engine
