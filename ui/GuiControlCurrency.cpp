// GuiControl: the flying currency icons and the burst that pays a reward into a counter.

#include <cmath>

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "ui/CurrencyParticle.h"
#include "ui/GuiControl.h"
#include "util/Math.h"

// Spawns currency icons that fly toward a target object and, for the primary currency, counts the
// on-screen total up by the run's reward. CoinFlyEffect drives the sequence: it plays the
// explosion sound, has ThrowCurrencyParticles scatter icons built here, waits for them to travel,
// then runs the counter and may call ResetGame. The creator returns null when the prefab or its
// particle component is absent, and the thrower skips such icons. The count-up needs Var::score to
// be already included in Var::totalScore.
ui::CurrencyParticle* GuiControl::CreateCurrencyParticle(engine::Vector3 pos, engine::GameObject* target,
                                                         CurrencyType type) {
    if (!currencyParticle) return nullptr;
    engine::GameObject* go = currencyParticle->Instantiate(pos, engine::Quaternion::identity(), gameObject());
    auto* p = go ? go->GetComponent<ui::CurrencyParticle>() : nullptr;
    if (!p) return nullptr;
    p->type = type;
    p->target = target;
    // Runs after type and target are set, so Refresh works with this icon's values.
    p->Refresh();
    return p;
}

void GuiControl::ThrowCurrencyParticles(engine::Vector3 pos, engine::GameObject* target, CurrencyType type,
                                        int count, int minSpeed, int maxSpeed) {
    for (int i = 0; i < count; ++i) {
        ui::CurrencyParticle* p = CreateCurrencyParticle(pos, target, type);
        if (!p) continue;
        engine::Vector3 v = engine::Random::insideUnitSphere().normalized();
        v = v * static_cast<float>(engine::Random::Range(minSpeed, maxSpeed));
        // Makes z zero or negative whatever the random direction was: both 2 and -2 become -6.
        v.z = -3.0f * std::fabs(v.z);
        v.y += static_cast<float>(engine::Random::Range(0, 15));
        p->velocity = v;
    }
}

engine::Sequence GuiControl::CoinFlyEffect(engine::Vector3 pos, engine::Ref<engine::GameObject> target, bool reset,
                                           int coinsToShow, CurrencyType type) {
    if (Sound* s = The::sound.get()) Audio::PlayClip(s->coinExplosion, 1.0f);
    ThrowCurrencyParticles(pos, target.get(), type, coinsToShow);
    co_await engine::WaitForSecondsRealtime(1.0f);
    if (type == CurrencyType::Primary) {
        float t = 0.0f;
        while (t < 1.0f) {
            t += 2.0f * engine::Time::deltaTime();
            // With a total of 500 and a score of 120 the text runs from 380 to 500 and shows 440
            // halfway. ResetGame zeroes the score, so it has to come after this loop.
            const float from = static_cast<float>(Var::totalScore - Var::score);
            const float to = static_cast<float>(Var::totalScore);
            const float shown = std::nearbyint(from + (to - from) * std::min(t, 1.0f));
            if (primaryCurrencyText)
                primaryCurrencyText->text =
                    Brindle::Math::Math::GetNumberWithSuffix(shown, 2, false, Var::suffixSize, false);
            co_await engine::NextFrame();
        }
    } else {
        co_await engine::WaitForSecondsRealtime(2.0f);
    }
    co_await engine::WaitForSecondsRealtime(0.25f);
    if (reset) ResetGame();
}
