// Playback bookkeeping on the null device: what headless runs and machines without a sound card rely
// on for one-shots to end and loops to carry on.

#include <gtest/gtest.h>

#include <cstdlib>

#include "../../support/EngineFixture.h"
#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;
using audio_test::LogCapture;
using audio_test::Tone;

namespace {

// Plays generated tones on the null backend, moves the clock in fixed frames, and compares the
// playing flag and position with hand-computed times. Tests on the fixture get a fresh source from
// MakeSource and start it themselves; the frame in which playback starts adds no time, so they
// spend one Step before measuring. The AudioDeviceTest cases do without the fixture because they
// choose the backend themselves, and so reset the engine before and after.
class AudioSourceTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioSystem::Get().Open(AudioBackend::Null);
    }
    // The object is active when the component is added, and the clip arrives afterwards, so
    // playback has to be started with Play.
    AudioSource* MakeSource(const AudioClipPtr& clip) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        return s;
    }
};

// One row of the playback table. A one-shot that has ended is expected to report position 0, not
// the clip length.
struct PlaybackCase {
    const char* what;
    float clipSeconds;
    bool loop;
    float pitch;
    float timeScale;
    float runSeconds;
    bool playingAfter;
    float timeAfter;  // seconds into the clip
};

TEST_F(AudioSourceTest, PlaybackTimeRunsInRealTimeAndEndsOrWraps) {
    // The expected position is run time multiplied by pitch. At double pitch 0.4 seconds give 0.8,
    // while 0.55 give 1.1 and end the 1 second clip; a loop run for 1.25 wraps to 0.25.
    const PlaybackCase cases[] = {
        {"one-shot still playing", 1.0f, false, 1.0f, 1.0f, 0.5f, true, 0.5f},
        {"one-shot over", 1.0f, false, 1.0f, 1.0f, 1.1f, false, 0.0f},
        {"paused game does not hold it", 1.0f, false, 1.0f, 0.0f, 1.1f, false, 0.0f},
        {"loop wraps", 1.0f, true, 1.0f, 1.0f, 1.25f, true, 0.25f},
        {"double pitch plays twice as fast", 1.0f, false, 2.0f, 1.0f, 0.4f, true, 0.8f},
        {"double pitch ends at half time", 1.0f, false, 2.0f, 1.0f, 0.55f, false, 0.0f},
    };
    for (const PlaybackCase& c : cases) {
        SCOPED_TRACE(c.what);
        Time::setTimeScale(c.timeScale);
        AudioSource* s = MakeSource(Tone(c.clipSeconds));
        s->loop = c.loop;
        s->pitch = c.pitch;
        s->Play();
        Step(1, 0.05f);  // the frame it started in does not count
        Simulate(c.runSeconds, 0.05f);
        EXPECT_EQ(s->isPlaying(), c.playingAfter);
        // The tolerance is smaller than one 0.05 frame, so counting a frame too many or too few
        // fails the row.
        EXPECT_NEAR(s->time(), c.timeAfter, 0.02f);
        Object::Destroy(s->gameObject());
        // Lets the engine process the destruction before the next row creates its own source.
        Step();
    }
}

TEST_F(AudioSourceTest, StopPlayAgainAndSeek) {
    AudioSource* s = MakeSource(Tone(2.0f));
    s->Play();
    Step(1, 0.1f);
    Simulate(0.5f, 0.1f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->Play();
    // Seeking right after Play must hold: the starting frame adds nothing, and 0.3 seconds more
    // lead to 1.8.
    s->setTime(1.5f);
    Step(1, 0.1f);
    Simulate(0.3f, 0.1f);
    EXPECT_NEAR(s->time(), 1.8f, 0.01f);
    s->setTime(99.0f);  // clamped to the clip
    EXPECT_FLOAT_EQ(s->time(), 2.0f);
    s->gameObject()->SetActive(false);  // a silenced object does not keep sounding
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, NoPlaybackTimePassesWhileTheAppIsPaused) {
    AudioSource* s = MakeSource(Tone(2.0f));
    s->Play();
    Step(1, 0.1f);
    Simulate(0.5f, 0.1f);
    Engine::Get().SetApplicationPaused(true);
    // Longer than the whole clip, so if paused time counted, the source would have ended.
    Simulate(3.0f, 0.1f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.01f);
    Engine::Get().SetApplicationPaused(false);
    Simulate(0.5f, 0.1f);
    EXPECT_NEAR(s->time(), 1.0f, 0.01f);
}

TEST_F(AudioSourceTest, PlayWithoutClipLogsAndStaysSilent) {
    // Has to exist before Play is called, or the message would not be captured.
    LogCapture log;
    AudioSource* s = MakeSource(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count("no clip"), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    auto* go = GameObject::Create("Loop");
    // Inactive first, so that clip, loop and playOnAwake are all set before the source is enabled.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Tone(1.0f);
    s->loop = true;
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, BadClipDataIsRefused) {
    LogCapture log;
    const std::vector<float> five(5, 0.1f);
    EXPECT_EQ(AudioClip::Create("three", 3, 44100, five), nullptr);
    EXPECT_EQ(AudioClip::Create("slow", 1, 100, five), nullptr);
    EXPECT_EQ(AudioClip::Create("half", 2, 44100, five), nullptr);  // odd count in stereo
    EXPECT_EQ(log.lines.size(), 3u);
    // Samples are limited to the range -1 to 1 and scaled by 32767, so -3.0 becomes -32767 rather
    // than the lowest 16-bit value, and NaN becomes silence.
    const std::vector<float> wild = {2.0f, -3.0f, std::nanf("")};
    AudioClipPtr c = AudioClip::Create("wild", 1, 44100, wild);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->pcm(), (std::vector<int16_t>{32767, -32767, 0}));
}

TEST(AudioDeviceTest, NoDeviceFallsBackToNullWithOneLogLine) {
    Engine::Get().Reset();
    LogCapture log;
    EXPECT_FALSE(AudioSystem::Get().OpenDevice("no such sound card"));
    EXPECT_EQ(AudioSystem::Get().backend(), AudioBackend::Null);
    // An assertion, because the next line indexes the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("null device"), std::string::npos);

    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = Tone(0.5f);
    s->Play();
    // Twelve frames make 0.6 seconds. Without the starting frame 0.55 remain, enough to end the
    // 0.5 second clip on the fallback device.
    for (int i = 0; i < 12; ++i)
        Engine::Get().Frame(0.05f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.lines.size(), 1u);
    Engine::Get().Reset();
}

TEST(AudioDeviceTest, OpenAlNullDriverIsARealDevice) {
    // OpenAL reads its driver list once per process, at its first call: this holds when the test runs
    // in a process of its own (as CTest runs it) or with ALSOFT_DRIVERS=null set outside.
    setenv("ALSOFT_DRIVERS", "null", 0);
    Engine::Get().Reset();
    // The name is only asked for once the device is open. Either mismatch skips the test, since
    // the driver choice may no longer be changeable.
    if (!AudioSystem::Get().Open(AudioBackend::Device) || AudioSystem::Get().deviceName() != "No Output")
        GTEST_SKIP() << "OpenAL started earlier in this process with other drivers";
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = Tone(0.2f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioSystem::Get().activeVoices(), 1);
    Object::Destroy(s->gameObject());
    // Far shorter than the 0.2 second clip, so the voice is released because its object was
    // destroyed, not because it finished.
    Engine::Get().Frame(0.016f);
    EXPECT_EQ(AudioSystem::Get().activeVoices(), 0);
    AudioSystem::Get().Close();
    Engine::Get().Reset();
}

}  // namespace
