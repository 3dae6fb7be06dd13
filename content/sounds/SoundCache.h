#pragma once
// The synthesised sounds kept in a file of the data folder, so a launch after the first reads them
// (a few milliseconds) instead of making them again (about 0.1 s on every core).
//
// The file belongs to one build: it names the build that wrote it, and a file from another build,
// one that is cut short, altered or not ours at all is refused; the sounds are then made afresh and
// the file written again. It holds the clips exactly as made (16-bit samples), so a sound from the
// file is the very sound synthesis gives.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/sounds/SoundLibrary.h"

namespace content::sounds {

inline constexpr const char* kSoundCacheFile = "sounds.cache";

// Names this build (its linker's build id, else the time this file was compiled): sounds made by
// another build may sound different, so its cache is not used.
std::string SoundCacheBuildKey();

std::vector<uint8_t> EncodeSoundCache(const std::vector<NamedClip>& clips, std::string_view buildKey);

struct SoundCacheRead {
    std::optional<std::vector<NamedClip>> clips;
    // Why the file was refused: "made by another build", or what is damaged.
    std::string problem;
    bool otherBuild = false;  // a sound file, just not this build's: nothing to report as damage
};
// The clips, when `bytes` is a whole cache of `buildKey` holding exactly the clips named in
// `expectedNames`, in that order.
SoundCacheRead DecodeSoundCache(std::span<const uint8_t> bytes, std::string_view buildKey,
                                const std::vector<std::string>& expectedNames);

// The clips in the cache file at `path` when it holds this build's table; nullopt when there is no
// such file, or (logged) when it is another build's or damaged.
std::optional<std::vector<NamedClip>> ReadSoundCache(const std::string& path);
// Replaces the file whole (never half written); false, logged, when it cannot.
bool WriteSoundCache(const std::string& path, const std::vector<NamedClip>& clips);
// The clips from the cache at `path`, else synthesised and written there; an empty path synthesises
// without a cache. `fromCache` tells which happened.
std::vector<NamedClip> LoadOrSynthesiseClips(const std::string& path, bool* fromCache = nullptr);

}  // namespace content::sounds
