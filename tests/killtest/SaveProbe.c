// A watcher preloaded into the game (LD_PRELOAD) for the kill test. It sees every whole-file save
// the game makes through its temporary-file-then-rename path and tells the test, from outside the
// game's own code, which content each save was about to publish and which saves completed:
//
//   pending <n> <file> <fnv1a-64 of the new content> <bytes>    just before the rename
//   done <n> <file>                                              once the rename has returned
//
// The lines go to WAKEFLIP_PROBE_LOG with single unbuffered appends, so a SIGKILL at any moment
// leaves every earlier line whole. After a kill, a saved file must hold either the content of its
// last "done" save or that of a "pending" one after it: anything else is damaged or stale.
//
// WAKEFLIP_PROBE_KILL="<save number>:<stage>" makes the game kill itself with SIGKILL inside that
// save (counted from 1 over all files, in the order the temporary files are opened), which puts a
// kill at an exact, repeatable point of the write:
//   opened        the temporary file exists and is empty
//   halfwritten   half of the first write reached the temporary file
//   written       everything written, before the flush to the disk
//   beforerename  flushed, not yet renamed over the old file
//   afterrename   renamed, before the folder is flushed and before the save returns
//
// WAKEFLIP_PROBE_UNSAFE=1 checks the checker: each rename becomes what a naive save does, the old
// file truncated and written over in place (the kill stages then fall in that write: "opened" just
// after the truncation, "halfwritten" after half the content). The kill test must then fail.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

enum Stage { kNone, kOpened, kHalfWritten, kWritten, kBeforeRename, kAfterRename };

static int logFd = -1;
static long killSave = 0;  // 0: never
static enum Stage killStage = kNone;
static long savesOpened = 0;  // only the game's main thread saves; the counters need no lock
static long serial = 0;
static int unsafeSaves = 0;

// Which descriptors are temporary save files, and the number of their save.
#define kMaxFds 4096
static long tempSave[kMaxFds];

typedef int (*OpenFn)(const char*, int, ...);
typedef ssize_t (*WriteFn)(int, const void*, size_t);
typedef int (*FsyncFn)(int);
typedef int (*CloseFn)(int);
typedef int (*RenameFn)(const char*, const char*);

static OpenFn realOpen, realOpen64;
static WriteFn realWrite;
static FsyncFn realFsync;
static CloseFn realClose;
static RenameFn realRename;

static void Resolve(void) {
    if (realRename) return;
    realOpen = (OpenFn)dlsym(RTLD_NEXT, "open");
    realOpen64 = (OpenFn)dlsym(RTLD_NEXT, "open64");
    realWrite = (WriteFn)dlsym(RTLD_NEXT, "write");
    realFsync = (FsyncFn)dlsym(RTLD_NEXT, "fsync");
    realClose = (CloseFn)dlsym(RTLD_NEXT, "close");
    realRename = (RenameFn)dlsym(RTLD_NEXT, "rename");
}

static void Die(void) {
    syscall(SYS_kill, getpid(), SIGKILL);
    for (;;) pause();
}

static void Line(const char* text) {
    if (logFd < 0) return;
    size_t len = strlen(text);
    // O_APPEND and one write per line: whole lines, in order, whatever kills the process later.
    (void)syscall(SYS_write, logFd, text, len);
}

