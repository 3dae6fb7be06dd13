// Music tracks with their fades, the clip table's registration and the animation-event hooks.

#include <gtest/gtest.h>

#include "../engine/audio/AudioTestSupport.h"
#include "../support/EngineFixture.h"
#include "audio/AnimatorEvents.h"
#include "audio/Audio.h"
#include "audio/GameMusic.h"
#include "audio/GameSound.h"
#include "audio/Sound.h"
#include "core/The.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Haptics.h"

using namespace engine;
using audio_test::LogCapture;
using audio_test::Tone;

namespace {

// The switch and the music volume are statics, so they are set again before each test. A handle to
// a track turns empty when its object is destroyed, which is how these tests see that a track has
// ended.
class MusicTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioSystem::Get().Open(AudioBackend::Null);
        Audio::enabled = true;
        Audio::musicVolume = 1.0f;
    }
    void TearDown() override {
        Audio::musicVolume = 1.0f;
        EngineTest::TearDown();
    }
};

TEST_F(MusicTest, OneTrackAtATimeAtVolumeTimesFadeTimesMusicVolume) {
    Ref<GameMusic> first = Audio::PlayTrack(Tone(5.0f), true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject()->name, "MusicTrack");
    EXPECT_EQ(GameMusic::current, first);
    EXPECT_TRUE(first->source->loop);
    EXPECT_TRUE(first->source->isPlaying());

    // Volume changes reach the source at the next step: 0.8 of its own * fade 1 * music volume 0.5
    // = 0.4.
    Audio::musicVolume = 0.5f;
    first->SetVolume(0.8f);
    Step();
    EXPECT_FLOAT_EQ(first->source->volume, 0.8f * 1.0f * 0.5f);

    // Starting a track without a fade ends the one before it; the step lets the destruction finish
    // before the old handle is checked.
    Ref<GameMusic> second = Audio::PlayTrack(Tone(5.0f), true);
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(GameMusic::current, second);

    Audio::StopAllMusic();
    Step();
    EXPECT_FALSE(second);
    EXPECT_FALSE(GameMusic::current);
}

TEST_F(MusicTest, TheSoundSwitchSilencesTheMusicAndBringsItBack) {
    Ref<GameMusic> track = Audio::PlayTrack(Tone(5.0f), true);
    ASSERT_TRUE(track);
    Step();
    EXPECT_FLOAT_EQ(track->source->volume, 1.0f);
    // Switching off only takes the volume to 0. The track itself lives on, so switching on again
    // restores it without another PlayTrack.
    Audio::enabled = false;
    Step();
    EXPECT_FLOAT_EQ(track->source->volume, 0.0f);
    Audio::enabled = true;
    Step();
    EXPECT_FLOAT_EQ(track->source->volume, 1.0f);
    Audio::StopAllMusic();
    Step();
}

TEST_F(MusicTest, FadesRunTheirDurationAndAFadeOutRemovesTheTrack) {
    Ref<GameMusic> m = Audio::PlayTrack(Tone(10.0f), true);
    // A fade-in drops the fade to 0 at once and then climbs evenly: 0.5 s of 1 s gives 0.5. The
    // further 0.6 s runs past the end, and the fade is held at 1.
    m->StartFade(1.0f);
    EXPECT_FLOAT_EQ(m->fade, 0.0f);
    Simulate(0.5f, 0.05f);
    EXPECT_NEAR(m->fade, 0.5f, 0.01f);
    Simulate(0.6f, 0.05f);
    EXPECT_FLOAT_EQ(m->fade, 1.0f);

    // The track stops being the current one immediately, though it stays alive while it fades.
    // After 0.25 of 0.5 s it is at half; at 0.55 s it has faded out and is removed.
    Audio::StopAllMusicFade(0.5f);
    EXPECT_FALSE(GameMusic::current);
    Simulate(0.25f, 0.05f);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->fade, 0.5f, 0.01f);
    Simulate(0.3f, 0.05f);
    EXPECT_FALSE(m);
}

TEST_F(MusicTest, CrossFadeKeepsTheOutgoingTrackUntilItHasFaded) {
    Ref<GameMusic> old = Audio::PlayTrack(Tone(10.0f), true);
    Step();
    // The new track becomes current at once while the old one is still sounding, so for the 0.5 s
    // of the fade two tracks exist and GameMusic::current names only the incoming one.
    Ref<GameMusic> next = Audio::PlayTrackFade(Tone(10.0f), 0.5f, true);
    Step();
    EXPECT_TRUE(old.alive());
    EXPECT_EQ(GameMusic::current, next);
    Simulate(0.6f, 0.05f);
    EXPECT_FALSE(old);
    EXPECT_FLOAT_EQ(next->fade, 1.0f);
}

