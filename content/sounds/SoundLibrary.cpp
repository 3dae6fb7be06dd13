#include "content/sounds/SoundLibrary.h"

#include "audio/Sound.h"
#include "content/sounds/detail/Designs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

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
    {"boostStartSounds", &Sound::boostStartSounds, 3, detail::BoostStart},
    {"touchWaterSounds", &Sound::touchWaterSounds, 3, detail::Splash},
    {"impactSounds", &Sound::impactSounds, 3, detail::Impact},
    {"impactOtherSounds", &Sound::impactOtherSounds, 2, detail::ImpactOther},
    {"crashSounds", &Sound::crashSounds, 2, detail::Crash},
};

engine::AudioClipPtr ToClip(const std::string& name, const Buffer& b) {
    return engine::AudioClip::Create(name, 1, detail::kRate, b);
}

std::vector<NamedClip> Build() {
    std::vector<NamedClip> all;
    for (const Single& s : kSingles)
        all.push_back({s.field, ToClip(s.field, s.make()), s.loops});
    for (const List& l : kLists)
        for (int i = 0; i < l.count; ++i) {
            std::string name = std::string(l.field) + "_" + std::to_string(i);
            all.push_back({name, ToClip(name, l.make(i)), false});
        }
    return all;
}

}  // namespace

const std::vector<NamedClip>& GameClips() {
    static const std::vector<NamedClip> clips = Build();
    return clips;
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
