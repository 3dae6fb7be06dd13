// The game's sound facility on the null device: the switch, the volumes, ambient distance, one-shot
// lifetime and the ways a missing clip is handled.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "../engine/audio/AudioTestSupport.h"
#include "../support/EngineFixture.h"
#include "audio/Audio.h"
#include "audio/AudioGroup.h"
#include "audio/GameSound.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace engine;
using audio_test::LogCapture;
using audio_test::Tone;

namespace {

// Audio's switch and volumes are statics that outlive a test, so SetUp puts them at known values
// before anything plays. The camera carries the AudioListener, which is why the ambient test
// changes distances by moving the camera.
class GameAudioTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioSystem::Get().Open(AudioBackend::Null);
        Audio::enabled = true;
        Audio::soundVolume = 1.0f;
        Audio::musicVolume = 1.0f;
        camera = GameObject::Create("Main Camera");
        camera->AddComponent<AudioListener>();
    }
    void TearDown() override {
        // Undone here too, so that a test that ends with the sound off or the volume lowered does
        // not leak into tests that use another fixture.
        Audio::enabled = true;
        Audio::soundVolume = 1.0f;
        EngineTest::TearDown();
    }
    static int TempAudioCount() {
        int n = 0;
        // An object marked for destruction can still be in the list until its frame ends, so it is
        // left out of the count.
        for (auto& go : Engine::Get().objects())
            n += go->name == "TempAudio" && !go->isDestroying();
        return n;
    }
    // A looping sound on a boat, as content places it.
    GameSound* LoopOnBoat(const Vector3& at) {
        auto* boat = GameObject::Create("Boat");
        boat->transform().setPosition(at);
        auto* src = boat->AddComponent<AudioSource>();
        src->clip = Tone(1.0f);
        src->loop = true;
        // These two distances set the range the ambient test works with: full volume up to 5
        // units, silence from 25.
        src->minDistance = 5.0f;
        src->maxDistance = 25.0f;
        src->Play();
        auto* sound = boat->AddComponent<GameSound>();
        sound->destroyAfterPlayed = false;
        return sound;
    }
    GameObject* camera = nullptr;
};

TEST_F(GameAudioTest, OneShotIsATempAudioObjectWithTheGivenSettings) {
    // No Step runs before the checks below, so name, place, volume and blend must be set by the
    // time the call returns. With soundVolume at 1 the source's volume equals the sound's own 0.6.
    Ref<GameSound> s = Audio::PlayClipAt(Tone(0.5f), {3, 1, 2}, 0.6f, 0.8f, true);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->gameObject()->name, "TempAudio");
    EXPECT_EQ(s->transform().position(), Vector3(3, 1, 2));
    AudioSource* src = s->source.get();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->gameObject(), s->gameObject());
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->spatialBlend, 0.8f);
    EXPECT_FLOAT_EQ(s->volume, 0.6f);
    EXPECT_FLOAT_EQ(src->volume, 0.6f);

    // Without a position the sound is flat: spatial blend 0, placed at the origin.
    Ref<GameSound> flat = Audio::PlayClip(Tone(0.5f), 0.3f);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->transform().position(), Vector3::zero());
    EXPECT_FLOAT_EQ(flat->source->spatialBlend, 0.0f);
}

