/*
 * Runs a coin's life from being listed to being paid out or missed. Start adds it to the shared
 * generatedCoins list, which AttractCoins searches to send nearby coins flying, and a flight ends
 * in the same Collect as a direct pickup. OnDestroy takes the coin off the list and records a miss
 * if it was never collected.
 */
#include "track/CoinItem.h"

#include <algorithm>

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "boats/PlayerControl.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"

using engine::Vector3;

CoinItem::CoinItem() = default;

void CoinItem::Awake() {}

void CoinItem::AttractCoins(const Vector3& position, float radius) {
    GameLogic* logic = The::gameLogic.get();
    if (!logic) return;
    for (const engine::Ref<CoinItem>& ref : logic->generatedCoins) {
        CoinItem* coin = ref.get();
        if (!coin || coin->Gone() || coin->distanceCollecting) continue;
        if (Vector3::Distance(coin->transform().position(), position) < radius) coin->DistanceCollect();
    }
}

void CoinItem::Start() {
    if (GameLogic* logic = The::gameLogic.get()) {
        logic->generatedCoins.emplace_back(this);
        listed_ = true;
    }
}

// The list is tidied before the early return, so collected coins leave it too. References that
// have already gone dead are dropped in the same pass.
void CoinItem::OnDestroy() {
    GameLogic* logic = The::gameLogic.get();
    if (!logic) return;
    if (listed_) {
        auto& coins = logic->generatedCoins;
        coins.erase(std::remove_if(coins.begin(), coins.end(),
                                   [this](const engine::Ref<CoinItem>& c) { return !c || c.get() == this; }),
                    coins.end());
    }
    // A scene reload takes every coin with it; only a coin the race left behind counts as missed.
    if (collected_ || logic->isDestroying() || !gameObject()->activeInHierarchy()) return;
    logic->allCoinsCollected = false;
    engine::Log::Info("Coin not collected! Pos: ", transform().position());
}

void CoinItem::Collect() {
    if (collected_ || Gone()) return;
    // Set before anything is paid, so a second call cannot pay twice and OnDestroy does not count
    // the coin as missed.
    collected_ = true;
    engine::Haptics::Impact(engine::HapticImpact::Light);
    if (Var::earningLevel == 1) amount_ = 1;
    if (PlayerControl* player = The::playerControl.get()) player->AddCoins(amount_);
    if (Sound* sound = The::sound.get()) Audio::PlayClip(sound->coinCollect, 1.0f);
    // A coin touched during its flight would otherwise keep being moved by the sequence.
    if (flight_) flight_.Stop();
    flight_ = {};
    Item::Collect();
}

void CoinItem::DistanceCollect() {
    if (distanceCollecting || collected_ || Gone()) return;
    distanceCollecting = true;
    if (flight_) flight_.Stop();
    flight_ = engine::StartSequence(this, Flight());
}

engine::Sequence CoinItem::Flight() {
    const Vector3 start = transform().position();
    float t = 0.0f;
    while (t < 1.0f) {
        // At 60 frames per second t grows by about 0.083 a frame, reaching 1 after 12 frames or
        // 0.2 s. Without a boat the coin stays put but is still collected at the end.
        t += engine::Time::deltaTime() * kFlightRate;
        // Aims at the boat where it is now, so the coin follows it as it moves.
        if (const std::optional<Vector3> boat = PlayerPosition())
            transform().setPosition(Vector3::Lerp(start, *boat, t));
        co_await engine::NextFrame();
    }
    // This sequence is ending: Collect must not stop it from inside.
    flight_ = {};
    Collect();
}
