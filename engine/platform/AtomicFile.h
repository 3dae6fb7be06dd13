#pragma once
// Replacing a file so that a crash, a power cut or a full disk at any moment leaves either the old
// file or the new one, never a mix or a truncated file: write a temporary file next to it, flush it
// to the disk, rename it over the old file, flush the folder. The two steps are public so tests can
// stop between them, as a crash would.
//
// Each write has a temporary file of its own ("<path>.tmp.<pid>-<n>"), so two writers never write
// into one temporary file and neither can publish the other's half-written content.

#include <cstdint>
#include <span>
#include <string>

namespace engine {

class AtomicFile {
  public:
    static bool Replace(const std::string& path, std::span<const uint8_t> bytes);

    // Step one: the whole content in a new temporary file, on the disk; returns its path, or empty
    // when it could not be written (nothing is left behind then). The old file is untouched.
    static std::string WriteTemp(const std::string& path, std::span<const uint8_t> bytes);
    // Step two: the temporary file takes the place of `path`.
    static bool Commit(const std::string& temp, const std::string& path);

    // True for a name WriteTemp makes (or the single ".tmp" of older versions).
    static bool IsTempName(const std::string& fileName);
    // Deletes the temporary files in `folder` that interrupted writes left behind; returns how many.
    // Only while no other writer can be at work there (the caller holds the folder's lock).
    static int RemoveStaleTemps(const std::string& folder);
};

}  // namespace engine
