/*
 * Keeps the synthesised game sounds in one file so that later launches can skip making them.
 * LoadOrSynthesiseClips tries the file first and, on a missing, foreign or damaged one, makes the
 * clips and writes them again. The file holds a magic, a format number, a build key, a clip count
 * and the clips, then a checksum over all of it. Encoder and decoder must agree on that order byte
 * for byte. A file is used whole or not at all.
 */
#include "content/sounds/SoundCache.h"

#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace content::sounds {

namespace {

// Eight bytes with no terminating zero, so it is compared with memcmp and never as a string.
constexpr char kMagic[8] = {'W', 'F', 'S', 'O', 'U', 'N', 'D', 'S'};
// A file with another number is treated like one from another build: made again without a damage
// warning.
constexpr uint32_t kFormat = 1;
// Far above the table's few megabytes, far below what would hurt to read.
constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;
// Applies to the build key as well as clip names when reading. The writer does not check it, so a
// longer name would be written and then refused on load.
constexpr uint32_t kMaxNameBytes = 256;

// The multiplication wraps at 64 bits, which is well defined for unsigned values. Writing and
// reading share this function, so changing it makes existing files fail their check.
uint64_t Fnv1a(std::span<const uint8_t> bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// Numbers go out lowest byte first by shifting, whatever the machine's own byte order: U32(0x0102)
// appends 02 01 00 00.
class Writer {
  public:
    void U8(uint8_t v) { out.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Length first, then the bytes with no terminator, which is the form Reader::Text expects.
    void Text(std::string_view s) {
        U32(static_cast<uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> out;
};

// Every read is bounds-checked; after the first failure all reads give zero and `bad` stays set.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> b) : bytes_(b) {}
    // Compares n with what is left instead of adding it to pos_, so a huge n cannot wrap round.
    // pos_ never passes the end, so the subtraction cannot wrap either. On failure the caller's
    // pointer is left unset.
    bool Take(size_t n, const uint8_t** at) {
        if (bad || bytes_.size() - pos_ < n) return bad = true, false;
        *at = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }
    uint8_t U8() {
        const uint8_t* p;
        return Take(1, &p) ? *p : 0;
    }
    uint32_t U32() {
        const uint8_t* p;
        if (!Take(4, &p)) return 0;
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    }
    // A length over the limit marks the reader bad before any text is copied.
    std::string Text(uint32_t limit) {
        uint32_t n = U32();
        const uint8_t* p;
        if (n > limit || !Take(n, &p)) return bad = true, std::string();
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    size_t left() const { return bytes_.size() - pos_; }
    bool bad = false;

  private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// Finds the loaded module that contains this function's own address, then reads the build ID from
// its ELF notes. Returns an empty string if that module carries none.
std::string BuildIdOfThisProgram() {
    struct Search {
        uintptr_t code;
        std::string id;
    } search{reinterpret_cast<uintptr_t>(&BuildIdOfThisProgram), {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* s = static_cast<Search*>(data);
            bool holdsUs = false;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
                if (ph.p_type == PT_LOAD && s->code >= lo && s->code < lo + ph.p_memsz) holdsUs = true;
            }
            // Zero tells dl_iterate_phdr to go on to the next module; any other value stops it.
            if (!holdsUs) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                const auto* at = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
                const uint8_t* end = at + ph.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
                    const uint8_t* name = at + sizeof(ElfW(Nhdr));
                    // Name and descriptor are each padded to four bytes: a 5 byte name takes 8.
                    const uint8_t* desc = name + ((note->n_namesz + 3) & ~3u);
                    // A note running past its segment ends this segment only; later note segments
                    // are still tried.
                    if (desc + note->n_descsz > end) break;
                    // The size of 4 counts the terminating zero of "GNU".
                    if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                        std::memcmp(name, "GNU", 4) == 0) {
                        char hex[3];
                        for (uint32_t k = 0; k < note->n_descsz; ++k) {
                            std::snprintf(hex, sizeof hex, "%02x", desc[k]);
                            s->id += hex;
                        }
                        return 1;
                    }
                    at = desc + ((note->n_descsz + 3) & ~3u);
                }
            }
            // Our module was found but has no ID, so looking at others would be pointless.
            return 1;
        },
        &search);
    return search.id;
}

}  // namespace

// Worked out once per run. The two prefixes keep a compile time from ever matching a build ID.
std::string SoundCacheBuildKey() {
    static const std::string key = [] {
        std::string id = BuildIdOfThisProgram();
        return id.empty() ? std::string("compiled ") + __DATE__ + " " + __TIME__ : "build " + id;
    }();
    return key;
}

// Every clip must be non-null, since each is dereferenced unchecked. Clip order matters too: the
// decoder compares names position by position.
std::vector<uint8_t> EncodeSoundCache(const std::vector<NamedClip>& clips, std::string_view buildKey) {
    Writer w;
    w.out.insert(w.out.end(), std::begin(kMagic), std::end(kMagic));
    w.U32(kFormat);
    w.Text(buildKey);
    w.U32(static_cast<uint32_t>(clips.size()));
    for (const NamedClip& c : clips) {
        w.Text(c.name);
        w.U8(c.loops ? 1 : 0);
        w.U32(static_cast<uint32_t>(c.clip->channels()));
        w.U32(static_cast<uint32_t>(c.clip->frequency()));
        const std::vector<int16_t>& pcm = c.clip->pcm();
        w.U32(static_cast<uint32_t>(pcm.size()));
        for (int16_t s : pcm) {
            // Going through uint16_t keeps the bit pattern of negative samples: -2 is 0xFFFE and
            // is written as FE FF.
            w.U8(static_cast<uint8_t>(static_cast<uint16_t>(s)));
            w.U8(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
        }
    }
    // The sum is computed before its own eight bytes are appended, so it covers everything ahead
    // of them, magic included.
    w.U64(Fnv1a(w.out));
    return std::move(w.out);
}

// Sets clips only when the whole file has been accepted; otherwise problem says why. otherBuild
// separates an ordinary stale file from a damaged one.
SoundCacheRead DecodeSoundCache(std::span<const uint8_t> bytes, std::string_view buildKey,
                                const std::vector<std::string>& expectedNames) {
    SoundCacheRead out;
    // Requires room for the magic and the checksum, 16 bytes, so the size - 8 below cannot wrap.
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        out.problem = "not a sound cache";
        return out;
    }
    // The checksum first: whatever follows is read only from a file that is whole.
    std::span<const uint8_t> body = bytes.first(bytes.size() - 8);
    uint64_t stored = 0;
    for (int i = 0; i < 8; ++i)
        stored |= uint64_t{bytes[bytes.size() - 8 + i]} << (8 * i);
    if (Fnv1a(body) != stored) {
        out.problem = "its checksum does not match (cut short or altered)";
        return out;
    }
    Reader r(body.subspan(sizeof kMagic));
    uint32_t format = r.U32();
    std::string key = r.Text(kMaxNameBytes);
    if (r.bad || format != kFormat || key != buildKey) {
        out.problem = "made by another build";
        out.otherBuild = true;
        return out;
    }
    uint32_t count = r.U32();
    // Matching the count here also keeps expectedNames[i] in range in the loop.
    if (r.bad || count != expectedNames.size()) {
        out.problem = "it holds " + std::to_string(count) + " sounds, not " + std::to_string(expectedNames.size());
        return out;
    }
    std::vector<NamedClip> clips;
    for (uint32_t i = 0; i < count; ++i) {
        NamedClip c;
        c.name = r.Text(kMaxNameBytes);
        c.loops = r.U8() != 0;
        uint32_t channels = r.U32(), rate = r.U32(), samples = r.U32();
        // The sample count is checked against the bytes left before the vector is allocated, so a
        // bad count cannot ask for gigabytes. It also guarantees that the Take below succeeds.
        if (r.bad || c.name != expectedNames[i] || samples > r.left() / 2) {
            out.problem = "sound " + std::to_string(i) + " (\"" + expectedNames[i] + "\") is damaged";
            return out;
        }
        std::vector<int16_t> pcm(samples);
        const uint8_t* p = nullptr;
        r.Take(size_t{samples} * 2, &p);
        for (uint32_t k = 0; k < samples; ++k)
            pcm[k] = static_cast<int16_t>(static_cast<uint16_t>(p[2 * k] | p[2 * k + 1] << 8));
        c.clip = engine::AudioClip::CreatePcm16(c.name, static_cast<int>(channels), static_cast<int>(rate),
                                                std::move(pcm));
        if (!c.clip) {  // a channel count, rate or length no clip can have (logged by the clip)
            out.problem = "sound " + std::to_string(i) + " (\"" + expectedNames[i] + "\") is damaged";
            return out;
        }
        clips.push_back(std::move(c));
    }
    if (r.left() != 0) {
        out.problem = "it has bytes after its last sound";
        return out;
    }
    out.clips = std::move(clips);
    return out;
}

namespace {

// Nothing is returned only when the file cannot be opened. One that is too large or fails to read
// gives an empty vector, which the decoder then rejects as not a sound cache.
std::optional<std::vector<uint8_t>> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) return std::vector<uint8_t>{};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::vector<uint8_t>{};
    return bytes;
}

}  // namespace

