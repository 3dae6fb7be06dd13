/*
 * Builds WAV files byte by byte in memory and checks what the reader makes of them, besides one
 * round trip through a scratch file. Le16 and Le32 write the number fields, Header makes a format
 * chunk from them and Riff wraps the chunks in the outer container, so a case can leave out,
 * reorder or mis-size a chunk at will. Refusals are checked by their null result and by the log
 * line they leave.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/WavFile.h"
#include "tests/support/ScratchDataFolder.h"

using namespace engine;

namespace {

// Lowest byte first, as RIFF stores numbers: 1000 becomes e8 03 00 00.
std::string Le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}
std::string Le16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
}

// Byte rate and frame size are worked out from the other fields: mono, 8000 Hz, 16 bits gives
// 16000 and 2.
std::string Header(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    return "fmt " + Le32(16) + Le16(format) + Le16(channels) + Le32(rate) + Le32(rate * channels * bits / 8) +
           Le16(static_cast<uint16_t>(channels * bits / 8)) + Le16(bits);
}
std::string Riff(const std::string& chunks) {
    // The size counts "WAVE" and the chunks, but not "RIFF" or the size field itself.
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WavFileTest, WriteThenReadGivesTheSameSamples) {
    std::vector<float> s = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
    AudioClipPtr stereo = AudioClip::Create("st", 2, 32000, s);
    const testing_support::ScratchFolder scratch("wav");
    const std::string path = scratch.file("roundtrip.wav");
    ASSERT_TRUE(WavFile::Write(*stereo, path));
    AudioClipPtr back = WavFile::Read(path);
    std::remove(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 32000);
    // Compared with the clip's own 16-bit samples, not the floats it was made from, so rounding in
    // Create plays no part.
    EXPECT_EQ(back->pcm(), stereo->pcm());
}

TEST(WavFileTest, ReadsFloatFilesAndSkipsUnknownChunks) {
    float samples[] = {0.5f, -0.25f};
    std::string data(reinterpret_cast<const char*>(samples), sizeof samples);
    // The unknown chunk has an odd length, so a pad byte follows that its size of 3 leaves out. A
    // reader that skipped just 3 bytes would look for "data" one byte too early.
    std::string bytes = Riff(Header(3, 1, 8000, 32) + "LIST" + Le32(3) + "abc" + std::string(1, '\0') +
                             "data" + Le32(static_cast<uint32_t>(data.size())) + data);
    AudioClipPtr c = WavFile::Parse(bytes, "float");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->pcm(), (std::vector<int16_t>{16384, -8192}));
}

TEST(WavFileTest, DamagedFilesAreRefusedWithAReason) {
    const std::string pcm = Header(1, 1, 8000, 16);
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "no RIFF"},
        {"not a wave", "RIFF" + Le32(4) + "AVI ", "no RIFF"},
        {"no data", Riff(pcm), "no sample data"},
        {"data runs past the end", Riff(pcm + "data" + Le32(1000) + "ab"), "past the end"},
        {"data before format", Riff("data" + Le32(2) + "ab" + pcm), "before the format"},
        {"24-bit", Riff(Header(1, 1, 8000, 24) + "data" + Le32(3) + "abc" + std::string(1, '\0')), "16-bit"},
        {"six channels", Riff(Header(1, 6, 8000, 16) + "data" + Le32(12) + std::string(12, '\0')),
         "mono and stereo"},
        {"short format", Riff("fmt " + Le32(4) + "abcd"), "too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the count of one below covers this refusal alone.
        audio_test::LogCapture log;
        EXPECT_EQ(WavFile::Parse(c.bytes, "bad.wav"), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
    }
}

}  // namespace
