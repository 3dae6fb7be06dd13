#include "content/autoplay/Autopilot.h"

#include <algorithm>
#include <array>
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
#include "track/CoinItem.h"

namespace content {

namespace {

using engine::Vector3;

constexpr float kTwoPi = 6.28318530718f;
constexpr float kDegToRad = 0.0174532925f;
// The boat's own steering rules, as a player learns them: full stick turns the heading by 256
// degrees a second, and the heading straightens by 3 times itself a second.
constexpr float kSteerRate = 256.0f;
constexpr float kHeadingRelax = 3.0f;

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
        t.halfDepth = (zHi - zLo) * 0.5f;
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
    const bool wasInAir = wasInAir_;
    const Situation s = Observe();
    // A fresh lane at take-off and touch-down too: where the hull comes down decides what is
    // within reach.
    const double now = engine::Time::timeAsDouble();
    if (now >= nextLane_ || now < nextLane_ - 1.0 || s.inAir != wasInAir) {
        lane_ = s.present ? ChooseLane(s) : 0.0f;
        nextLane_ = now + settings_.laneInterval;
    }
    last_ = DecideFor(s, lane_);
    if (last_.landingRelease) releasedForLanding_ = true;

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
    const double fixedNow = engine::Time::fixedTime();
    if (s.inAir && !wasInAir_) {
        turned_ = pitch;
        spinAccel_ = 0.0f;
        spinSamples_ = 0;
        releasedForLanding_ = false;
    } else if (s.inAir) {
        turned_ += WrapPi(pitch - lastPitch_);
        // What the hold adds, drag put back, over the physics steps since the last look (a frame
        // may have none); steps at the spin cap say nothing about it.
        const double dt = fixedNow - lastFixed_;
        if (dt > 1e-4 && holding_ && spin < boat->rb->maxAngularVelocity() * 0.98f) {
            const float a = static_cast<float>((spin - lastSpin_) / dt) + boat->rb->angularDrag() * lastSpin_;
            // The step a hold starts on may not have felt it yet: a few steps make a measure.
            spinAccel_ = spinSamples_ == 0 ? a : spinAccel_ * 0.7f + a * 0.3f;
            ++spinSamples_;
        }
    }
    wasInAir_ = s.inAir;
    lastPitch_ = pitch;
    lastSpin_ = spin;
    lastFixed_ = fixedNow;
    s.pitchTurned = turned_;
    s.spinRate = spin;
    s.spinAccel = spinSamples_ >= 3 ? std::max(0.0f, spinAccel_) : 0.0f;
    s.landingReleased = releasedForLanding_;
    s.spinDrag = boat->rb->angularDrag();
    s.maxSpin = boat->rb->maxAngularVelocity();
    s.step = engine::Time::fixedDeltaTime();
    s.driveDrag = Pawn::drag;
    s.maxTurn = static_cast<float>(Pawn::maxAngle);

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
        s.secondsToLanding =
            SecondsToFall(h, s.velocity.y, -engine::Physics::gravity().y, Pawn::drag, s.step);
    }