TEST_F(MusicTest, TracksSurviveSceneLoadsAndShortOnesEnd) {
    // A scene that builds nothing, so a track found after the load can only be the one started
    // before it.
    SceneManager::Register("Empty", [] {});
    Ref<GameMusic> m = Audio::PlayTrack(Tone(0.5f), false);
    SceneManager::LoadSceneNow("Empty");
    EXPECT_TRUE(m.alive());
    // The clip lasts 0.5 s and does not loop, so the track removes itself within 0.7 s.
    Simulate(0.7f);
    EXPECT_FALSE(m);
}

TEST_F(MusicTest, MissingTrackLogsAnError) {
    LogCapture log;
    EXPECT_FALSE(Audio::PlayTrack(nullptr, true));
    EXPECT_EQ(log.Count("Trying to play a non-existant music track"), 1);
}

TEST_F(MusicTest, SoundTableRegistersItselfWhenItWakes) {
    auto* sound = GameObject::Create("Sound")->AddComponent<Sound>();
    // No step has run yet: the component registers itself while being added, so code that runs
    // straight after can already use The::sound.
    EXPECT_EQ(The::sound.get(), sound);
    Object::Destroy(sound->gameObject());
    Step();
    EXPECT_FALSE(The::sound);
}

TEST_F(MusicTest, AnimationEventHooks) {
    auto* go = GameObject::Create("Animated");
    // Away from the origin, so that the hooks that play here can be told from the flat ones, which
    // play at zero.
    go->transform().setPosition({4, 0, 0});
    auto* events = go->AddComponent<AnimatorEvents>();
    const AudioClipPtr a = Tone(0.2f, 300), b = Tone(0.2f, 600);
    events->audioClip = a;
    events->audioClips = {a, b};

    // Keeps the last sound in the list, whatever order the list has. That is unambiguous only
    // because each case below destroys its sound and steps before the next one plays.
    auto last = [] {
        GameSound* newest = nullptr;
        for (GameSound* s : Engine::Get().FindObjectsOfType<GameSound>())
            newest = s;
        return newest;
    };
    const struct {
        const char* what;
        std::function<void()> hook;
        AudioClipPtr clip;
        bool here;
    } cases[] = {
        {"PlaySound", [&] { events->PlaySound(); }, a, false},
        {"PlaySoundHere", [&] { events->PlaySoundHere(); }, a, true},
        {"PlaySoundFromArray", [&] { events->PlaySoundFromArray(1); }, b, false},
        {"PlaySoundHereFromArray", [&] { events->PlaySoundHereFromArray(1); }, b, true},
        {"PlaySpecificAudioClip", [&] { events->PlaySpecificAudioClip(b); }, b, false},
        {"PlaySpecificAudioClipHere", [&] { events->PlaySpecificAudioClipHere(b); }, b, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.hook();
        GameSound* s = last();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->source->clip, c.clip);
        EXPECT_FLOAT_EQ(s->volume, 1.0f);
        EXPECT_FLOAT_EQ(s->source->spatialBlend, c.here ? 1.0f : 0.0f);
        EXPECT_EQ(s->transform().position(), c.here ? Vector3(4, 0, 0) : Vector3::zero());
        Object::Destroy(s->gameObject());
        Step();
    }

    LogCapture log;
    // The array holds two clips, so 2 is one past its end and -1 lies before its start. Both must
    // log a message and create no sound.
    size_t before = Engine::Get().FindObjectsOfType<GameSound>().size();
    events->PlaySoundFromArray(2);
    events->PlaySoundHereFromArray(-1);
    EXPECT_EQ(Engine::Get().FindObjectsOfType<GameSound>().size(), before);
    EXPECT_EQ(log.Count("no sound number"), 2);
}

TEST_F(MusicTest, AnimationEventPulsesGoToTheHapticsFacility) {
    auto* events = GameObject::Create("Animated")->AddComponent<AnimatorEvents>();
    // The hooks take plain numbers, as animation events pass them: impact 2 is heavy and
    // notification 1 is a warning, while 5 names no impact and is reported instead of pulsing.
    const struct {
        const char* what;
        std::function<void()> hook;
        const char* line;  // what the facility reports with no controller attached
    } cases[] = {
        {"plain", [&] { events->SimpleVibration(); }, "Haptics: vibrate"},
        {"impact", [&] { events->ImpactVibration(2); }, "Haptics: heavy impact"},
        {"notification", [&] { events->NotificationVibration(1); }, "Haptics: warning notification"},
        {"bad impact id", [&] { events->ImpactVibration(5); }, "Haptics: no impact kind 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the count of 1 does not include lines from earlier
        // hooks.
        LogCapture log;
        c.hook();
        EXPECT_EQ(log.Count(c.line), 1);
    }
    engine::Haptics::enabled = false;  // the player's vibration setting off: no pulse at all
    LogCapture log;
    events->ImpactVibration(1);
    events->SimpleVibration();
    EXPECT_EQ(log.Count("Haptics:"), 0);
    // Neither SetUp nor TearDown of this fixture touches this static, so it is put back here for
    // the tests that follow.
    engine::Haptics::enabled = true;
}

}  // namespace
