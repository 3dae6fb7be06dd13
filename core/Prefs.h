#pragma once
// Settings kept in the key-value store, and typed reads of it that the older progress keys and the
// time stamps use.

#include <chrono>
#include <string>
#include <string_view>

#include "engine/platform/Haptics.h"

namespace Brindle {

class Prefs {
  public:
    Prefs() = delete;

    static inline float soundVolume = 1;      // 0..1, not stored
    static inline float musicVolume = 1;      // 0..1, not stored
    static inline bool soundEnabled = false;  // "SoundEnabled"; false until LoadGameSettings
    static inline bool musicEnabled = false;  // "MusicEnabled"
    // The audio master switch ("AudioEnabled", read by the game's Audio facility as Audio::enabled)
    // and the haptics switch ("VibrationEnabled"), which is the haptics facility's own flag.
    static inline bool audioEnabled = true;
    static inline bool& vibrationEnabled = engine::Haptics::enabled;

    // True when the stored integer, or the default for an absent key, is greater than 0.
    static bool GetBool(std::string_view key, int defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool b);
    // The key's text parsed as a double. Text that is not a number gives the default (logged).
    static double GetDouble(std::string_view key, double defaultValue);
    // Stores the shortest text that reads back as exactly `d`.
    static void SetDouble(std::string_view key, double d);

    // Now, as the decimal text of one 64-bit count that converts back to exactly the same moment.
    static std::string CurrentBinaryTimeString();
    // The moment stored under `key` by CurrentBinaryTimeString; now when absent or unreadable.
    static std::chrono::system_clock::time_point TimeFromBinary(std::string_view key);

    // Loads the four switches, each true when never stored.
    static void LoadGameSettings();
    static void SaveGameSettings();
};

}  // namespace Brindle
