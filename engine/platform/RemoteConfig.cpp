/*
 * Fetches a JSON object of numeric settings over HTTP and serves them as ints and floats, with the
 * caller's default for whatever is absent or unfit. Fetch clears the shared State, loads the
 * cached copy and sends the request; Take then installs the screened reply and saves it, or falls
 * back to that cached copy. Rules are applied when values are installed, not when they are read,
 * so SetRules has to come before the reply to affect it. State has no lock, so reads and the reply
 * handler must run on the same thread.
 */
#include "engine/platform/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"

namespace engine {

namespace {

using Values = std::map<std::string, double, std::less<>>;

struct State {
    Values values;
    // Set only together with a non-empty `values`; while it is false every read gives the caller's
    // default.
    bool known = false;
    bool fetching = false;
    uint64_t generation = 0;  // replies of an earlier Fetch or test case are ignored
    std::vector<RemoteConfig::Rule> rules;
    std::set<std::string, std::less<>> warned;  // keys whose read was refused once this launch
};

State& S() {
    static State s;
    return s;
}

constexpr size_t kMaxReplyBytes = 64 * 1024;

// Ten significant digits without trailing zeros, so 5.0 is logged as "5". The longest form, such
// as -1.234567891e-308, has 17 characters and fits the buffer.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// The members the rules accept, each inside its range; every member as it is without rules.
Values Screen(const Values& in) {
    const auto& rules = S().rules;
    if (rules.empty()) return in;
    Values out;
    std::string unknown, refused;
    for (const auto& [key, value] : in) {
        auto rule = std::find_if(rules.begin(), rules.end(), [&](const auto& r) { return r.key == key; });
        if (rule == rules.end()) {
            unknown += (unknown.empty() ? "" : ", ") + key;
            continue;
        }
        // Tested before clamping: for a whole-number setting with range 1..2, 2.5 is refused, not
        // turned into 2.
        if (rule->whole && value != std::floor(value)) {
            refused += (refused.empty() ? "" : ", ") + key;
            continue;
        }
        // Needs min <= max in the rule. With a range of 0..10, a value of 12 is logged and becomes
        // 10.
        double clamped = std::clamp(value, rule->min, rule->max);
        if (clamped != value)
            Log::Warning("Remote config: \"", key, "\" = ", Number(value), " is outside ", Number(rule->min),
                         "..", Number(rule->max), "; using ", Number(clamped));
        out[key] = clamped;
    }
    if (!unknown.empty()) Log::Info("Remote config: ignoring settings this game does not read: ", unknown);
    if (!refused.empty())
        Log::Warning("Remote config: ignoring fractions for whole-number settings: ", refused);
    return out;
}

// Uses the same parser as a live reply but does not screen; UseCache does that, with the rules in
// force at that moment.
std::optional<Values> LoadCache() {
    auto text = DataFolder::ReadText(RemoteConfig::kCacheFile);
    if (!text) return std::nullopt;
    auto parsed = RemoteConfig::ParseReply(*text);
    if (!parsed) Log::Warning("Remote config: cached settings are damaged; ignoring them");
    return parsed;
}

// Writes a flat object that ParseReply can read back. A failed write costs only the fallback copy;
// the values in memory stay in use.
void SaveCache(const Values& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values)
        j[k] = v;
    if (!DataFolder::WriteText(RemoteConfig::kCacheFile, j.dump()))
        Log::Warning("Remote config: cannot keep the settings for offline starts");
}

// Screens again because the rules may differ from those in force when the cache was written.
void UseCache(Values cached) {
    State& s = S();
    Values values = Screen(cached);
    if (values.empty()) return;  // nothing usable kept: no settings, as without a cache
    s.values = std::move(values);
    s.known = true;
    Log::Info("Remote config: using ", s.values.size(), " settings from the last good reply");
}

void Take(uint64_t generation, const HttpResponse& res, std::optional<Values> cached) {
    State& s = S();
    // If a second Fetch starts before the first reply, that reply carries 1 while the state holds
    // 2. It is dropped before it can clear `fetching`, which now belongs to the second request.
    if (generation != s.generation) return;
    s.fetching = false;
    std::optional<Values> fresh;
    if (!res.transportOk) {
        Log::Warning("Remote config: fetch failed (", res.error, ")");
    } else if (!res.ok()) {
        Log::Warning("Remote config: server answered ", res.status);
    } else {
        fresh = RemoteConfig::ParseReply(res.body);
        if (!fresh) Log::Warning("Remote config: reply is not a JSON object; ignoring it");
    }
    if (fresh) {
        fresh = Screen(*fresh);
        // An empty or wholly refused reply says nothing about the settings: it must not replace
        // the last good ones, here or in the cache.
        if (fresh->empty()) {
            Log::Warning("Remote config: reply holds no usable settings; ignoring it");
            fresh.reset();
        }
    }
    if (fresh) {
        // Replaces the whole set without merging, so a key absent from the new reply goes back to
        // the caller's default.
        s.values = std::move(*fresh);
        s.known = true;
        SaveCache(s.values);
        Log::Info("Remote config: ", s.values.size(), " settings received");
    } else if (cached) {
        UseCache(std::move(*cached));
    }
}

// The game reads its settings again at every scene load; a refused one is reported once.
bool FirstRefusal(std::string_view key) {
    // emplace reports true only when the key was not yet in the set. Fetch empties the set, so a
    // new fetch may warn again.
    return S().warned.emplace(key).second;
}

// The pointer leads into the map and holds only until the values are replaced, so callers read it
// at once and do not keep it.
const double* Find(std::string_view key) {
    const State& s = S();
    if (!s.known) return nullptr;
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &it->second;
}

}  // namespace

