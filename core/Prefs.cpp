/*
 * Stores typed settings in the shared key-value store: booleans as the integers 1 and 0, doubles
 * and time stamps as text. The game settings are copied into fields by LoadGameSettings and
 * written back by SaveGameSettings, which also flushes; the single setters do not flush.
 */
#include "core/Prefs.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace Brindle {

namespace {

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Shared();
}

// Without a precision, to_chars writes the shortest text that parses back to the same double, so
// 0.1 becomes "0.1" whatever the locale.
std::string RoundTripText(double d) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

}  // namespace

// Any positive integer reads as true; zero and negatives read as false.
bool Prefs::GetBool(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue) > 0;
}

bool Prefs::GetBool(std::string_view key, bool defaultValue) {
    return GetBool(key, defaultValue ? 1 : 0);
}

void Prefs::SetBool(std::string_view key, bool b) {
    Store().SetInt(key, b ? 1 : 0);
}

// The default goes in as text, so an absent key takes the same parsing path as a stored value.
double Prefs::GetDouble(std::string_view key, double defaultValue) {
    std::string text = Store().GetString(key, RoundTripText(defaultValue));
    double d = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, d);
    // The whole text must be a number: "12abc" parses as 12 but stops at the "a", so the default
    // is returned.
    if (r.ec != std::errc() || r.ptr != end) {
        engine::Log::Warning("Prefs: \"", key, "\" holds \"", text, "\", which is not a number; using ",
                             RoundTripText(defaultValue));
        return defaultValue;
    }
    return d;
}

void Prefs::SetDouble(std::string_view key, double d) {
    Store().SetString(key, RoundTripText(d));
}

std::string Prefs::CurrentBinaryTimeString() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return std::to_string(ns.count());
}

// Takes the key, not the stored text. An absent or unreadable stamp gives the current time, so
// time elapsed since it comes out near zero.
std::chrono::system_clock::time_point Prefs::TimeFromBinary(std::string_view key) {
    auto text = Store().FindString(key);
    if (!text) return std::chrono::system_clock::now();
    long long count = 0;
    const char* end = text->data() + text->size();
    auto r = std::from_chars(text->data(), end, count);
    if (r.ec != std::errc() || r.ptr != end) {
        engine::Log::Warning("Prefs: \"", key, "\" holds \"", *text, "\", which is no time stamp; using now");
        return std::chrono::system_clock::now();
    }
    // The count is in nanoseconds, as CurrentBinaryTimeString writes it, and is converted to the
    // system clock's own tick, which may be coarser.
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(count)));
}

void Prefs::LoadGameSettings() {
    soundEnabled = GetBool("SoundEnabled", true);
    musicEnabled = GetBool("MusicEnabled", true);
    audioEnabled = GetBool("AudioEnabled", true);
    vibrationEnabled = GetBool("VibrationEnabled", true);
}

void Prefs::SaveGameSettings() {
    SetBool("SoundEnabled", soundEnabled);
    SetBool("MusicEnabled", musicEnabled);
    SetBool("AudioEnabled", audioEnabled);
    SetBool("VibrationEnabled", vibrationEnabled);
    engine::KeyValueStore::Shared().Flush();
}

}  // namespace Brindle
