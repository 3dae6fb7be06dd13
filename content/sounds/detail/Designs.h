#pragma once
// The game's sound designs, one function per clip (mono, kRate Hz). Variants of one kind take an
// index: strengths run weakest first, flips rise in pitch.

#include "content/sounds/detail/Synth.h"

namespace content::sounds::detail {

// Boats and water.
Buffer EngineLoop();
Buffer WaterLoop();
Buffer WindLoop();
Buffer Splash(int variant);
Buffer Drown(int variant);
Buffer Impact(int strength);  // 0 light, 1 medium, 2 heavy
Buffer ImpactOther(int variant);
Buffer Crash(int variant);
Buffer TakeOff();
Buffer JumpRamp();
Buffer BoostStart(int strength);  // 0..2

// Rewards and interface.
Buffer Flip(int index);  // pitch rises with the index
Buffer Perfect();
Buffer Upgrade(int variant);
Buffer GetCrown();
Buffer LoseCrown();
Buffer CoinCollect();
Buffer CoinCount();
Buffer CoinExplosion();
Buffer FuelCollect();
Buffer LuckyFind();
Buffer ChallengePopup();
Buffer Confetti();
Buffer Click();
Buffer Popup();
Buffer SocialUnlock();

}  // namespace content::sounds::detail
