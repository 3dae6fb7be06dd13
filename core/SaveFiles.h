#pragma once
// The three save files in the data folder, with results the Var operations turn into log lines.
//
// Writes replace a file whole and only after the new content is on the disk, so an interrupted save
// leaves the previous progress readable. A progress or shop file that exists but cannot be decoded,
// or that is far larger than any save, is moved aside ("saveData.bin.damaged", then ".damaged.2",
// ...) before it is treated as absent, so a later save never overwrites the only copy support staff
// could still recover. A file that cannot be read at all (another user's, a disk error) is not
// damaged: it stays in place, the log says how to fix it, and no save of this launch replaces it.

#include <optional>
#include <string>
#include <string_view>

#include "core/CurrentMissions.h"
#include "core/SaveData.h"
#include "core/ShopData.h"

// Damaged: the file is there but gave no record (moved aside, or held in place when unreadable).
enum class SaveFileRead { Absent, Loaded, Damaged };

class SaveFiles {
  public:
    static constexpr std::string_view kChallengesFile = "/challenges.bin";

    static bool WriteProgress(const SaveData& record);
    static SaveFileRead ReadProgress(SaveData& out);
    static bool WriteShop(const ShopData& record);
    static SaveFileRead ReadShop(ShopData& out);
    static bool WriteMissions(const CurrentMissions& record);
    // nullopt for an absent or unusable mission file (logged; a damaged one is moved aside like the
    // others); new missions replace it.
    static std::optional<CurrentMissions> ReadMissions();

    // Fills Var from the keys an older version kept its progress in; absent keys give the defaults.
    static void ImportOlderKeys();

    // Moves a damaged file to a free "<name>.damaged[.N]"; returns that name, or empty on failure.
    static std::string MoveAside(std::string_view name);

    // From now on (true) a save is written by a thread of its own, in the order saves are made, and
    // the Write operations return once it is queued: true unless it could not even be encoded or the
    // file is held. A failed write still logs its line. Off (false, the default) a save is on the disk
    // before Write returns, with the write's own result; switching off waits for queued writes.
    // The game's own run turns it on; a file may then lag its last save until Flush.
    static void WriteInBackground(bool on);
    // Returns once every save made so far is on the disk (at once when none is queued). False when a
    // background write failed since the last Flush.
    static bool Flush();
};
