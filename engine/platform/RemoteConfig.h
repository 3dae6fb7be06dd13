#pragma once
// Remote tuning values: a JSON object of key -> number, fetched in the background from an address
// that is a setting. The last good reply is kept in the data folder and takes over when a later
// launch cannot reach the service (offline, server down, garbage reply). Values are only ever
// changed on the main thread, during a frame's queue drain.
//
// A reply is trusted member by member: anything that is not a finite number is dropped with a log
// line, and a read whose value does not fit the asked type (a fraction or an out-of-range number
// for an int, a number beyond float range) returns the caller's default.
//
// With rules (SetRules, before Fetch) a reply is also screened against the keys the game reads:
// unknown keys and fractions for whole-number keys are dropped, and values outside a key's range
// are brought to its nearest end, one log line each, once per fetch. A reply left with no usable
// value (an empty object, only refused members) is not taken: the last good reply stays in use and
// in the cache.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RemoteConfig {
  public:
    static constexpr const char* kCacheFile = "remoteConfig.json";

    struct Rule {
        std::string key;
        bool whole = false;  // read as an int: a fraction is refused
        double min = 0, max = 0;
    };
    // The keys replies are screened against; none (the start state) takes every number.
    static void SetRules(std::vector<Rule> rules);

    // Starts fetching from `url`. An empty address means no service: no request, no cached values,
    // and the count stays 0. `timeoutSeconds` bounds the whole transfer (> 0); it is kept below the
    // game's 8 s wait for tuning, so a server that never answers still lets the cache apply in time.
    static void Fetch(std::string url, float timeoutSeconds = 6.0f);

    // How many settings are known: 0 until a reply (or, failing that, the cache) has been taken in.
    static int GetSettingsCount();
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    // True from Fetch until its outcome has been taken in on the main thread.
    static bool fetching();

    // The members of a reply that are finite numbers; none when the text is not a JSON object.
    static std::optional<std::map<std::string, double, std::less<>>> ParseReply(std::string_view text);

    // Forgets every value and rule and ignores replies still on their way; tests use it between cases.
    static void ResetForTests();
};

}  // namespace engine
