#include "content/sounds/SoundLibrary.h"

#include <future>
#include <optional>
#include <string>

#include "audio/Sound.h"
#include "content/sounds/SoundCache.h"
#include "content/sounds/detail/Designs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DataFolder.h"

namespace content::sounds {

namespace {

using detail::Buffer;

struct Single {
    const char* field;
    Sound::Clip Sound::*member;
    Buffer (*make)();
    bool loops;
};
struct List {
    const char* field;
    Sound::Clips Sound::*member;
    int count;
    Buffer (*make)(int);
};

const Single kSingles[] = {
    {"engineSound", &Sound::engineSound, detail::EngineLoop, true},
    {"waterSound", &Sound::waterSound, detail::WaterLoop, true},
    {"midAir", &Sound::midAir, detail::WindLoop, true},
    {"perfectSound", &Sound::perfectSound, detail::Perfect, false},
    {"takeOff", &Sound::takeOff, detail::TakeOff, false},
    {"jumpRamp", &Sound::jumpRamp, detail::JumpRamp, false},
    {"getCrown", &Sound::getCrown, detail::GetCrown, false},
    {"loseCrown", &Sound::loseCrown, detail::LoseCrown, false},
    {"coinCollect", &Sound::coinCollect, detail::CoinCollect, false},
    {"fuelCollect", &Sound::fuelCollect, detail::FuelCollect, false},
    {"luckyFindCollect", &Sound::luckyFindCollect, detail::LuckyFind, false},
    {"challengeCompletedPopup", &Sound::challengeCompletedPopup, detail::ChallengePopup, false},
    {"confettiBurst", &Sound::confettiBurst, detail::Confetti, false},
    {"coinExplosion", &Sound::coinExplosion, detail::CoinExplosion, false},
    {"click", &Sound::click, detail::Click, false},
    {"popup", &Sound::popup, detail::Popup, false},
    {"coinCount", &Sound::coinCount, detail::CoinCount, false},
    {"socialUnlock", &Sound::socialUnlock, detail::SocialUnlock, false},
};

const List kLists[] = {
    {"drownSounds", &Sound::drownSounds, 2, detail::Drown},
    {"flips", &Sound::flips, 5, detail::Flip},
    {"upgradeSounds", &Sound::upgradeSounds, 3, detail::Upgrade},
    // One per landing-boost level 0..3: a triple flip reaches the top one.
    {"boostStartSounds", &Sound::boostStartSounds, 4, detail::BoostStart},
    {"touchWaterSounds", &Sound::touchWaterSounds, 3, detail::Splash},
    {"impactSounds", &Sound::impactSounds, 3, detail::Impact},
    {"impactOtherSounds", &Sound::impactOtherSounds, 2, detail::ImpactOther},
    {"crashSounds", &Sound::crashSounds, 2, detail::Crash},
};

engine::AudioClipPtr ToClip(const std::string& name, const Buffer& b) {
    return engine::AudioClip::Create(name, 1, detail::kRate, b);
}

std::vector<NamedClip> Build() {
    // Each design is pure arithmetic on its own buffers, so they are made side by side; the clips
    // are assembled on the calling thread, in table order.
    struct Job {
        std::string name;
        bool loops;
        std::future<Buffer> samples;
    };
    std::vector<Job> jobs;
    const std::vector<std::string> names = GameClipNames();
    size_t at = 0;
    for (const Single& s : kSingles)
        jobs.push_back({names[at++], s.loops, std::async(std::launch::async, s.make)});
    for (const List& l : kLists)
        for (int i = 0; i < l.count; ++i)
            jobs.push_back({names[at++], false, std::async(std::launch::async, l.make, i)});
    std::vector<NamedClip> all;
    for (Job& j : jobs)
        all.push_back({j.name, ToClip(j.name, j.samples.get()), j.loops});
    return all;
}

}  // namespace

namespace {

std::string& CachePath() {
    static std::string path;
    return path;
}

// Made once per process on another thread, from the moment someone asks for them first: read from
// the cache when it holds them, else synthesised. The cache is written after the clips are handed
// over, so no scene load waits for the disk.
std::shared_future<std::vector<NamedClip>>& Pending() {
    static std::promise<std::vector<NamedClip>> made;
    static std::shared_future<std::vector<NamedClip>> pending = made.get_future().share();
    // Destroyed before the two above (statics go in reverse order): the exit waits for the writing.
    static std::future<void> worker = std::async(std::launch::async, [path = CachePath()] {
        std::optional<std::vector<NamedClip>> cached;
        if (!path.empty()) cached = ReadSoundCache(path);
        if (cached) {
            made.set_value(std::move(*cached));
            return;
        }
        std::vector<NamedClip> clips = Build();
        made.set_value(clips);
        if (!path.empty()) WriteSoundCache(path, clips);
    });
    return pending;
}

}  // namespace

void StartMakingGameClips() {
    static bool started = false;
    // The path is settled here, on the caller's thread: the data folder is chosen on the main thread.
    if (!started && !engine::DataFolder::IsHeld(kSoundCacheFile))
        CachePath() = engine::DataFolder::FullPath(kSoundCacheFile);
    started = true;
    (void)Pending();
}

const std::vector<NamedClip>& GameClips() {
    return Pending().get();
}

std::vector<std::string> GameClipNames() {
    std::vector<std::string> names;
    for (const Single& s : kSingles)
        names.push_back(s.field);
    for (const List& l : kLists)
        for (int i = 0; i < l.count; ++i)
            names.push_back(std::string(l.field) + "_" + std::to_string(i));
    return names;
}

std::vector<NamedClip> SynthesiseGameClips() {
    return Build();
}

void FillSoundTable(Sound& sound) {
    const std::vector<NamedClip>& clips = GameClips();
    size_t at = 0;
    for (const Single& s : kSingles)
        sound.*s.member = clips[at++].clip;
    for (const List& l : kLists) {
        Sound::Clips& list = sound.*l.member;
        list.clear();
        for (int i = 0; i < l.count; ++i)
            list.push_back(clips[at++].clip);
    }
}

Sound* CreateSoundObject() {
    engine::Engine::BuildScope scope;  // the table is full before it wakes and registers
    engine::GameObject* go = engine::GameObject::Create("Sound");
    Sound* sound = go->AddComponent<Sound>();
    FillSoundTable(*sound);
    return sound;
}

}  // namespace content::sounds
