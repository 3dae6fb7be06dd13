#include "content/autoplay/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "boats/PlayerControl.h"
#include "boats/TrackContact.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

namespace content {

namespace {

using engine::Vector3;

constexpr float kTwoPi = 6.28318530718f;

// How far the bow points up from level, -pi..pi; a hull turning over backwards climbs through pi.
float BowPitch(const engine::Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.y, f.z);
}

float WrapPi(float a) {
    while (a > 3.14159265f)
        a -= kTwoPi;
    while (a < -3.14159265f)
        a += kTwoPi;
    return a;
}

// The x extent of whatever `root` draws, or a guess when it draws nothing.
Autopilot::Situation::Thing Footprint(engine::GameObject& root, float guessHalfWidth) {
    Autopilot::Situation::Thing t;
    const Vector3 p = root.transform().position();
    t.x = p.x;
    t.z = p.z;
    t.halfWidth = guessHalfWidth;
    bool any = false;
    float lo = 0, hi = 0, zLo = 0, zHi = 0;
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>()) {
        const engine::Bounds b = r->bounds();
        if (!std::isfinite(b.center.x) || !std::isfinite(b.extents.x)) continue;
        if (!any) {
            lo = b.min().x, hi = b.max().x, zLo = b.min().z, zHi = b.max().z;
            any = true;
        } else {
            lo = std::min(lo, b.min().x), hi = std::max(hi, b.max().x);
            zLo = std::min(zLo, b.min().z), zHi = std::max(zHi, b.max().z);
        }
    }
    if (any) {
        t.x = (lo + hi) * 0.5f;
        t.z = (zLo + zHi) * 0.5f;
        t.halfWidth = (hi - lo) * 0.5f;
    }
    return t;
}

}  // namespace

Autopilot::Autopilot(std::unique_ptr<engine::InputSource> passThrough)
    : Autopilot(Settings{}, std::move(passThrough)) {}

Autopilot::Autopilot(Settings settings, std::unique_ptr<engine::InputSource> passThrough)
    : settings_(settings), passThrough_(std::move(passThrough)) {}

void Autopilot::Poll(std::vector<engine::InputEvent>& out) {
    if (passThrough_) passThrough_->Poll(out);
    const Situation s = Observe();
    last_ = Decide(s);
    if (last_.landingRelease) releasedForLanding_ = true;
    lane_ = ChooseLane(s);

    if (last_.hold != holding_) {
        engine::InputEvent e;
        e.type = last_.hold ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        e.key = engine::KeyCode::UpArrow;
        out.push_back(e);
        holding_ = last_.hold;
    }
    if (std::fabs(last_.stick - stickSent_) > 0.01f || (last_.stick == 0.0f && stickSent_ != 0.0f)) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::GamepadAxis;
        e.value = last_.stick;
        out.push_back(e);
        stickSent_ = last_.stick;
    }
}

