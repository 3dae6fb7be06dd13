#pragma once
// The desktop game service: everything stays on this machine. Signing in reads (or, the first time,
// makes) a local profile; scores go to a leaderboard file; the leaderboard "screen" writes the best
// scores to the log until the interface shows its own list. Both files live in the data folder; a
// damaged one is kept under a numbered ".damaged" name before a fresh one replaces it, and a profile
// that cannot be read fails the sign-in rather than being replaced by a new player id.
// Requests are answered on the main thread at the start of the next frame, as a platform would.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GameService.h"

namespace engine {

class LocalGameService : public GameService {
  public:
    static constexpr const char* kProfileFile = "/gameServiceProfile.json";
    static constexpr const char* kLeaderboardFile = "/leaderboards.json";

    struct Entry {
        std::string playerId;
        std::string displayName;
        int64_t score = 0;
    };

    void SetDebugLog(bool enabled) override { debugLog_ = enabled; }
    void Authenticate(Completion onDone) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void ReportScore(int64_t score, const std::string& leaderboardId, Completion onDone) override;
    void SignOut() override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;

    // One entry per player (their best score), best first; empty for an unknown or unreadable board.
    std::vector<Entry> Entries(const std::string& leaderboardId) const;
    const std::string& playerId() const { return playerId_; }
    const std::string& displayName() const { return displayName_; }

  private:
    bool SignInNow();
    bool ReportNow(int64_t score, const std::string& leaderboardId);

    bool debugLog_ = false;
    bool authenticated_ = false;
    std::string playerId_;
    std::string displayName_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // expires with this client
};

}  // namespace engine
