#pragma once
// The app's private data folder and whole-file I/O inside it.
//
// Desktop: $XDG_DATA_HOME/wakeflip, else ~/.local/share/wakeflip; `--data-dir DIR` overrides it.
// File names are relative to the folder ("saveData.bin" or "/saveData.bin"); names that would leave
// the folder (absolute after the leading slash, "..", NUL) are refused with a log line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFolder {
public:
    // Use DIR instead of the platform folder from now on (created when first needed).
    static void SetOverride(std::string dir);
    // The folder, created if missing. Empty if it cannot be made (the game then runs without saves).
    static const std::string& Path();
    // Full path of a file in the folder, or empty for a refused name.
    static std::string FullPath(std::string_view name);

    // Written whole: to a temporary file first, then renamed over the old one, so a crash mid-write
    // never leaves half a save.
    static bool WriteFile(std::string_view name, const std::vector<uint8_t>& bytes);
    static bool WriteText(std::string_view name, std::string_view text);
    static std::optional<std::vector<uint8_t>> ReadFile(std::string_view name);
    static std::optional<std::string> ReadText(std::string_view name);
    static bool Exists(std::string_view name);
    static bool Delete(std::string_view name);  // true if it is gone afterwards

    // Back to the platform folder; tests use it.
    static void ResetForTests();
};

}  // namespace engine