// Gives nullopt only for text that is not a JSON object; an empty object gives an empty map, which
// Take rejects after screening.
std::optional<Values> RemoteConfig::ParseReply(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    Values out;
    std::string dropped;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // Anything that is not a number becomes NaN, so one finiteness test drops it. A quoted "5"
        // is dropped as well, not converted.
        double d = v.is_number() ? v.get<double>() : std::numeric_limits<double>::quiet_NaN();
        if (v.is_boolean() || !std::isfinite(d)) {
            dropped += (dropped.empty() ? "" : ", ") + it.key();
            continue;
        }
        out[it.key()] = d;
    }
    if (!dropped.empty()) Log::Warning("Remote config: ignoring settings that are not numbers: ", dropped);
    return out;
}

void RemoteConfig::Fetch(std::string url, float timeoutSeconds) {
    State& s = S();
    // Raised even when the address is empty, so a reply still on its way cannot bring settings
    // back after they were switched off.
    uint64_t generation = ++s.generation;
    s.values.clear();
    s.warned.clear();
    s.known = false;
    s.fetching = false;
    if (url.empty()) {
        Log::Info("Remote config: no address set; running on built-in values");
        return;
    }
    // Read on the main thread, now: the data folder is not shared with the worker.
    std::optional<Values> cached = LoadCache();
    HttpRequest req;
    req.url = std::move(url);
    req.timeoutSeconds = timeoutSeconds;
    // Connecting gets at most five seconds of the total: a timeout of 10 gives 5, a timeout of 3
    // gives 3.
    req.connectTimeoutSeconds = std::min(timeoutSeconds, 5.0f);
    req.maxReplyBytes = kMaxReplyBytes;
    // The handler takes its own copy of `cached`, because the line below still needs it when the
    // request could not be sent and no reply will come.
    s.fetching = HttpClient::Get().Send(
        std::move(req), [generation, cached](const HttpResponse& res) { Take(generation, res, cached); });
    if (!s.fetching && cached) UseCache(std::move(*cached));
}

// Values already held are not screened again; the new rules apply from the next reply or cache
// load.
void RemoteConfig::SetRules(std::vector<Rule> rules) {
    S().rules = std::move(rules);
}

int RemoteConfig::GetSettingsCount() {
    const State& s = S();
    return s.known ? static_cast<int>(s.values.size()) : 0;
}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) {
    const double* v = Find(key);
    if (!v) return defaultValue;
    // The range is checked while the value is still a double, since converting one that does not
    // fit an int is undefined. 7.0 gives 7; 2.5 and 3e9 give the default.
    if (*v != std::floor(*v) || *v < std::numeric_limits<int>::min() ||
        *v > std::numeric_limits<int>::max()) {
        if (FirstRefusal(key))
            Log::Warning("Remote config: \"", key, "\" = ", Number(*v),
                         " is not a whole number in range; keeping ", defaultValue);
        return defaultValue;
    }
    return static_cast<int>(*v);
}

float RemoteConfig::GetFloat(std::string_view key, float defaultValue) {
    const double* v = Find(key);
    if (!v) return defaultValue;
    // Only magnitude is checked; precision lost in narrowing to float is accepted.
    if (std::fabs(*v) > std::numeric_limits<float>::max()) {
        if (FirstRefusal(key))
            Log::Warning("Remote config: \"", key, "\" = ", Number(*v), " is out of range; keeping ",
                         defaultValue);
        return defaultValue;
    }
    return static_cast<float>(*v);
}

bool RemoteConfig::fetching() {
    return S().fetching;
}

void RemoteConfig::ResetForTests() {
    State& s = S();
    // Counted up, not set back to zero, so a reply from an earlier test cannot match a later
    // generation. The cache file is left alone.
    ++s.generation;
    s.values.clear();
    s.warned.clear();
    s.rules.clear();
    s.known = false;
    s.fetching = false;
}

}  // namespace engine
