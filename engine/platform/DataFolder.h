#pragma once
// The app's private data folder and whole-file I/O inside it.
//
// Desktop: $XDG_DATA_HOME/wakeflip, else ~/.local/share/wakeflip; `--data-dir DIR` overrides it.
// File names are relative to the folder ("saveData.bin" or "/saveData.bin"); names that would leave
// the folder (absolute after the leading slash, "..", NUL) are refused with a log line.
//
// A file that is there but cannot be read (another user's, a disk error, a folder in its place) is
// not a damaged file: it may hold the player's progress. It stays where it is and, for the rest of
// the launch, no write or delete through this class replaces it. A file far larger than anything
// the game writes is not read into memory: it is kept aside like a damaged one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FileState {
    Missing,     // no such file (or no data folder)
    Loaded,      // `bytes` holds the whole file
    Unreadable,  // there, but cannot be read; held in place for this launch
    TooLarge,    // far larger than allowed; moved aside to a ".damaged" name, not read
};

struct FileRead {
    FileState state = FileState::Missing;
    std::vector<uint8_t> bytes;
    // For Unreadable and TooLarge: what is wrong and what the player can do about it, for a log
    // line that names the file kind.
    std::string problem;
};

class DataFolder {
  public:
    // Far above anything the game writes, far below what would exhaust memory.
    static constexpr uint64_t kDefaultReadLimit = uint64_t{64} << 20;

    // Use DIR instead of the platform folder from now on (created when first needed).
    static void SetOverride(std::string dir);
    // The folder, created if missing. Empty if it cannot be made (the game then runs without saves).
    static const std::string& Path();
    // Full path of a file in the folder, or empty for a refused name.
    static std::string FullPath(std::string_view name);

    // Written whole: to a temporary file first, then renamed over the old one, so a crash mid-write
    // never leaves half a save. Refused for a file held unreadable in this launch.
    static bool WriteFile(std::string_view name, const std::vector<uint8_t>& bytes);
    static bool WriteText(std::string_view name, std::string_view text);
    // The whole file, with what went wrong when it could not be had. Does not log.
    static FileRead Read(std::string_view name, uint64_t limit = kDefaultReadLimit);
    // The file's content, or nullopt when it is missing or unusable (logged).
    static std::optional<std::vector<uint8_t>> ReadFile(std::string_view name,
                                                        uint64_t limit = kDefaultReadLimit);
    static std::optional<std::string> ReadText(std::string_view name, uint64_t limit = kDefaultReadLimit);
    static bool Exists(std::string_view name);
    static bool Delete(std::string_view name);  // true if it is gone afterwards

    // Moves a damaged file to the first free "<name>.damaged", "<name>.damaged.2", ...; never over
    // an earlier copy. Returns the new full path, or empty (logged) when it could not be moved.
    static std::string MoveAside(std::string_view name);
    // The same for any path; files named `path` + each companion suffix move along with it
    // (a database's "-wal") and the number chosen is free for all of them.
    static std::string MoveAsidePath(const std::string& path,
                                     const std::vector<std::string>& companions = {});

    // True while `name` is held: seen unreadable in this launch, so never written over.
    static bool IsHeld(std::string_view name);
    // What an open/read failure with `err` on `path` means, with the fix a player can make
    // (ownership and permissions after a run under sudo, a folder in the way, a failing disk).
    static std::string DescribeProblem(const std::string& path, int err);

    // Makes reading `name` fail as if the system said `err` (EIO, EACCES...); 0 ends it. Tests.
    static void FailReadsForTests(std::string_view name, int err);
    // Back to the platform folder; tests use it.
    static void ResetForTests();
};

}  // namespace engine
