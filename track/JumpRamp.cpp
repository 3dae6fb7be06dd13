/*
 * Turns a boat's speed into a single upward throw, then watches the boats it has thrown. Start
 * measures the renderer to set strength and width, which Use combines with the boat's speed and,
 * for the player, how centred the hit was. Use also enters the boat in pawnsUsed, which both
 * blocks a second launch and tells Update whom to carry if they stall. Update removes the ramp
 * once the camera is past its top end.
 */
#include "track/JumpRamp.h"

#include <algorithm>
#include <cmath>

#include "audio/Audio.h"
#include "audio/GameSound.h"
#include "audio/Sound.h"
#include "boats/Pawn.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

void JumpRamp::Start() {
    // The ramp's size is its strength: whatever scale a marker gave it sets how hard it throws.
    auto* rend = GetComponentInChildren<MeshRenderer>(true);
    if (!rend) {
        Log::Warning("JumpRamp '", name(), "': no mesh renderer; keeping push ", pushMultiplier,
                     " and width ", width);
        return;
    }
    const Vector3 size = rend->bounds().size();
    // World height, so scale counts: a ramp 3 units high gives a push of 1.5.
    pushMultiplier = size.y * 0.5f;
    width = size.x;
}

float JumpRamp::CenterFactor(float rampX, float boatX, float rampWidth) {
    // A width of 5 gives a reach of 2: a boat 1 unit off the middle gets 0.65, and from 2 units on
    // it stays at 0.3.
    const float reach = rampWidth * 0.4f;
    // A ramp with no width has no middle to aim for: any launch is off-centre.
    const float off = reach > 0.0f ? std::fabs(rampX - boatX) / reach : 1.0f;
    return Mathf::Lerp(1.0f, 0.3f, Mathf::Clamp01(off));
}

Vector3 JumpRamp::LaunchDirection() const {
    const Transform& dirT = direction ? *direction : transform();
    Vector3 f = dirT.forward();
    const Vector3 s = transform().localScale();
    // Equal x and z scales keep the slope. With z scale 2 and x scale 1, a forward of (0, 0.6,
    // 0.8) becomes (0, 1.2, 0.8), a steeper throw, before normalising.
    f.y *= s.z;
    f.z *= s.x;
    return f.normalized();
}

bool JumpRamp::HasUsed(const Pawn& boat) const {
    return std::any_of(pawnsUsed.begin(), pawnsUsed.end(),
                       [&](const Ref<Pawn>& p) { return p.get() == &boat; });
}

void JumpRamp::Use(Pawn& boat) {
    if (HasUsed(boat)) return;
    // Entered before the body check, so a boat without a rigid body is warned about once and not
    // tried again.
    pawnsUsed.emplace_back(&boat);
    if (!boat.rb) {
        Log::Warning("JumpRamp '", name(), "': boat '", boat.name(), "' has no rigid body; not launched");
        return;
    }

    const float k =
        boat.IsPlayer() ? CenterFactor(transform().position().x, boat.transform().position().x, width) : 1.0f;
    const Vector3 v = boat.rb->velocity();
    const float speed = v.magnitude();
    // At speed 20, push 1.5, centre factor 0.65 and boost 1 the length is 19.5; only its y part is
    // used below.
    const Vector3 launch = LaunchDirection() * (speed * pushMultiplier * k * jumpBoostMultiplier);

    boat.rampJump = true;
    if (Sound* table = The::sound.get())
        if (GameSound* s =
                Audio::PlayClipAt(table->jumpRamp, boat.transform().position(), 1.0f, 1.0f, true).get())
            if (s->source) s->source->minDistance = 5.0f;

    if (boat.IsPlayer()) {
        // The player keeps sideways and forward speed; a bot loses its sideways speed and flies
        // straight along z.
        boat.rb->setVelocity({v.x, launch.y, v.z});
        ++Var::rampJumps;
        ++Var::rampJumpsTotal;
        Log::Debug("Total", launch, " Vel mag: ", speed, " push multiplier: ", pushMultiplier,
                   " distance to center: ", k, " jump boost: ", jumpBoostMultiplier);
    } else {
        boat.rb->setVelocity({0.0f, launch.y, v.z});
    }
}

void JumpRamp::Update() {
    const Camera* cam = Camera::main();
    // Until the tutorial is completed, ramps stay even behind the camera.
    if (endPoint && cam && endPoint->position().z < cam->transform().position().z && Var::tutorialCompleted) {
        Object::Destroy(gameObject());
        return;
    }

    if (endPoint && !pawnsUsed.empty()) {
        const Vector3 rampPos = transform().position();
        const Vector3 top = endPoint->position();
        const float halfWidth = width * transform().lossyScale().y * 0.5f;
        const Vector3 f = LaunchDirection();
        for (const Ref<Pawn>& ref : pawnsUsed) {
            Pawn* boat = ref.get();
            if (!boat || !boat->rb) continue;
            const Vector3 p = boat->transform().position();
            const bool onRamp = p.z > rampPos.z && p.z < top.z + 2.0f && p.y < top.y + 2.0f &&
                                std::fabs(p.x - rampPos.x) < halfWidth;
            if (!onRamp || boat->rb->velocity().magnitude() >= kStallSpeed) continue;
            boat->rb->setVelocity(f * kStallSpeed);
            // Moved as well as given speed: a 0.02 s frame shifts the boat 0.1 units along the
            // launch direction.
            boat->transform().setPosition(p + f * (kStallSpeed * Time::deltaTime()));
        }
    }

    for (const Ref<MeshRenderer>& arrow : arrows)
        if (arrow)
            if (Material* m = arrow->material()) m->SetColor("_ColorMult", arrowColor);
}
