#pragma once
// One game per data folder. Two copies saving into one folder would overwrite each other's
// progress, so the game holds an exclusive lock on "wakeflip.lock" in the folder while it runs.
// The lock is the kernel's (flock): it goes with the process, whatever way the process ends,
// a crash or a kill included, so a lock left behind can never keep the player out.

#include <sys/types.h>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    static constexpr const char* kLockFile = "wakeflip.lock";

    enum class State {
        Held,         // ours until released
        HeldByOther,  // another process holds the folder
        Unavailable,  // no lock file could be opened (no folder, no permission): nothing to share
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Tries once to take the lock of `folder`, never waits.
    State TryLock(const std::string& folder);
    void Release();
    bool held() const { return fd_ >= 0; }
    // The process that holds the folder, as it wrote itself into the lock file (0 when unknown).
    pid_t holder() const { return holder_; }

    // For the game's start-up: takes the lock of the data folder for the rest of the process and
    // clears the temporary files of interrupted saves. False, with a line for the player, when
    // another copy of the game has the folder; the caller then exits.
    static bool ClaimForThisProcess();

  private:
    int fd_ = -1;
    pid_t holder_ = 0;
};

}  // namespace engine