TEST_F(GameAudioTest, SwitchedOffNothingIsCreatedAndLoopsFallSilent) {
    GameSound* loop = LoopOnBoat({0, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(loop->source->volume, 1.0f);

    // The switch acts in two ways: new plays are refused at once, while a loop already running
    // keeps its source and only has its volume set to 0 at the next step. That is why it can come
    // back below without being played again.
    Audio::enabled = false;
    LogCapture log;
    const AudioClipPtr clip = Tone(0.5f);
    EXPECT_FALSE(Audio::PlayClip(clip, 1.0f));
    EXPECT_FALSE(Audio::PlayClipAt(clip, {1, 2, 3}, 1.0f, 1.0f));
    EXPECT_FALSE(Audio::PlayClip(std::vector<AudioClipPtr>{clip}, 1.0f));
    EXPECT_FALSE(Audio::PlayClip(AudioClipPtr{}, 1.0f));  // off wins over missing: no log either
    EXPECT_EQ(TempAudioCount(), 0);
    EXPECT_TRUE(log.lines.empty());
    Step();
    EXPECT_FLOAT_EQ(loop->source->volume, 0.0f);

    Audio::enabled = true;
    Step();
    EXPECT_FLOAT_EQ(loop->source->volume, 1.0f);
}

TEST_F(GameAudioTest, AmbientVolumeFollowsDistanceFromTheCamera) {
    Audio::soundVolume = 0.8f;
    GameSound* s = LoopOnBoat({0, 0, 0});
    s->isAmbient = true;
    s->volume = 0.5f;
    // Between the boat's 5 and 25 units the volume falls in a straight line: at 10 it is (25 - 10)
    // / (25 - 5) = 0.75, and the source gets 0.5 * 0.75 * 0.8 = 0.3. Outside that range it is held
    // at 1 or 0.
    const struct {
        float distance, distanceVolume;
    } cases[] = {{0.0f, 1.0f}, {5.0f, 1.0f}, {10.0f, 0.75f}, {15.0f, 0.5f}, {25.0f, 0.0f}, {40.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // The boat sits at the origin, so moving the camera back along z makes the distance
        // exactly c.distance.
        camera->transform().setPosition({0, 0, -c.distance});
        Step();
        EXPECT_NEAR(s->distanceVolume, c.distanceVolume, 1e-5f);
        EXPECT_NEAR(s->source->volume, 0.5f * c.distanceVolume * 0.8f, 1e-5f);
    }
    // A sound that is not ambient ignores the distance.
    s->isAmbient = false;
    // The last case left this at 0. The camera is still 40 units away, so a sound that kept
    // following the distance would drop to 0 again instead of giving 0.5 * 0.8 = 0.4.
    s->distanceVolume = 1.0f;
    Step();
    EXPECT_NEAR(s->source->volume, 0.5f * 0.8f, 1e-6f);
}

TEST_F(GameAudioTest, OneShotGoesAfterItsClipInRealTimeEvenWhenPaused) {
    // Scaled time stands still from here on, so only a lifetime counted in real time can run out.
    Time::setTimeScale(0.0f);
    Ref<GameSound> s = Audio::PlayClip(Tone(2.0f), 1.0f);
    ASSERT_TRUE(s);
    // 1.9 s is just short of the 2 s clip; the next 0.2 s brings the total to 2.1 s, and the
    // handle turns empty once its object is destroyed.
    Simulate(1.9f);
    EXPECT_TRUE(s.alive());
    Simulate(0.2f);
    EXPECT_FALSE(s);
    EXPECT_EQ(TempAudioCount(), 0);
}

TEST_F(GameAudioTest, LoopingAndKeptSoundsAreNotDestroyed) {
    Ref<GameSound> looping = Audio::PlayClip(Tone(0.2f), 1.0f);
    looping->source->loop = true;
    Ref<GameSound> kept = Audio::PlayClip(Tone(0.2f), 1.0f);
    kept->destroyAfterPlayed = false;  // set before its first frame, as content would
    // One second is five times the clip's length, so a plain one-shot would be long gone. The kept
    // sound has stopped playing, yet its object stays.
    Simulate(1.0f);
    EXPECT_TRUE(looping.alive());
    EXPECT_TRUE(kept.alive());
    EXPECT_FALSE(kept->source->isPlaying());
    // Taking the clip away ends a one-shot object at the end of the frame.
    looping->source->clip = nullptr;
    Step();
    EXPECT_FALSE(looping);
}

TEST_F(GameAudioTest, MissingClipLogsOnceAndGivesNone) {
    LogCapture log;
    EXPECT_FALSE(Audio::PlayClip(AudioClipPtr{}, 1.0f));
    EXPECT_EQ(log.Count("Audio clip was not played, because it does not exist!"), 1);
    // The total is checked as well as the message, so a second line with other wording would also
    // fail.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(TempAudioCount(), 0);
}

TEST_F(GameAudioTest, ListsAndGroupsOfClips) {
    const AudioClipPtr a = Tone(0.3f, 300), b = Tone(0.3f, 500);
    // An empty list or a null group gives an empty handle, and no object is left behind.
    EXPECT_FALSE(Audio::PlayClipAt(std::vector<AudioClipPtr>{}, {}, 1.0f, 1.0f));
    EXPECT_FALSE(Audio::PlayClip(std::vector<AudioClipPtr>{}, 1.0f));
    EXPECT_FALSE(Audio::PlayClip(AudioGroupPtr{}, 1.0f));
    EXPECT_FALSE(Audio::PlayClip(std::vector<AudioGroupPtr>{}, 1.0f));
    EXPECT_EQ(TempAudioCount(), 0);

    int seenA = 0, seenB = 0;
    // If both clips are equally likely, about 30 plays of each are expected, so the lower bound of
    // 10 leaves wide room for chance. The sum of 60 shows that no play used some other clip.
    for (int i = 0; i < 60; ++i) {
        Ref<GameSound> s = Audio::PlayClipAt(std::vector<AudioClipPtr>{a, b}, {0, 0, 5}, 1.0f, 1.0f);
        ASSERT_TRUE(s);
        seenA += s->source->clip == a;
        seenB += s->source->clip == b;
    }
    EXPECT_EQ(seenA + seenB, 60);
    EXPECT_GT(seenA, 10);
    EXPECT_GT(seenB, 10);

    auto group = std::make_shared<AudioGroup>();
    EXPECT_EQ(group->GetClip(), nullptr);
    group->clipList = {a, b};
    // These three types give the first clip on every call; even Sequence does not move on to b.
    for (AudioGroup::Type t :
         {AudioGroup::Type::One, AudioGroup::Type::Sequence, AudioGroup::Type::Velocity}) {
        group->type = t;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(group->GetClip(), a);
    }
    group->type = AudioGroup::Type::Random;
    bool drewB = false;
    // Gathered with |= so that one draw of b is enough; with even odds, 40 draws without it are
    // practically impossible.
    for (int i = 0; i < 40; ++i)
        drewB |= group->GetClip() == b;
    EXPECT_TRUE(drewB);
    Ref<GameSound> g = Audio::PlayClip(std::vector<AudioGroupPtr>{group}, 0.4f);
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(g->volume, 0.4f);
}

TEST_F(GameAudioTest, TheSoundSwitchNeverChangesTheRandomDraws) {
    // A seeded run must replay the same with sound on or off: every way of playing a drawn clip
    // takes its draw either way.
    const std::vector<AudioClipPtr> clips{Tone(0.2f, 300), Tone(0.2f, 400), Tone(0.2f, 500)};
    auto group = std::make_shared<AudioGroup>();
    group->type = AudioGroup::Type::Random;
    group->clipList = clips;
    const std::vector<std::pair<const char*, std::function<void()>>> plays = {
        {"PlayClip(clips)", [&] { Audio::PlayClip(clips, 1.0f); }},
        {"PlayClipAt(clips)", [&] { Audio::PlayClipAt(clips, {0, 0, 5}, 1.0f, 1.0f); }},
        {"PlayClip(group)", [&] { Audio::PlayClip(group, 1.0f); }},
        {"PlayClip(groups)", [&] { Audio::PlayClip(std::vector<AudioGroupPtr>{group, group}, 1.0f); }},
    };
    for (const auto& [name, play] : plays) {
        SCOPED_TRACE(name);
        // Indexed by the switch: after[1] holds the values with sound on, after[0] those with
        // sound off.
        std::vector<float> after[2];
        for (const bool on : {true, false}) {
            Audio::enabled = on;
            // Both passes start from the same seed, and the value drawn after each play shows how
            // far the generator has moved. One draw skipped while the sound is off would shift the
            // numbers that follow and make the lists differ.
            Random::InitState(42);
            for (int i = 0; i < 5; ++i) {
                play();
                after[on].push_back(Random::value());
            }
        }
        EXPECT_EQ(after[0], after[1]);
    }
}

TEST_F(GameAudioTest, FollowsItsTransformWithOffsets) {
    auto* boat = GameObject::Create("Boat");
    boat->transform().setPosition({10, 0, 0});
    boat->transform().setRotation(Quaternion::Euler(0, 90, 0));  // its forward is world +x
    Ref<GameSound> s = Audio::PlayClip(Tone(1.0f), 1.0f);
    s->attachedToTransform = boat;
    // localOffset turns with the boat and offset does not: (0, 0, 2) under the 90 degree yaw
    // becomes (2, 0, 0), so the sound ends up at (10, 0, 0) + (2, 0, 0) + (0, 1, 0) = (12, 1, 0).
    s->localOffset = {0, 0, 2};
    s->offset = {0, 1, 0};
    Step(2);
    Vector3 p = s->transform().position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    Object::Destroy(boat);  // the followed boat goes: the sound stays where it was
    Step(2);
    EXPECT_TRUE(s.alive());
    EXPECT_NEAR(s->transform().position().x, 12.0f, 1e-4f);
}

TEST_F(GameAudioTest, SoundWithoutSourceDisablesItself) {
    auto* go = GameObject::Create("Silent");
    auto* s = go->AddComponent<GameSound>();
    // Only the component switches itself off; the object it sits on is left alone, since other
    // components may need it.
    Step(2);
    EXPECT_FALSE(s->enabled());
    EXPECT_FALSE(go->isDestroying());
}

}  // namespace
