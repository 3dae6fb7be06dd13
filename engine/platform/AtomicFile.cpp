#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: some file systems refuse it on folders
    ::close(fd);
}

}  // namespace

bool AtomicFile::WriteTemp(const std::string& path, std::span<const uint8_t> bytes) {
    std::string tmp = TempPath(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write \"", tmp, "\": ", std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    int err = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        Log::Error("Writing \"", tmp, "\" failed (", std::strerror(err), "); \"", path,
                   "\" is left as it was");
        std::remove(tmp.c_str());
    }
    return ok;
}

bool AtomicFile::Commit(const std::string& path) {
    std::string tmp = TempPath(path);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot replace \"", path, "\": ", std::strerror(errno));
        std::remove(tmp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool AtomicFile::Replace(const std::string& path, std::span<const uint8_t> bytes) {
    return WriteTemp(path, bytes) && Commit(path);
}

}  // namespace engine