    // The track ahead: a look every fifth of a second is plenty at racing speeds, with five seconds
    // of it in view.
    if (now >= nextScan_ || now < nextScan_ - 1.0) {
        nextScan_ = now + settings_.scanInterval;
        obstacles_.clear();
        ramps_.clear();
        coins_.clear();
        engine::Engine& engine = engine::Engine::Get();
        for (ObstacleBase* o : engine.FindObjectsOfType<ObstacleBase>())
            obstacles_.push_back(Footprint(*o->gameObject(), 1.0f));
        for (JumpRampBase* r : engine.FindObjectsOfType<JumpRampBase>())
            ramps_.push_back(Footprint(*r->gameObject(), 2.0f));
        // Coins come from the run's own list, seen the way the boat's magnet sees them.
        if (The::gameLogic)
            for (const engine::Ref<CoinItem>& ref : The::gameLogic->generatedCoins) {
                const CoinItem* coin = ref.get();
                if (!coin || coin->Gone() || coin->distanceCollecting) continue;
                const Vector3 at = coin->transform().position();
                coins_.push_back({at.x, at.z, 0.5f});
            }
    }
    const float reach = std::max(settings_.minLookAhead, std::max(0.0f, s.velocity.z) * settings_.lookAhead);
    auto inView = [&](const Situation::Thing& t) {
        return t.z > s.position.z - 2.0f && t.z < s.position.z + reach;
    };
    auto ahead = [&](const std::vector<Situation::Thing>& all, std::vector<Situation::Thing>& into) {
        for (const Situation::Thing& t : all)
            if (inView(t)) into.push_back(t);
        std::sort(into.begin(), into.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
    };
    // The other boats, looked at every frame: they move, and most bumps come from one flying off
    // the same ramp. Their hull is about as long as ours.
    if (GameLogic* logic = The::gameLogic.get())
        for (const engine::Ref<PawnBase>& ref : logic->pawns) {
            auto* other = dynamic_cast<Pawn*>(ref.get());
            if (!other || other == boat || !other->rb || other->cheapMode) continue;
            const Vector3 p = other->transform().position(), v = other->rb->velocity();
            const Situation::Thing t{p.x, p.z, settings_.otherBoatHalfWidth, settings_.hullHalfLength,
                                     v.x, v.z};
            if (inView(t)) s.obstacles.push_back(t);
        }
    ahead(obstacles_, s.obstacles);
    ahead(ramps_, s.ramps);
    ahead(coins_, s.coins);
    return s;
}

float Autopilot::ChooseLane(const Situation& s) const {
    const float edge = std::max(0.0f, s.halfTrackWidth - settings_.laneMargin);
    // A ramp ahead is worth lining up for: it is where the flips are.
    // Failing that, the next coin.
    float preferred = 0.0f, pull = 0.3f;
    if (!s.ramps.empty())
        preferred = std::clamp(s.ramps.front().x, -edge, edge), pull = 2.0f;
    else if (!s.coins.empty())
        preferred = std::clamp(s.coins.front().x, -edge, edge), pull = 1.5f;

    // Lanes in order of preference; the first one that passes everything wins, so most choices
    // forecast only a lane or two.
    struct Option {
        float x, cost;
    };
    std::array<Option, 64> options{};
    const int steps = std::min(31, static_cast<int>(edge / 0.5f));
    int count = 0;
    for (int i = -steps; i <= steps; ++i) {
        const float x = static_cast<float>(i) * 0.5f;
        options[count++] = {x, 0.5f * std::fabs(x - s.position.x) + pull * std::fabs(x - preferred) +
                                   0.5f * std::fabs(x - s.lane)};
    }
    std::sort(options.begin(), options.begin() + count, [](const Option& a, const Option& b) {
        return a.cost < b.cost || (a.cost == b.cost && a.x < b.x);
    });
    float fallback = std::clamp(s.lane, -edge, edge), fallbackContact = -1.0f;
    for (int i = 0; i < count; ++i) {
        const float contact = SecondsToContact(s, options[i].x);
        if (std::isinf(contact)) return options[i].x;
        // Nothing passes clear: put the touch off as long as possible, it may yet open up.
        if (contact > fallbackContact) fallbackContact = contact, fallback = options[i].x;
    }
    return fallback;
}

float Autopilot::StickFor(float lane, float x, float vx, float heading) const {
    // Head for the lane, leading the sideways drift a little.
    const float predictedX = x + vx * 0.3f;
    const float wanted =
        std::clamp(settings_.steerGain * (lane - predictedX), -settings_.maxHeading, settings_.maxHeading);
    return StickToHold(wanted, heading);
}

float Autopilot::StickToHold(float wanted, float heading) const {
    // The tilt that holds `wanted` against the boat's own straightening, plus a pull towards it.
    const float keep = wanted * kHeadingRelax / kSteerRate;
    return std::clamp(keep + settings_.stickGain * (wanted - heading), -1.0f, 1.0f);
}

float Autopilot::AirStickFor(float lane, float x, float vx, float heading, float secondsLeft,
                             float speed) const {
    // Aim the touch-down, not the next instant: the sideways speed the rest of the flight needs,
    // at a pace the landing can take. Once the throttle is let go the drive still pushes along the
    // heading and nothing damps the drift, so the heading is brought back to straight by then.
    const float wantedVx =
        std::clamp((lane - x) / std::max(0.3f, secondsLeft), -settings_.airDrift, settings_.airDrift);
    const float hold = std::asin(std::clamp(wantedVx / std::max(1.0f, speed), -1.0f, 1.0f)) / kDegToRad;
    const float fade = std::clamp(secondsLeft / 0.3f, 0.0f, 1.0f);
    const float wanted =
        fade * std::clamp(hold + 2.0f * (wantedVx - vx), -settings_.airMaxHeading, settings_.airMaxHeading);
    return StickToHold(wanted, heading);
}

float Autopilot::SecondsToContact(const Situation& s, float lane) const {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    if (s.obstacles.empty() && s.ramps.empty()) return kNever;
    // The same steering as Decide, run forward on the boat's rules: the stick turns the heading and
    // the drive swings the velocity round to it, on the water and in the air while held.
    const float vz = std::max(1.0f, s.velocity.z);
    const float speed = std::sqrt(s.velocity.x * s.velocity.x + s.velocity.z * s.velocity.z);
    const float dt = std::max(0.005f, settings_.planStep);
    // Up there the stick counts while the throttle is held, which a flip gives up for its landing;
    // the drive then pushes along whatever heading is left. Just after touch-down the hull rides
    // on its bow until the stern settles, and the drive waits for that.
    const float air = s.inAir ? s.secondsToLanding : 0.0f;
    const float airSteer = s.inAir && (!s.canFlip || !s.landingReleased)
                               ? (s.canFlip ? std::max(0.0f, air - settings_.releaseTime) : air)
                               : 0.0f;
    const float driveFrom = s.inAir ? air + settings_.settleTime : 0.0f;
    // When each obstacle is alongside (the boat runs on at its forward speed, other boats at
    // theirs), and when each ramp's foot is reached: only then does the sideways place matter.
    struct Window {
        float from, to, x, vx, reach;
    };
    constexpr float kMaxForecast = 6.0f;  // seconds
    std::array<Window, 48> windows{};
    int count = 0;
    float firstFrom = kMaxForecast, lastTo = 0.0f;
    for (const Situation::Thing& o : s.obstacles) {
        if (count == static_cast<int>(windows.size())) break;
        const float along = o.halfDepth + settings_.hullHalfLength;
        const float gap = o.z - s.position.z, closing = vz - o.vz;
        Window w{0.0f, kMaxForecast, o.x, o.vx, o.halfWidth + settings_.boatClearance};
        if (closing > 0.05f)
            w.from = (gap - along) / closing, w.to = (gap + along) / closing;
        else if (std::fabs(gap) >= along)
            continue;               // pulling away, or never caught
        if (w.to < 0.0f) continue;  // passed
        windows[count++] = w;
        firstFrom = std::min(firstFrom, w.from);
        lastTo = std::max(lastTo, w.to);
    }
    std::array<Window, 16> feet{};
    int feetCount = 0;
    for (const Situation::Thing& r : s.ramps) {
        if (feetCount == static_cast<int>(feet.size())) break;
        const float at = (r.z - r.halfDepth - s.position.z) / vz;
        if (at < 0.0f) continue;  // already on it
        feet[feetCount++] = {at, at, r.x, 0.0f, r.halfWidth};
        firstFrom = std::min(firstFrom, at - dt);
        lastTo = std::max(lastTo, at);
    }
    const float horizon = std::min(kMaxForecast, lastTo);
    float x = s.position.x, vx = s.velocity.x, heading = s.heading;
    for (float t = 0.0f; t <= horizon; t += dt) {
        if (t > firstFrom) {
            for (int i = 0; i < count; ++i)
                if (t > windows[i].from && t < windows[i].to &&
                    std::fabs(x - windows[i].x - windows[i].vx * t) < windows[i].reach)
                    return t;
            // A ramp met off its middle launches weakly and twists the hull over: take it near the
            // middle or pass it by.
            for (int i = 0; i < feetCount; ++i)
                if (t <= feet[i].from && t + dt > feet[i].from) {
                    const float off = std::fabs(x - feet[i].x);
                    if (off > feet[i].reach * settings_.rampCentre &&
                        off < feet[i].reach + settings_.boatClearance)
                        return t;
                }
        }
        const bool steering = t < airSteer || t >= air;
        if (t < airSteer)
            heading += AirStickFor(lane, x, vx, heading, airSteer - t, speed) * kSteerRate * dt;
        else if (steering)
            heading += StickFor(lane, x, vx, heading) * kSteerRate * dt;
        heading = std::clamp(heading - heading * kHeadingRelax * dt, -s.maxTurn, s.maxTurn);
        const float pull = speed * std::sin(heading * kDegToRad);
        if (t < air)
            vx += steering ? (pull - vx) * std::min(1.0f, s.driveDrag * dt) : pull * s.driveDrag * dt;
        else if (t >= driveFrom)
            vx += (pull - vx) * std::min(1.0f, s.driveDrag * dt);
        x += vx * dt;
    }
    return kNever;
}

float Autopilot::SecondsToFall(float height, float upSpeed, float gravity, float drag, float step) {
    // The player's boat falls against the drive's drag on its vertical speed, which makes for long,
    // floaty descents: stepped as the physics does it rather than trusted to a parabola.
    const float dt = std::max(0.001f, step);
    const float g = std::max(0.1f, gravity);
    float y = std::max(0.0f, height), vy = upSpeed;
    int steps = 0;
    for (; y > 0.0f && steps < 2000; ++steps) {
        vy -= vy * drag * dt;
        vy -= g * dt;
        y += vy * dt;
    }
    return static_cast<float>(steps) * dt;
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
    return DecideFor(s, s.present ? ChooseLane(s) : 0.0f);
}

Autopilot::Command Autopilot::DecideFor(const Situation& s, float lane) const {
    Command c;
    if (!s.present) return c;
    c.stick = StickFor(lane, s.position.x, s.velocity.x, s.heading);

    if (!s.inAir) {
        // The throttle: speed is everything on the water, and held through the take-off it kicks
        // the first somersault off.
        c.hold = true;
        return c;
    }
    // In the air the stick steers only while the throttle is held. A hop too slow to flip can hold
    // for nothing but the steering; a flip's landing release gives the steering up.
    const float speed = std::sqrt(s.velocity.x * s.velocity.x + s.velocity.z * s.velocity.z);
    const float steerLeft = s.canFlip ? s.secondsToLanding - settings_.releaseTime : s.secondsToLanding;
    c.stick = AirStickFor(lane, s.position.x, s.velocity.x, s.heading, steerLeft, speed);
    if (!s.canFlip) {
        c.hold = true;
        return c;
    }
    if (s.landingReleased) return c;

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