// Each failure ends as nullopt, so the caller need not tell them apart; only the log does.
std::optional<std::vector<NamedClip>> ReadSoundCache(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = ReadWhole(path);
    if (!bytes) return std::nullopt;  // not made yet
    SoundCacheRead read = DecodeSoundCache(*bytes, SoundCacheBuildKey(), GameClipNames());
    if (read.clips) return std::move(read.clips);
    if (read.otherBuild)
        engine::Log::Info("Sounds: \"", kSoundCacheFile, "\" was made by another build; making the sounds again");
    else
        engine::Log::Warning("Sounds: the cache file \"", kSoundCacheFile, "\" is damaged (", read.problem,
                             "); making the sounds again");
    return std::nullopt;
}

bool WriteSoundCache(const std::string& path, const std::vector<NamedClip>& clips) {
    if (engine::AtomicFile::Replace(path, EncodeSoundCache(clips, SoundCacheBuildKey()))) return true;
    engine::Log::Warning("Sounds: cannot write \"", path, "\"; the next launch makes the sounds again");
    return false;
}

// An empty path turns the cache off for both reading and writing. fromCache may be null, and is
// set true only when the clips came from the file.
std::vector<NamedClip> LoadOrSynthesiseClips(const std::string& path, bool* fromCache) {
    if (fromCache) *fromCache = false;
    if (path.empty()) return SynthesiseGameClips();
    if (std::optional<std::vector<NamedClip>> cached = ReadSoundCache(path)) {
        if (fromCache) *fromCache = true;
        return std::move(*cached);
    }
    std::vector<NamedClip> clips = SynthesiseGameClips();
    // The result is ignored on purpose: a failed write costs the next launch time, but these clips
    // are still good.
    WriteSoundCache(path, clips);
    return clips;
}

}  // namespace content::sounds
