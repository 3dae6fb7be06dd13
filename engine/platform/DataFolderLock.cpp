#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

pid_t ReadHolder(int fd) {
    char buf[32] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    long pid = std::strtol(buf, nullptr, 10);
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

DataFolderLock::~DataFolderLock() {
    Release();
}

DataFolderLock::State DataFolderLock::TryLock(const std::string& folder) {
    Release();
    holder_ = 0;
    if (folder.empty()) return State::Unavailable;
    const std::string path = folder + "/" + kLockFile;
    // Close-on-exec: a program the game starts must not keep the folder locked after the game ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // locking needs no write access
    if (fd < 0) {
        Log::Warning("Data folder lock \"", path, "\" cannot be opened: ", std::strerror(errno));
        return State::Unavailable;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        if (err == EWOULDBLOCK) holder_ = ReadHolder(fd);
        ::close(fd);
        if (err == EWOULDBLOCK) return State::HeldByOther;
        Log::Warning("Data folder lock \"", path, "\" cannot be taken: ", std::strerror(err));
        return State::Unavailable;
    }
    // Who holds it, for the message the next copy shows; the lock itself does not depend on it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    fd_ = fd;
    holder_ = ::getpid();
    return State::Held;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

bool DataFolderLock::ClaimForThisProcess() {
    static DataFolderLock lock;  // held until the process ends
    const std::string& folder = DataFolder::Path();
    switch (lock.TryLock(folder)) {
        case State::Held:
            // No other writer can be at work in the folder now: temporary files are leftovers.
            AtomicFile::RemoveStaleTemps(folder);
            return true;
        case State::HeldByOther: {
            std::string who = lock.holder() > 0 ? " (process " + std::to_string(lock.holder()) + ")" : "";
            Log::Error(
                "Wakeflip is already running on the data folder \"", folder, "\"", who,
                ". Only one copy can use it at a time, or they would overwrite each other's "
                "progress: close the other copy, or start this one with --data-dir and another folder.");
            return false;
        }
        case State::Unavailable:
            break;
    }
    return true;
}

}  // namespace engine
