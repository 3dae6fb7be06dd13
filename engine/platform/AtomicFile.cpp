/*
 * Writes a byte span to a fresh temporary beside the target, flushes it, then renames it over the
 * target and flushes the folder. Replace runs the two steps in order; the path from the first is
 * all the second needs, and an empty path means failure. The sweep recognises temporaries by the
 * same name pattern the writer builds, so the two must change together.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::string_view kTempMark = ".tmp";

// One write may take fewer bytes than asked, so the loop goes on from `done`, and a call
// interrupted by a signal is repeated. An empty span succeeds without writing.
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

// A rename changes the folder, not the file, so flushing the file alone would not make the new
// name last. A bare name such as "a.bin" has no parent path, hence ".".
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: some file systems refuse it on folders
    ::close(fd);
}

// A name no other writer uses: our process id, and a count within the process. O_EXCL below makes
// sure, should a dead process with our id have left one behind.
std::string NextTempPath(const std::string& path) {
    // Atomic, so threads writing at once get different numbers. Process 4321 names its first
    // temporary for "a.bin" "a.bin.tmp.4321-1".
    static std::atomic<uint64_t> counter{0};
    return path + std::string(kTempMark) + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string AtomicFile::WriteTemp(const std::string& path, std::span<const uint8_t> bytes) {
    std::string tmp;
    int fd = -1;
    // Only a name already taken is worth another try, since each attempt draws a new count. Any
    // other error ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = NextTempPath(path);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Log::Error("Cannot write \"", tmp, "\": ", std::strerror(errno));
        return {};
    }
    bool ok = WriteAll(fd, bytes);
    // Kept now because the close and remove below may change errno before it is logged.
    int err = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // Closing can report a late write error. It counts only if nothing failed earlier, so the
    // first cause is the one logged.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        Log::Error("Writing \"", tmp, "\" failed (", std::strerror(err), "); \"", path,
                   "\" is left as it was");
        std::remove(tmp.c_str());
        return {};
    }
    return tmp;
}

bool AtomicFile::Commit(const std::string& temp, const std::string& path) {
    if (temp.empty() || std::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot replace \"", path,
                   "\": ", temp.empty() ? "nothing written" : std::strerror(errno));
        if (!temp.empty()) std::remove(temp.c_str());
        return false;
    }
    // A failed folder flush does not alter the result: the new file is already in place.
    SyncFolderOf(path);
    return true;
}

bool AtomicFile::Replace(const std::string& path, std::span<const uint8_t> bytes) {
    std::string temp = WriteTemp(path, bytes);
    return !temp.empty() && Commit(temp, path);
}

bool AtomicFile::IsTempName(const std::string& fileName) {
    // The last mark counts, so "a.tmp.b.tmp.12-3" is judged by ".12-3". A mark at position 0 has
    // no file name before it and is refused.
    size_t mark = fileName.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) return false;
    std::string_view rest = std::string_view(fileName).substr(mark + kTempMark.size());
    if (rest.empty()) return true;  // the one temporary name older versions used
    if (rest.front() != '.') return false;
    rest.remove_prefix(1);
    // For "a.bin.tmp.4321-7" the rest is now "4321-7", split into "4321" and "7". "4321-" fails on
    // its empty half, and "1-2-3" because "2-3" is not all digits.
    size_t dash = rest.find('-');
    return dash != std::string_view::npos && AllDigits(rest.substr(0, dash)) &&
           AllDigits(rest.substr(dash + 1));
}

int AtomicFile::RemoveStaleTemps(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    // Stepping with an error code ends the scan on a folder error instead of throwing. Errors on
    // single files go to their own code, so one stubborn file does not stop the rest.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || !IsTempName(it->path().filename().string())) continue;
        if (fs::remove(it->path(), fileEc)) ++removed;
    }
    if (removed > 0) Log::Info("Removed ", removed, " unfinished save file(s) from \"", folder, "\"");
    return removed;
}

}  // namespace engine
