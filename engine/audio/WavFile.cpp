/*
 * Turns an AudioClip into WAV bytes and back. Write builds the whole file in memory and sends it
 * out in one go. Read loads the whole file and hands it to Parse, which walks the chunks,
 * remembers the format chunk and builds the clip at the first data chunk. The byte helpers shift
 * values together by hand, so the host's byte order does not matter.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Lowest byte first: 44100 (0xAC44) goes out as 44 AC 00 00.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
// The caller must have checked that four bytes exist from `at`. The cast to uint8_t keeps bytes of
// 0x80 and above from sign-extending over the higher bits where char is signed.
uint32_t Get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}
uint16_t Get16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

}  // namespace

bool WavFile::Write(const AudioClip& clip, const std::string& path) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.pcm().size() * 2);
    const uint16_t channels = static_cast<uint16_t>(clip.channels());
    const uint32_t rate = static_cast<uint32_t>(clip.frequency());
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : clip.pcm())
        Put16(out, static_cast<uint16_t>(s));
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes, so a late write error shows in the test below; a failed open ends up there
    // too.
    f.close();
    if (!f) {
        Log::Error("audio: could not write \"", path, "\"");
        return false;
    }
    return true;
}

AudioClipPtr WavFile::Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Error("audio: cannot open \"", path, "\"");
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return Parse(bytes, path);
}

AudioClipPtr WavFile::Parse(const std::string& b, const std::string& name) {
    auto fail = [&](const char* why) {
        Log::Error("audio: \"", name, "\" is not a usable WAV file: ", why);
        return AudioClipPtr{};
    };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return fail("no RIFF/WAVE header");
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    size_t at = 12;
    // Needs a full 8-byte chunk header, which also keeps `body` within the file, so the
    // subtraction below cannot wrap.
    while (at + 8 <= b.size()) {
        const uint32_t size = Get32(b, at + 4);
        const size_t body = at + 8;
        if (size > b.size() - body) return fail("a chunk runs past the end of the file");
        if (b.compare(at, 4, "fmt ") == 0) {
            if (size < 16) return fail("format chunk too short");
            format = Get16(b, body);
            channels = Get16(b, body + 2);
            rate = Get32(b, body + 4);
            bits = Get16(b, body + 14);
            // The real format code is the first two bytes of the sub-format at offset 24, hence
            // the 26-byte minimum.
            if (format == 0xFFFE && size >= 26) format = Get16(b, body + 24);  // extensible: sub-format
            haveFmt = true;
        } else if (b.compare(at, 4, "data") == 0) {
            if (!haveFmt) return fail("sample data before the format");
            if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
            if (rate > 192000) return fail("sample rate out of range");
            if (format == 1 && bits == 16) {
                std::vector<int16_t> pcm(size / 2);
                for (size_t i = 0; i < pcm.size(); ++i)
                    pcm[i] = static_cast<int16_t>(Get16(b, body + 2 * i));
                // Drops an incomplete last frame: 5 stereo samples become 4.
                pcm.resize(pcm.size() - pcm.size() % channels);
                return AudioClip::CreatePcm16(name, channels, static_cast<int>(rate), std::move(pcm));
            }
            if (format == 3 && bits == 32) {
                std::vector<float> samples(size / 4);
                for (size_t i = 0; i < samples.size(); ++i) {
                    uint32_t raw = Get32(b, body + 4 * i);
                    std::memcpy(&samples[i], &raw, sizeof raw);
                }
                samples.resize(samples.size() - samples.size() % channels);
                return AudioClip::Create(name, channels, static_cast<int>(rate), samples);
            }
            return fail("only 16-bit PCM and 32-bit float samples are supported");
        }
        // A 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return fail("no sample data");
}

}  // namespace engine
