// The sound cache: a launch reads back exactly the sounds synthesis makes, and a file that is cut
// short, altered, another build's or not ours is refused with a log line and made again.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/sounds/SoundCache.h"
#include "content/sounds/SoundLibrary.h"
#include "engine/core/Log.h"
#include "tests/support/ScratchDataFolder.h"

using namespace content::sounds;

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ExpectSameSounds(const std::vector<NamedClip>& got, const std::vector<NamedClip>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_EQ(got[i].loops, want[i].loops);
        ASSERT_NE(got[i].clip, nullptr);
        EXPECT_EQ(got[i].clip->name(), want[i].clip->name());
        EXPECT_EQ(got[i].clip->channels(), want[i].clip->channels());
        EXPECT_EQ(got[i].clip->frequency(), want[i].clip->frequency());
        EXPECT_TRUE(got[i].clip->pcm() == want[i].clip->pcm()) << "samples differ";
    }
}

struct Logged {
    Logged() {
        id = engine::Log::Subscribe([this](engine::LogLevel l, const std::string& s) {
            if (s.find("Sounds:") != std::string::npos) lines.push_back({l, s});
        });
    }
    ~Logged() { engine::Log::Unsubscribe(id); }
    int id;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

class SoundCacheTest : public ::testing::Test {
  protected:
    testing_support::ScratchFolder folder_{"sound-cache"};
    std::string path_ = folder_.file(kSoundCacheFile);
    const std::vector<NamedClip> fresh_ = SynthesiseGameClips();
};

TEST_F(SoundCacheTest, ALaunchReadsBackTheSoundsSynthesisMakes) {
    bool fromCache = true;
    Logged log;
    ExpectSameSounds(LoadOrSynthesiseClips(path_, &fromCache), fresh_);
    EXPECT_FALSE(fromCache);  // nothing there yet: made and written
    ASSERT_FALSE(ReadAll(path_).empty());
    const std::vector<NamedClip> again = LoadOrSynthesiseClips(path_, &fromCache);
    EXPECT_TRUE(fromCache);
    ExpectSameSounds(again, fresh_);
    EXPECT_TRUE(log.lines.empty());  // a missing cache is no fault
    // The names the table asks for, in its order, without making anything.
    std::vector<std::string> names;
    for (const NamedClip& c : fresh_)
        names.push_back(c.name);
    EXPECT_EQ(GameClipNames(), names);
}

TEST_F(SoundCacheTest, ARefusedFileIsLoggedAndMadeAgain) {
    const std::vector<uint8_t> good = EncodeSoundCache(fresh_, SoundCacheBuildKey());
    std::vector<NamedClip> fewer(fresh_.begin(), fresh_.end() - 1);
    std::vector<NamedClip> renamed = fresh_;
    renamed[3].name = "somethingElse";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool otherBuild;
    };
    auto flipped = [&](size_t at) {
        std::vector<uint8_t> b = good;
        b[at] ^= 0x40;
        return b;
    };
    const std::vector<Case> cases = {
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), false},
        {"one sample altered", flipped(good.size() / 2), false},
        {"checksum altered", flipped(good.size() - 3), false},
        {"empty", {}, false},
        {"not ours", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!'},
         false},
        {"a clip short", EncodeSoundCache(fewer, SoundCacheBuildKey()), false},
        {"a clip under another name", EncodeSoundCache(renamed, SoundCacheBuildKey()), false},
        {"another build's", EncodeSoundCache(fresh_, "build 0123"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(path_, c.bytes);
        Logged log;
        bool fromCache = true;
        ExpectSameSounds(LoadOrSynthesiseClips(path_, &fromCache), fresh_);
        EXPECT_FALSE(fromCache);
        ASSERT_EQ(log.lines.size(), 1u);
        const auto& [level, line] = log.lines[0];
        EXPECT_NE(line.find(kSoundCacheFile), std::string::npos) << line;
        if (c.otherBuild) {
            EXPECT_EQ(level, engine::LogLevel::Info) << line;
            EXPECT_NE(line.find("another build"), std::string::npos) << line;
        } else {
            EXPECT_EQ(level, engine::LogLevel::Warning) << line;
            EXPECT_NE(line.find("damaged"), std::string::npos) << line;
        }
        // Written again whole: the next launch reads it.
        EXPECT_EQ(ReadAll(path_), good);
        LoadOrSynthesiseClips(path_, &fromCache);
        EXPECT_TRUE(fromCache);
    }
}

TEST_F(SoundCacheTest, TheBuildKeyNamesThisProgram) {
    const std::string key = SoundCacheBuildKey();
    // The linker's build id where there is one (there is on this toolchain): it changes whenever the
    // program does, so sounds of an older build are never taken for this one's.
    EXPECT_EQ(key.rfind("build ", 0), 0u) << key;
    EXPECT_GE(key.size(), std::string("build ").size() + 16) << key;
    EXPECT_EQ(key, SoundCacheBuildKey());
}

}  // namespace
