// Real OpenAL mixing, rendered on demand: loudness over distance, panning and the listener.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../support/EngineFixture.h"
#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"

using namespace engine;
using audio_test::Tone;

namespace {

struct Levels {
    float left = 0, right = 0;
    // Root of the mean power of the two channels: left 0.3 and right 0.4 give sqrt(0.125), about
    // 0.354.
    float both() const { return std::sqrt(0.5f * (left * left + right * right)); }
};

class LoopbackMixTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(AudioSystem::Get().Open(AudioBackend::Loopback, 22050));
        ears = GameObject::Create("Camera")->AddComponent<AudioListener>();
        AudioListener::setVolume(1.0f);
    }
    void TearDown() override {
        AudioSystem::Get().Close();
        EngineTest::TearDown();
    }
    AudioSource* Speaker(const Vector3& at, float blend) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->transform().setPosition(at);
        // At 22050 samples a second a 441 Hz wave repeats every 50 samples, so the one-second clip
        // holds whole cycles and loops without a jump that would disturb the levels.
        s->clip = Tone(1.0f, 441.0f, 22050);
        s->loop = true;
        s->spatialBlend = blend;
        s->minDistance = 2.0f;
        s->maxDistance = 10.0f;
        return s;
    }
    // RMS per channel of what the mixer makes after this frame's settings took hold.
    static Levels Measure() {
        Step();
        // Left and right samples alternate: 4410 frames, or 0.2 s at the rate opened in SetUp.
        std::vector<float> buf(2 * 4410);
        AudioSystem::Get().RenderLoopback(buf);  // gain changes glide in over the first samples
        // Overwrites the first block, so the sums below see settled gains and none of the glide.
        AudioSystem::Get().RenderLoopback(buf);
        double l = 0, r = 0;
        for (size_t i = 0; i < buf.size(); i += 2)
            l += buf[i] * buf[i], r += buf[i + 1] * buf[i + 1];
        const double n = static_cast<double>(buf.size() / 2);
        return {static_cast<float>(std::sqrt(l / n)), static_cast<float>(std::sqrt(r / n))};
    }
    AudioListener* ears = nullptr;
};

TEST_F(LoopbackMixTest, LinearRolloffBetweenMinAndMaxDistance) {
    AudioSource* s = Speaker({0, 0, 1}, 1.0f);
    s->Play();
    // Taken at distance 1, inside minDistance, where the gain is full. Later levels are divided by
    // it, which takes the tone's own loudness out of the comparison.
    const float reference = Measure().both();
    // Stops here on silence, which would make each ratio below meaningless.
    ASSERT_GT(reference, 0.05f);
    struct Case {
        // The expected gain is (10 - distance) / 8, held between 0 and 1: distance 6 gives 4 / 8 =
        // 0.5, and 30 gives 0.
        float distance, expected;
    } cases[] = {{2.0f, 1.0f}, {6.0f, 0.5f}, {8.0f, 0.25f}, {10.0f, 0.0f}, {30.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        s->transform().setPosition({0, 0, c.distance});
        EXPECT_NEAR(Measure().both() / reference, c.expected, 0.03f);
    }
    // A flat source ignores distance altogether.
    s->spatialBlend = 0.0f;
    // The source still stands at 30 from the last case, where a fully spatial one is silent, so a
    // full level here can come from the blend alone.
    EXPECT_NEAR(Measure().both() / reference, 1.0f, 0.03f);
    // Half blend: halfway between flat and rolled off.
    s->spatialBlend = 0.5f;
    // Still at 30: half of the flat gain 1 plus half of the rolled-off gain 0.
    EXPECT_NEAR(Measure().both() / reference, 0.5f, 0.03f);
}

TEST_F(LoopbackMixTest, PansTowardsTheSourceAsSeenByTheListener) {
    AudioSource* s = Speaker({2, 0, 0}, 1.0f);  // to the right of a listener looking down +z
    s->Play();
    Levels right = Measure();
    // Asks for a clear lean to one side rather than an exact panning law.
    EXPECT_GT(right.right, 2.0f * right.left);

    ears->transform().setRotation(Quaternion::Euler(0, 180, 0));  // turn around: now on the left
    Levels turned = Measure();
    EXPECT_GT(turned.left, 2.0f * turned.right);

    s->spatialBlend = 0.0f;  // flat: centred whatever the geometry
    Levels flat = Measure();
    EXPECT_NEAR(flat.left / flat.right, 1.0f, 0.05f);
}

TEST_F(LoopbackMixTest, ListenerVolumeScalesEverything) {
    Speaker({0, 0, 1}, 0.0f)->Play();
    const float full = Measure().both();
    AudioListener::setVolume(0.25f);
    EXPECT_NEAR(Measure().both() / full, 0.25f, 0.02f);
    // The volume is set through the class and not on one listener, so it is put back to full here.
    AudioListener::setVolume(1.0f);
}

TEST_F(LoopbackMixTest, OneShotEndsWhenTheMixerHasPlayedIt) {
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = Tone(0.1f, 441.0f, 22050);
    s->Play();
    Step();
    EXPECT_TRUE(s->isPlaying());
    // Twice the clip's 0.1 s, so its end falls well inside this one render.
    std::vector<float> buf(2 * 22050 / 5);  // 0.2 s
    AudioSystem::Get().RenderLoopback(buf);
    // The source is asked again after a further frame, once the mixer has run past the end.
    Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::Get().activeVoices(), 0);
    std::vector<float> after(2 * 1000);
    AudioSystem::Get().RenderLoopback(after);
    // Exact zero is right here: with no voice left there is nothing to mix, not even a fading
    // tail.
    for (float v : after)
        ASSERT_EQ(v, 0.0f);
}

TEST_F(LoopbackMixTest, SwitchingToNullKeepsSourcesPlaying) {
    AudioSource* s = Speaker({0, 0, 1}, 0.0f);
    s->Play();
    Step();
    // Opened over the running loopback without a Close, in the middle of playback: the source must
    // stay playing although no voice carries it any more.
    AudioSystem::Get().Open(AudioBackend::Null);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioSystem::Get().activeVoices(), 0);
    Simulate(0.5f);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_TRUE(AudioSystem::Get().Open(AudioBackend::Loopback, 22050));
    // The voice has to be back as soon as Open returns, before another frame runs.
    EXPECT_EQ(AudioSystem::Get().activeVoices(), 1);
    EXPECT_GT(Measure().both(), 0.05f);
}

}  // namespace
