#pragma once
// Replacing a file so that a crash, a power cut or a full disk at any moment leaves either the old
// file or the new one, never a mix or a truncated file: write "<path>.tmp", flush it to the disk,
// rename it over the old file, flush the folder. The two steps are public so tests can stop between
// them, as a crash would.

#include <cstdint>
#include <span>
#include <string>

namespace engine {

class AtomicFile {
  public:
    static bool Replace(const std::string& path, std::span<const uint8_t> bytes);

    // Step one: the whole content in "<path>.tmp", on the disk. The old file is untouched.
    static bool WriteTemp(const std::string& path, std::span<const uint8_t> bytes);
    // Step two: "<path>.tmp" takes the place of `path`.
    static bool Commit(const std::string& path);
    static std::string TempPath(const std::string& path) { return path + ".tmp"; }
};

}  // namespace engine