__attribute__((constructor)) static void Start(void) {
    Resolve();
    const char* path = getenv("WAKEFLIP_PROBE_LOG");
    if (path && *path) logFd = (int)syscall(SYS_open, path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const char* plan = getenv("WAKEFLIP_PROBE_KILL");
    if (plan && *plan) {
        char stage[32] = {0};
        if (sscanf(plan, "%ld:%31s", &killSave, stage) == 2) {
            if (!strcmp(stage, "opened")) killStage = kOpened;
            else if (!strcmp(stage, "halfwritten")) killStage = kHalfWritten;
            else if (!strcmp(stage, "written")) killStage = kWritten;
            else if (!strcmp(stage, "beforerename")) killStage = kBeforeRename;
            else if (!strcmp(stage, "afterrename")) killStage = kAfterRename;
        }
        if (killStage == kNone) {
            fprintf(stderr, "save probe: WAKEFLIP_PROBE_KILL wants <save number>:<stage>, not \"%s\"\n", plan);
            _exit(97);
        }
    }
    const char* unsafe = getenv("WAKEFLIP_PROBE_UNSAFE");
    unsafeSaves = unsafe && !strcmp(unsafe, "1");
    // Unset, so that a program the game starts is not watched as the game.
    unsetenv("LD_PRELOAD");
}

// The game's temporary save files are "<file>.tmp.<pid>-<n>".
static int IsTempSave(const char* path) {
    const char* base = strrchr(path, '/');
    base = base ? base + 1 : path;
    const char* mark = strstr(base, ".tmp.");
    return mark && mark != base;
}

static void AtStage(long save, enum Stage stage) {
    if (save == killSave && stage == killStage) Die();
}

// In unsafe mode the kill points belong to the in-place write, not to the temporary file.
static void AtTempStage(long save, enum Stage stage) {
    if (!unsafeSaves) AtStage(save, stage);
}

static uint64_t Fnv1a(int fd, long* size) {
    uint64_t h = 1469598103934665603ull;
    unsigned char buf[8192];
    ssize_t n;
    *size = 0;
    off_t at = 0;
    while ((n = pread(fd, buf, sizeof buf, at)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            h ^= buf[i];
            h *= 1099511628211ull;
        }
        at += n;
    }
    *size = (long)at;
    return h;
}

static int AfterOpen(int fd, const char* path, int flags) {
    if (fd >= 0 && fd < kMaxFds && (flags & O_CREAT) && IsTempSave(path)) {
        tempSave[fd] = ++savesOpened;
        AtTempStage(tempSave[fd], kOpened);
    }
    return fd;
}

int open(const char* path, int flags, ...) {
    Resolve();
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list ap;
        va_start(ap, flags);
        mode = (mode_t)va_arg(ap, int);
        va_end(ap);
    }
    return AfterOpen(realOpen(path, flags, mode), path, flags);
}

int open64(const char* path, int flags, ...) {
    Resolve();
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list ap;
        va_start(ap, flags);
        mode = (mode_t)va_arg(ap, int);
        va_end(ap);
    }
    return AfterOpen(realOpen64(path, flags, mode), path, flags);
}

ssize_t write(int fd, const void* data, size_t len) {
    Resolve();
    if (!unsafeSaves && fd >= 0 && fd < kMaxFds && tempSave[fd] && tempSave[fd] == killSave &&
        killStage == kHalfWritten) {
        if (len > 1) realWrite(fd, data, len / 2);
        Die();
    }
    return realWrite(fd, data, len);
}

int fsync(int fd) {
    Resolve();
    if (fd >= 0 && fd < kMaxFds && tempSave[fd]) AtTempStage(tempSave[fd], kWritten);
    return realFsync(fd);
}

int close(int fd) {
    Resolve();
    if (fd >= 0 && fd < kMaxFds) tempSave[fd] = 0;
    return realClose(fd);
}

// The naive save: truncate the old file, write the new content into it, drop the temporary file.
static int RewriteInPlace(int src, long size, const char* from, const char* to, long save) {
    char* buf = malloc(size > 0 ? (size_t)size : 1);
    if (!buf || pread(src, buf, (size_t)size, 0) != size) {
        free(buf);
        return 0;
    }
    int out = (int)syscall(SYS_open, to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        free(buf);
        return 0;
    }
    AtStage(save, kOpened);
    long half = size / 2;
    syscall(SYS_write, out, buf, (size_t)half);
    AtStage(save, kHalfWritten);
    syscall(SYS_write, out, buf + half, (size_t)(size - half));
    syscall(SYS_close, out);
    free(buf);
    AtStage(save, kWritten);
    AtStage(save, kBeforeRename);
    unlink(from);
    AtStage(save, kAfterRename);
    return 1;
}

int rename(const char* from, const char* to) {
    Resolve();
    if (!IsTempSave(from)) return realRename(from, to);
    // The number of the save this temporary file belongs to: the one opened last, since the game
    // writes, closes and renames one save before it starts the next.
    long save = savesOpened;
    const char* base = strrchr(to, '/');
    base = base ? base + 1 : to;
    long n = ++serial;
    int fd = (int)syscall(SYS_open, from, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        long size = 0;
        uint64_t h = Fnv1a(fd, &size);
        char line[512];
        snprintf(line, sizeof line, "pending %ld %s %016llx %ld\n", n, base, (unsigned long long)h, size);
        Line(line);
        if (unsafeSaves) {
            int rc = RewriteInPlace(fd, size, from, to, save) ? 0 : -1;
            syscall(SYS_close, fd);
            if (rc == 0) {
                snprintf(line, sizeof line, "done %ld %s\n", n, base);
                Line(line);
            }
            return rc;
        }
        syscall(SYS_close, fd);
    }
    AtStage(save, kBeforeRename);
    int rc = realRename(from, to);
    if (rc == 0) {
        AtStage(save, kAfterRename);
        char line[512];
        snprintf(line, sizeof line, "done %ld %s\n", n, base);
        Line(line);
    }
    return rc;
}
