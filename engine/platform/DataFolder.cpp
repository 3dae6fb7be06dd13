/*
 * Maps names to full paths under one resolved folder and does the reads, writes, deletes and
 * renames there. A file that cannot be read has its full path put in a shared held set, which
 * later writes, deletes and moves by name consult before they touch anything. The folder is worked
 * out on first use and remembered, failure included, until an override or reset. The mutex covers
 * the held, reported and fault tables but not the folder fields, so resolve the folder before
 * other threads call in.
 */
#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

struct FolderState {
    std::string overrideDir;
    std::string resolved;
    // Set even when resolving failed; `resolved` is then empty, and that answer stands.
    bool resolvedOnce = false;
    std::mutex mutex;                    // guards the two below: services write from their threads
    std::set<std::string> held;          // full paths never to be written over in this launch
    std::set<std::string> heldReported;  // each refusal is logged once, not at every save
    std::map<std::string, int> faults;   // full path -> errno, for tests
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
FolderState& State() {
    static FolderState s;
    return s;
}

// A variable that is set but empty counts as unset. The last fallback is relative to the working
// directory.
std::string PlatformFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/wakeflip";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/wakeflip";
    return "./wakeflip-data";
}

// The check goes by path component: "a..b" passes, while "../a" and "a/../b" are refused. A name
// of slashes alone has nothing left to open. A NUL is refused because the system calls would stop
// at it and act on a shorter name.
bool SafeName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    while (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    if (name.empty()) return false;
    fs::path p{std::string(name)};
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// The set compares text, so `path` must be spelled as FullPath builds it or later lookups will
// miss it.
void Hold(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().held.insert(path);
}

bool HeldPath(const std::string& path) {
    std::lock_guard lock(State().mutex);
    return State().held.count(path) > 0;
}

// Logs the refusal the first time only: the game saves often, and one line says it all.
void ReportHeld(const std::string& path) {
    {
        // The inner block releases the mutex before the log call, so no other thread waits on
        // logging.
        std::lock_guard lock(State().mutex);
        if (!State().heldReported.insert(path).second) return;
    }
    Log::Error("Not saving over \"", path,
               "\": it could not be read at start, so it stays as it is until the game starts again");
}

int InjectedFault(const std::string& path) {
    std::lock_guard lock(State().mutex);
    auto it = State().faults.find(path);
    return it == State().faults.end() ? 0 : it->second;
}

// Uses the caller's buffer rather than the C library's shared one, so threads cannot overwrite
// each other's result. An unknown user, or an entry too big for the buffer, is shown as "uid
// 1000".
std::string UserName(uid_t uid) {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[1024];
    if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return "uid " + std::to_string(uid);
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// The shifts round down: 67108864 gives "64 MiB", and one and a half GiB gives "1 GiB". Below one
// MiB the exact count is shown.
std::string Bytes(uint64_t n) {
    if (n >= (uint64_t{1} << 30)) return std::to_string(n >> 30) + " GiB";
    if (n >= (uint64_t{1} << 20)) return std::to_string(n >> 20) + " MiB";
    return std::to_string(n) + " bytes";
}

// Read makes its Unreadable results here, so none is returned without the path also being held.
FileRead Unreadable(const std::string& path, int err) {
    Hold(path);
    return FileRead{FileState::Unreadable, {}, DataFolder::DescribeProblem(path, err)};
}

}  // namespace

// Clearing `resolvedOnce` makes the next Path call work the folder out again. Holds belong to the
// launch's former folder and are dropped; injected faults stay, unlike in ResetForTests.
void DataFolder::SetOverride(std::string dir) {
    State().overrideDir = std::move(dir);
    State().resolvedOnce = false;
    std::lock_guard lock(State().mutex);
    State().held.clear();
    State().heldReported.clear();
}

void DataFolder::ResetForTests() {
    State().overrideDir.clear();
    State().resolvedOnce = false;
    std::lock_guard lock(State().mutex);
    State().held.clear();
    State().heldReported.clear();
    State().faults.clear();
}

// The fault is stored under the full path, so it belongs to the folder in force at this call and
// no longer matches once another folder is chosen.
void DataFolder::FailReadsForTests(std::string_view name, int err) {
    std::string path = FullPath(name);
    std::lock_guard lock(State().mutex);
    if (err == 0)
        State().faults.erase(path);
    else
        State().faults[path] = err;
}

const std::string& DataFolder::Path() {
    FolderState& s = State();
    if (s.resolvedOnce) return s.resolved;
    // Marked before the attempt, so a folder that cannot be made is logged once and not tried
    // again at every file access.
    s.resolvedOnce = true;
    std::string dir = s.overrideDir.empty() ? PlatformFolder() : s.overrideDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The return value of create_directories is no guide, being false also when the folder already
    // exists. The error code and a check of what is there decide.
    if (ec || !fs::is_directory(dir, ec)) {
        Log::Error("Data folder \"", dir, "\" cannot be created (", ec.message(),
                   "); progress will not be saved");
        s.resolved.clear();
    } else {
        s.resolved = dir;
    }
    return s.resolved;
}

std::string DataFolder::FullPath(std::string_view name) {
    if (!SafeName(name)) {
        Log::Error("Data folder: refused file name \"", name, "\"");
        return {};
    }
    // An empty folder path must stop here: joined with "/" it would point at the root of the file
    // system.
    const std::string& dir = Path();
    if (dir.empty()) return {};
    while (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    return dir + "/" + std::string(name);
}

// Returns the system's own text, then "; " and a hint. `err` must be the errno saved at the
// failure, since the calls made here can change the current one.
std::string DataFolder::DescribeProblem(const std::string& path, int err) {
    std::string what = std::strerror(err);
    std::string hint;
    switch (err) {
        case EACCES:
        case EPERM: {
            // The file itself, or the folder when even the file's details are out of reach.
            std::string target = path;
            struct stat st {};
            // stat needs access to the folders on the way, not read permission on the file, so it
            // usually works on a file that would not open. When it fails, the parent folder
            // becomes the suspect.
            bool known = ::stat(path.c_str(), &st) == 0;
            if (!known) {
                target = fs::path(path).parent_path().string();
                known = ::stat(target.c_str(), &st) == 0;
            }
            const bool folder = known && S_ISDIR(st.st_mode);
            const uid_t me = ::geteuid();
            if (known && st.st_uid != me) {
                // A run under sudo leaves several files behind: the whole folder goes back at once.
                const std::string whole = folder ? target : fs::path(path).parent_path().string();
                hint = Quoted(target) + " belongs to " + UserName(st.st_uid) + ", not to " + UserName(me) +
                       " (as after running the game with sudo); give the folder back with: sudo chown -R " +
                       UserName(me) + " " + Quoted(whole);
            } else {
                // A folder also needs the x permission, without which the files in it cannot be
                // reached.
                hint = "its permissions keep you out; fix them with: chmod " +
                       std::string(folder ? "u+rwx " : "u+rw ") + Quoted(target);
            }
            break;
        }
        // Read passes this code for anything that is not a regular file, pipes and devices
        // included.
        case EISDIR:
            hint = "a folder or other non-file has its name; move " + Quoted(path) + " out of the way";
            break;
        case EIO:
            hint = "the disk reported an error; copy the file somewhere safe and check the disk";
            break;
        case EMFILE:
        case ENFILE:
        case ENOMEM:
            hint = "the system is short of resources; close other programs and start the game again";
            break;
        default:
            hint = "check the file and the folder it is in";
            break;
    }
    return what + "; " + hint;
}

// A refused name or a lack of folder comes back as Missing, like a file that does not exist. Then
// come the injected fault, the open, the type, the size and the content, and each way out after
// the open closes `fd`.
FileRead DataFolder::Read(std::string_view name, uint64_t limit) {
    std::string path = FullPath(name);
    if (path.empty()) return {};
    if (int fault = InjectedFault(path)) return Unreadable(path, fault);
    // Non-blocking, so a pipe under a save's name cannot stall the start-up.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means that part of the path is a plain file, so nothing can exist under this
        // name. Neither case is held, which leaves the first save free to create the file.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return Unreadable(path, errno);
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the answers concern the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return Unreadable(path, err);
    }
    // Opening a folder for reading succeeds, so it has to be caught by type here.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Unreadable(path, EISDIR);
    }
    // Both size checks end here. The move comes before any hold, because MoveAside refuses a held
    // path.
    auto tooLarge = [&](uint64_t size) {
        ::close(fd);
        std::string aside = MoveAside(name);
        if (aside.empty()) Hold(path);  // still in place: it must not be written over either
        return FileRead{FileState::TooLarge,
                        {},
                        "it holds " + (size > limit ? Bytes(size) : "more than " + Bytes(limit)) +
                            ", far more than the game ever writes (at most " + Bytes(limit) + " is read); " +
                            (aside.empty() ? "it could not be moved aside" : "kept as " + Quoted(aside))};
    };
    // A file of exactly `limit` bytes is still read; with the default, 67108864 bytes pass and one
    // more does not.
    if (static_cast<uint64_t>(st.st_size) > limit) return tooLarge(static_cast<uint64_t>(st.st_size));
    FileRead out;
    out.state = FileState::Loaded;
    // The size was checked against `limit` above, so a huge file cannot cause a huge allocation.
    out.bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t chunk[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return Unreadable(path, err);
        }
        if (n == 0) break;
        // A file that grows while it is read counts by what was read.
        if (out.bytes.size() + static_cast<size_t>(n) > limit) return tooLarge(limit + 1);
        out.bytes.insert(out.bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return out;
}

// Missing is the one empty result that is not logged here, as it is normal on a first start.
// Callers that must tell the cases apart need Read.
std::optional<std::vector<uint8_t>> DataFolder::ReadFile(std::string_view name, uint64_t limit) {
    FileRead r = Read(name, limit);
    switch (r.state) {
        case FileState::Loaded:
            return std::move(r.bytes);
        case FileState::Missing:
            return std::nullopt;
        case FileState::Unreadable:
            Log::Error(Quoted(FullPath(name)), " cannot be read: ", r.problem,
                       ". It stays where it is and is not written over in this launch");
            return std::nullopt;
        case FileState::TooLarge:
            Log::Error(Quoted(FullPath(name)), " is too large to be read: ", r.problem);
            return std::nullopt;
    }
    return std::nullopt;
}

// The bytes are taken as they are, with no encoding check. An empty file gives an empty string,
// not nullopt.
std::optional<std::string> DataFolder::ReadText(std::string_view name, uint64_t limit) {
    auto bytes = ReadFile(name, limit);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Probes the target, refuses if it is held, and only then replaces it. The probe is needed because
// a rename asks for rights on the folder, not on the old file, and so could replace a file that
// nobody here can read.
bool DataFolder::WriteFile(std::string_view name, const std::vector<uint8_t>& bytes) {
    std::string path = FullPath(name);
    if (path.empty()) return false;
    if (!HeldPath(path)) {
        // A file this launch never read but could not read either (the game writes some files
        // before it reads them): replacing it could destroy progress, so it is held like one read.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        // Opening is the whole test. A missing file fails with ENOENT, which is not among the
        // errors below, so a first save goes ahead.
        if (fd >= 0) {
            ::close(fd);
        } else if (errno == EACCES || errno == EPERM || errno == EIO) {
            Log::Error(Quoted(path), " cannot be read: ", DescribeProblem(path, errno));
            Hold(path);
        }
    }
    // Asked again because the probe may just have added the path.
    if (HeldPath(path)) {
        ReportHeld(path);
        return false;
    }
    // Flushed to the disk before the rename, so a power cut cannot leave an empty file behind.
    return AtomicFile::Replace(path, bytes);
}

bool DataFolder::WriteText(std::string_view name, std::string_view text) {
    return WriteFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// True for regular files only; a folder of that name, or a failed check, gives false.
bool DataFolder::Exists(std::string_view name) {
    std::string path = FullPath(name);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// Removing a file that is not there is no error, so it returns true. A held file is refused and
// stays.
bool DataFolder::Delete(std::string_view name) {
    std::string path = FullPath(name);
    if (path.empty()) return false;
    if (HeldPath(path)) {
        ReportHeld(path);
        return false;
    }
    std::error_code ec;
    fs::remove(path, ec);
    return !ec && !fs::exists(path, ec);
}

bool DataFolder::IsHeld(std::string_view name) {
    std::string path = FullPath(name);
    return !path.empty() && HeldPath(path);
}

// A held file is refused here too, since moving it would break the promise that it stays in place.
std::string DataFolder::MoveAside(std::string_view name) {
    std::string path = FullPath(name);
    if (path.empty()) return {};
    if (HeldPath(path)) {
        ReportHeld(path);
        return {};
    }
    return MoveAsidePath(path);
}

// With the companion "-wal", "a.db" and "a.db-wal" become "a.db.damaged" and "a.db.damaged-wal",
// or "a.db.damaged.2" and "a.db.damaged.2-wal" if either first name is taken. It does not consult
// the held set; MoveAside does that before calling.
std::string DataFolder::MoveAsidePath(const std::string& path, const std::vector<std::string>& companions) {
    std::error_code ec;
    // Tries the plain name and then numbers 2 to 999 before giving up.
    for (int n = 1; n < 1000; ++n) {
        std::string to = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
        // The link itself is checked, not its target, so a dangling link also counts as taken.
        // Otherwise the rename would replace it.
        bool taken = fs::exists(fs::symlink_status(to, ec));
        for (const std::string& c : companions)
            taken = taken || fs::exists(fs::symlink_status(to + c, ec));
        if (taken) continue;
        fs::rename(path, to, ec);
        if (ec) break;
        // Companions follow once the main file has moved. A failure here has its own error code
        // and is ignored, so the new path is still returned.
        for (const std::string& c : companions) {
            std::error_code companionEc;
            if (fs::exists(path + c, companionEc)) fs::rename(path + c, to + c, companionEc);
        }
        return to;
    }
    Log::Error("Cannot move ", Quoted(path), " aside", ec ? " (" + ec.message() + ")" : std::string());
    return {};
}

}  // namespace engine