Autopilot::Situation Autopilot::Observe() {
    Situation s;
    s.lane = lane_;
    s.halfTrackWidth = Var::trackWidth * 0.5f;
    PlayerControl* boat = The::playerControl.get();
    const double now = engine::Time::timeAsDouble();
    if (!boat || !boat->rb || boat->crashed || !boat->canMove) {
        wasInAir_ = false;
        lastTime_ = now;
        return s;
    }
    s.present = true;
    s.inAir = boat->inAir;
    s.canFlip = boat->canFlip;
    s.position = boat->transform().position();
    s.velocity = boat->rb->velocity();
    s.heading = boat->direction;

    // Flight: the bow's turn since take-off, unwrapped, and how fast holding has been adding spin.
    const float pitch = BowPitch(boat->transform());
    const float spin = -boat->rb->angularVelocity().x;
    if (s.inAir && !wasInAir_) {
        turned_ = pitch;
        spinAccel_ = 0.0f;
        releasedForLanding_ = false;
    } else if (s.inAir) {
        turned_ += WrapPi(pitch - lastPitch_);
        const double dt = now - lastTime_;
        // What the hold adds, drag put back; frames at the spin cap say nothing about it.
        if (dt > 1e-4 && holding_ && spin < boat->rb->maxAngularVelocity() * 0.98f) {
            const float a = static_cast<float>((spin - lastSpin_) / dt) + boat->rb->angularDrag() * lastSpin_;
            if (a > 0.0f) spinAccel_ = spinAccel_ > 0.0f ? spinAccel_ * 0.7f + a * 0.3f : a;
        }
    }
    wasInAir_ = s.inAir;
    lastPitch_ = pitch;
    lastSpin_ = spin;
    lastTime_ = now;
    s.pitchTurned = turned_;
    s.spinRate = spin;
    s.spinAccel = spinAccel_;
    s.landingReleased = releasedForLanding_;
    s.spinDrag = boat->rb->angularDrag();
    s.maxSpin = boat->rb->maxAngularVelocity();
    s.step = engine::Time::fixedDeltaTime();

    // Free fall onto whatever lies below the hull.
    if (s.inAir) {
        const int mask = The::gameLogic && The::gameLogic->solidLayers ? The::gameLogic->solidLayers
                                                                       : engine::LayerMask::kEverything;
        float ground = 0.0f;
        engine::RaycastHit hit;
        const float radius = boat->capsuleCollider ? boat->capsuleCollider->radius() : 0.45f;
        if (engine::Physics::Raycast(s.position + Vector3(0, -radius - 0.05f, 0), Vector3::down(), hit,
                                     200.0f, mask))
            ground = hit.point.y;
        // The hull counts as down once its keel is within the water probes' reach.
        const float h = std::max(0.0f, s.position.y - radius - settings_.touchDownReach - ground);
        const float g = std::max(0.1f, -engine::Physics::gravity().y);
        const float vy = s.velocity.y;
        s.secondsToLanding = (vy + std::sqrt(vy * vy + 2.0f * g * h)) / g;
    }

    // The track ahead: a look every tenth of a second is plenty at racing speeds.
    if (now >= nextScan_ || now < nextScan_ - 1.0) {
        nextScan_ = now + settings_.scanInterval;
        obstacles_.clear();
        ramps_.clear();
        engine::Engine& engine = engine::Engine::Get();
        for (ObstacleBase* o : engine.FindObjectsOfType<ObstacleBase>())
            obstacles_.push_back(Footprint(*o->gameObject(), 1.0f));
        for (JumpRampBase* r : engine.FindObjectsOfType<JumpRampBase>())
            ramps_.push_back(Footprint(*r->gameObject(), 2.0f));
    }
    const float reach = std::max(settings_.minLookAhead, std::max(0.0f, s.velocity.z) * settings_.lookAhead);
    auto ahead = [&](const std::vector<Situation::Thing>& all, std::vector<Situation::Thing>& into) {
        for (const Situation::Thing& t : all)
            if (t.z > s.position.z - 2.0f && t.z < s.position.z + reach) into.push_back(t);
        std::sort(into.begin(), into.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
    };
    ahead(obstacles_, s.obstacles);
    ahead(ramps_, s.ramps);
    // Coins come from the run's own list, seen the way the boat's magnet sees them.
    if (The::gameLogic && PlayerControl::links.coinView) {
        std::vector<Situation::Thing> coins;
        for (const engine::Ref<CoinItem>& ref : The::gameLogic->generatedCoins) {
            CoinItem* coin = ref.get();
            if (!coin) continue;
            const std::optional<PlayerControl::CoinView> view = PlayerControl::links.coinView(*coin);
            if (view && !view->flyingToPlayer) coins.push_back({view->position.x, view->position.z, 0.5f});
        }
        ahead(coins, s.coins);
    }
    return s;
}

float Autopilot::ChooseLane(const Situation& s) const {
    const float edge = std::max(0.0f, s.halfTrackWidth - settings_.laneMargin);
    auto blockedAt = [&](float x) {
        float nearest = std::numeric_limits<float>::infinity();
        for (const Situation::Thing& o : s.obstacles)
            if (std::fabs(x - o.x) < o.halfWidth + settings_.boatClearance) nearest = std::min(nearest, o.z);
        return nearest;
    };
    // A ramp ahead is worth lining up for: it is where the flips are.
    // Failing that, the next coin.
    float preferred = 0.0f, pull = 0.3f;
    if (!s.ramps.empty())
        preferred = std::clamp(s.ramps.front().x, -edge, edge), pull = 2.0f;
    else if (!s.coins.empty())
        preferred = std::clamp(s.coins.front().x, -edge, edge), pull = 1.5f;

    float best = std::clamp(s.lane, -edge, edge);
    float bestCost = std::numeric_limits<float>::infinity();
    float fallback = best, fallbackBlock = -std::numeric_limits<float>::infinity();
    const int steps = static_cast<int>(edge / 0.5f);
    for (int i = -steps; i <= steps; ++i) {
        const float x = static_cast<float>(i) * 0.5f;
        const float block = blockedAt(x);
        if (std::isinf(block)) {
            const float cost = 0.5f * std::fabs(x - s.position.x) + pull * std::fabs(x - preferred) +
                               0.5f * std::fabs(x - s.lane);
            if (cost < bestCost) bestCost = cost, best = x;
        } else if (block > fallbackBlock) {
            fallbackBlock = block, fallback = x;
        }
    }
    return std::isinf(bestCost) ? fallback : best;
}

float Autopilot::TurnUntilLanding(const Situation& s, float spin, float accel) {
    // Step by step as the physics does it: the drag divides, the hold adds, the cap clips.
    const float dt = std::max(0.001f, s.step);
    const int steps = std::clamp(static_cast<int>(std::ceil(s.secondsToLanding / dt)), 0, 2000);
    float turned = s.pitchTurned, w = std::max(0.0f, spin);
    for (int i = 0; i < steps; ++i) {
        w = std::min(s.maxSpin, (w + accel * dt) / (1.0f + s.spinDrag * dt));
        turned += w * dt;
    }
    return turned;
}

float Autopilot::LandingTurnIfReleased(const Situation& s) {
    return TurnUntilLanding(s, s.spinRate, 0.0f);
}

float Autopilot::LandingTurnIfHeld(const Situation& s) const {
    return TurnUntilLanding(s, s.spinRate, s.spinAccel > 0.0f ? s.spinAccel : settings_.assumedSpinAccel);
}

Autopilot::Command Autopilot::Decide(const Situation& s) const {
    Command c;
    if (!s.present) return c;

    // Steering: head for the chosen lane, leading the sideways drift a little. The stick's pull
    // is offset against the boat's own straightening (3 per second of the heading).
    const float lane = ChooseLane(s);
    const float predictedX = s.position.x + s.velocity.x * 0.3f;
    const float wanted =
        std::clamp(settings_.steerGain * (lane - predictedX), -settings_.maxHeading, settings_.maxHeading);
    const float hold = wanted * 3.0f / 256.0f;
    c.stick = std::clamp(hold + settings_.stickGain * (wanted - s.heading), -1.0f, 1.0f);

    if (!s.inAir) {
        // The throttle: speed is everything on the water, until a ramp or wave lifts the hull.
        c.hold = s.velocity.y < settings_.liftOffRise;
        return c;
    }
    c.stick = 0.0f;  // in the air the hull straightens by itself; steering only tilts the landing
    if (!s.canFlip || s.landingReleased) return c;

    // Letting go now lands at `released`, holding to the end at `held`, and any turn between is
    // a release some time later. Aim for the most whole flips in that span, and let go when the
    // spin already there carries the hull round to upright by the touch-down.
    const float tol = settings_.landingTolerance;
    const float released = LandingTurnIfReleased(s);
    const float held = std::max(released, LandingTurnIfHeld(s));
    const float most = std::floor((held + 0.5f * tol) / kTwoPi);
    if (most >= 1.0f && most * kTwoPi + tol >= released) {
        if (released >= most * kTwoPi - settings_.releaseLead) {
            c.landingRelease = true;
            return c;
        }
        c.hold = true;
        return c;
    }
    // No upright landing within reach: come down as near upright as the span allows.
    auto offUpright = [](float turn) {
        const float r = turn - std::round(turn / kTwoPi) * kTwoPi;
        return std::fabs(r);
    };
    c.hold = most >= 1.0f && offUpright(held) < offUpright(released);
    return c;
}

}  // namespace content
