#pragma once
// Analytics events: the standard ones and named custom events with parameters. Each event becomes
// one JSON line in the data folder ("analytics.jsonl"); when an upload address is set, the lines go
// up in batches and leave the file once the server has taken them. All file and network work runs
// on the service's own thread: recording an event only queues it, so it never blocks a frame, and
// a failing server only means the lines wait for the next attempt.
//
// Line format: {"time":"2026-12-23T09:10:00.123Z","session":"9f...","event":"level_start",
//               "params":{"level":3}}

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class AnalyticsCurrency { Soft, Premium };

class Analytics {
  public:
    static constexpr const char* kEventsFile = "analytics.jsonl";

    struct Config {
        std::string uploadUrl;                // empty: keep the lines locally, never upload
        int batchSize = 50;                   // lines per upload, 1..1000
        float uploadIntervalSeconds = 60.0f;  // real seconds between upload attempts, > 0
        float requestTimeoutSeconds = 10.0f;  // per upload, > 0
        size_t maxFileBytes = 2u << 20;       // beyond this the oldest lines are dropped
    };

    // Opens the events file in the data folder (resolve the folder first) and starts the service
    // thread. Events recorded before Start wait in memory and are written then.
    static void Start();
    static void Start(Config config);
    // Writes what is queued, gives up an upload under way, makes one last upload attempt within
    // 0.75 s of real time, and stops the thread. Lines not taken by the server stay in the file.
    static void Stop();
    // Waits (at most `seconds` of real time) until every event recorded so far is in the file and,
    // with an upload address, has been offered to the server. Returns false on time-out.
    static bool Flush(float seconds = 10.0f);
    static bool running();

    static void LevelStart(int level);
    static void LevelComplete(int level);
    static void LevelFail(int level);
    static void LevelUp(int level);
    static void TutorialStart();
    static void TutorialComplete();
    static void StoreOpened();
    static void ItemAcquired(AnalyticsCurrency currency, std::string_view context, double amount,
                             std::string_view item);
    static void SocialShare(std::string_view network);
    // `name`: 1..64 printable characters; `params`: an object (or null for none). Anything else is
    // dropped with a log line.
    static void CustomEvent(std::string_view name, const nlohmann::json& params = nullptr);
};

}  // namespace engine
