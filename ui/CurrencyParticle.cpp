/*
 * Flies an icon by mixing two motions. LateUpdate integrates a free flight in position_, while the
 * MoveToTarget sequence, begun by Start, advances targetInterpolation and the scale; each
 * LateUpdate places the icon at the blend between the free position and the target. When the
 * sequence ends, Kill plays the arrival feedback if addsScore is set and destroys the object.
 */
#include "ui/CurrencyParticle.h"

#include <cmath>

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "core/The.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"
#include "ui/GuiControl.h"

namespace ui {

// On a canvas the flight is in canvas points (units from its lower-left corner); elsewhere in the
// world.
engine::Vector3 CurrencyParticle::TargetPosition() const {
    // With no target both ends of the blend are the same point, so the icon just keeps its free
    // flight.
    if (!target) return position_;
    if (auto* rt = target->GetComponent<engine::RectTransform>()) {
        engine::Vector2 p = engine::CanvasPositionOf(*rt);
        return {p.x, p.y, 0};
    }
    return target->transform().position();
}

void CurrencyParticle::Place(const engine::Vector3& p) {
    if (auto* rt = gameObject()->GetComponent<engine::RectTransform>())
        rt->anchoredPosition = engine::AnchoredPositionAt(*rt, {p.x, p.y});
    else
        transform().setPosition(p);
}

void CurrencyParticle::Start() {
    if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) {
        engine::Vector2 p = engine::CanvasPositionOf(*rt);
        position_ = {p.x, p.y, 0};
    } else {
        position_ = transform().position();
    }
    engine::StartSequence(this, MoveToTarget());
}

engine::Sequence CurrencyParticle::MoveToTarget() {
    if (pauseBeforeMovement) co_await engine::WaitForSecondsRealtime(engine::Random::Range(0.3f, 0.75f));
    float t = 0.0f;
    while (true) {
        targetInterpolation = targetCurve.Evaluate(t);
        const float s = scaleCurve.Evaluate(t);
        transform().setLocalScale({s, s, s});
        // At speed 1.5 the trip takes about 0.67 seconds. The curves are read before t grows, so
        // they are sampled from 0 up to just short of 1.
        t += engine::Time::deltaTime() * targetSpeed;
        co_await engine::NextFrame();
        if (t >= 1.0f) break;
    }
    Kill();
}

void CurrencyParticle::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (useVelocity) {
        velocity.y += dt * -10.0f;
        velocity.x += dt * -3.0f;
        // Drag: a 0.02 s frame removes a tenth of the speed.
        velocity = velocity - velocity * dt * 5.0f;
        const float scale = gameObject()->GetComponent<engine::RectTransform>() ? canvasUnitsPerUnit : 1.0f;
        position_ = position_ + velocity * (dt * scale);
    }
    // Blended from the free position, not from where the icon was last placed, so the pull does
    // not build up from frame to frame. Unclamped, so a curve above 1 can carry the icon beyond
    // its target.
    Place(engine::Vector3::LerpUnclamped(position_, TargetPosition(), targetInterpolation));

    GuiControl* gui = The::guiControl.get();
    if (gui && gui->fading && image) {
        const float fadeAlpha = gui->fadeImage ? gui->fadeImage->color.a : 0.0f;
        image->color = engine::Color(1, 1, 1, 1.0f - fadeAlpha);
    }
    const float z = transform().localPosition().z;
    if (canvas) canvas->sortOrder = 5 + static_cast<int>(std::fabs(z));
    if (shadowImage) {
        // On a canvas the shadow is a child laid out under the icon; in the world it trails by depth.
        if (!gameObject()->GetComponent<engine::RectTransform>()) {
            // At z 100 the shadow sits 0.09 along x and 0.3 along y from the icon, at the parent's
            // depth.
            const engine::Vector3 p = transform().position();
            const engine::Transform* parent = transform().parent();
            const float parentZ = parent ? parent->position().z : 0.0f;
            shadowImage->transform().setPosition({p.x + z * 0.003f * 0.3f, p.y + z * 0.003f, parentZ});
        }
        const float imageAlpha = image ? image->color.a : 1.0f;
        // At z 100 with an opaque icon the alpha is (0.5 - 0.1) * 0.2 = 0.08, against 0.1 at z 0.
        shadowImage->color = engine::Color(0, 0, 0, (0.5f - 0.001f * std::fabs(z) * imageAlpha) * 0.2f);
    }
}

// Uses the type as it is now, so call it again after changing type.
void CurrencyParticle::Refresh() {
    GuiControl* gui = The::guiControl.get();
    if (!image || !gui) return;
    image->sprite = type == CurrencyType::Primary ? gui->activeCoinSprite : gui->activeGemSprite;
    if (shadowImage) shadowImage->sprite = image->sprite;
}

void CurrencyParticle::Kill() {
    if (addsScore) {
        if (Sound* s = The::sound.get()) Audio::PlayClip(s->coinCount, 1.0f);
        engine::Haptics::Impact(engine::HapticImpact::Light);
        if (GuiControl* gui = The::guiControl.get()) {
            auto& anim = type == CurrencyType::Primary ? gui->primaryCurrencyAnimator : gui->secondaryCurrencyAnimator;
            if (anim) anim->SetTrigger("Flash");
        }
    }
    engine::Object::Destroy(gameObject());
}

}  // namespace ui
