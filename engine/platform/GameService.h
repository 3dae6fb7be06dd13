#pragma once
// The platform's game service: sign-in, leaderboards and their screen.
//
// Every request answers through a completion that runs later on the main thread, at the start of a
// frame (before Start and the fixed steps), never inside the call that made the request. A platform
// client may finish its work on any thread: it hands the completion to PostToMainThread.
//
// The desktop build uses LocalGameService (a local profile and leaderboard file in the data folder);
// a phone build installs its own client with SetPlatform.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameService {
  public:
    using Completion = std::function<void(bool success)>;

    virtual ~GameService() = default;

    // Extra log lines about every request, for diagnosing sign-in problems.
    virtual void SetDebugLog(bool enabled) = 0;
    // Signs the local user in. Each call starts its own request, even while another is pending.
    virtual void Authenticate(Completion onDone) = 0;
    virtual bool IsAuthenticated() const = 0;
    // Reports `score` to the leaderboard `leaderboardId`; fails when signed out.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, Completion onDone) = 0;
    virtual void SignOut() = 0;
    // Opens the service's own leaderboard screen.
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;

    // The client this build talks to: the one installed with SetPlatform, else the desktop one.
    static GameService& Platform();
    static void SetPlatform(std::unique_ptr<GameService> client);
    // The service game code sends requests to; none until a client is activated.
    static void Activate(GameService& client);
    static GameService* Active();

    // Runs `fn` on the main thread at the start of the next frame. Thread-safe.
    static void PostToMainThread(std::function<void()> fn);
    // Completions waiting for the next frame.
    static size_t PendingCompletions();
    // Runs the completions posted before this call; ones they post wait for the next frame. The
    // frame loop calls it; tests may too.
    static void RunPendingCompletions();
    // Drops waiting completions and forgets the active and installed clients.
    static void ResetForTests();

  protected:
    // Hooks the completion queue into the frame loop; construct clients on the main thread.
    GameService();
};

}  // namespace engine
