#include "content/autoplay/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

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
constexpr float kMaxForecast = 6.0f;  // seconds a lane is forecast at most
constexpr float kNever = std::numeric_limits<float>::infinity();
// RunForecast stopped where the plan switches lanes (never a contact time: those are >= 0).
constexpr float kSwitchReached = -2.0f;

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

// The stick that holds `wanted` degrees of heading against the boat's own straightening, plus a
// pull towards it; `stickGain` is the tilt per degree of error.
inline float StickToHeading(float wanted, float heading, float stickGain) {
    const float keep = wanted * kHeadingRelax / kSteerRate;
    return std::clamp(keep + stickGain * (wanted - heading), -1.0f, 1.0f);
}

// The stick that heads for `lane` from across-track place `x`, leading the sideways drift `vx` a
// little: `gain` degrees of heading per world unit off the lane, at most `limit` either side.
inline float StickTowards(float lane, float x, float vx, float heading, float gain, float limit,
                          float stickGain) {
    const float predictedX = x + vx * 0.3f;
    const float wanted = std::clamp(gain * (lane - predictedX), -limit, limit);
    return StickToHeading(wanted, heading, stickGain);
}

// asin of the last argument again: the air stick asks the same while the wanted drift is at its cap.
struct AsinMemo {
    float arg = std::numeric_limits<float>::quiet_NaN(), value = 0.0f;
    float operator()(float a) {
        if (!(a == arg)) arg = a, value = std::asin(a);
        return value;
    }
};

// In the air: aim the touch-down, not the next instant: the sideways speed the rest of the flight
// needs (at most `airDrift`), at a pace the landing can take. Once the throttle is let go the drive
// still pushes along the heading and nothing damps the drift, so the heading (at most
// `airMaxHeading` degrees) is brought back to straight by then.
inline float AirStick(float lane, float x, float vx, float heading, float secondsLeft, float speed,
                      float airDrift, float airMaxHeading, float stickGain, AsinMemo& asin) {
    const float wantedVx = std::clamp((lane - x) / std::max(0.3f, secondsLeft), -airDrift, airDrift);
    const float hold = asin(std::clamp(wantedVx / std::max(1.0f, speed), -1.0f, 1.0f)) / kDegToRad;
    const float fade = std::clamp(secondsLeft / 0.3f, 0.0f, 1.0f);
    const float wanted = fade * std::clamp(hold + 2.0f * (wantedVx - vx), -airMaxHeading, airMaxHeading);
    return StickToHeading(wanted, heading, stickGain);
}

}  // namespace

// The obstacles of one situation as the forecast walks them: standing ones by where along z they
// can first be touched, so each step looks only at those the hull is alongside, and moving ones
// (other boats) on every step. Each carries the reach of a touch worked out once, the same sums
// the step would do.
struct Autopilot::ForecastObstacles {
    struct Standing {
        float zFrom, zTo;  // a little wider than where a touch is possible
        float x, z;
        float along;                // a touch is nearer than this along z
        float across, mazeAcross;   // and nearer than this across, usually and on a maze's hard turn
    };
    struct Moving {
        float x, z, vx, vz;
        float along, across;
    };
    struct Ramp {
        float x, foot;
        float middle, reach;  // off the middle beyond `middle`, still met within `reach`
    };
    std::vector<Standing> standing;
    std::vector<Moving> moving;
    std::vector<Ramp> ramps;
};

struct Autopilot::Forecast {
    const ForecastObstacles* obstacles = nullptr;
    size_t standingFrom = 0, standingTo = 0;  // those the hull may be alongside at z
    // Fixed for every plan forecast from one situation.
    float speed = 0.0f;
    bool cruising = false;
    float dt = 0.04f;
    float air = 0.0f, airSteer = 0.0f, driveFrom = 0.0f;
    float lastZ = 0.0f;
    // Where the boat is at forecast time t.
    float t = 0.0f, x = 0.0f, z = 0.0f, vx = 0.0f, vz = 0.0f, heading = 0.0f;
};

Autopilot::Autopilot(std::unique_ptr<engine::InputSource> passThrough)
    : Autopilot(Settings{}, std::move(passThrough)) {}

Autopilot::Autopilot(Settings settings, std::unique_ptr<engine::InputSource> passThrough)
    : settings_(settings), passThrough_(std::move(passThrough)) {}

void Autopilot::Poll(std::vector<engine::InputEvent>& out) {
    if (passThrough_) passThrough_->Poll(out);
    // Menus first: while a screen wants an answer the race's controls rest, as a player's thumb
    // leaves the throttle to tap a button.
    if (menu_.Poll(out)) {
        Release(out);
        return;
    }
    const bool wasInAir = wasInAir_;
    Situation s = Observe();
    // A fresh lane at take-off and touch-down too: where the hull comes down decides what is
    // within reach.
    const double now = engine::Time::timeAsDouble();
    if (now >= nextLane_ || now < nextLane_ - 1.0 || s.inAir != wasInAir) {
        if (!s.present) {
            plan_ = LanePlan{};
            planScan_ = -1;
        } else if (KeepsPlan(s, s.inAir != wasInAir)) {
            planScan_ = scans_;
        } else {
            plan_ = ReplanBlocked(s, s.inAir != wasInAir) ? PlanAfterBlocked(s) : PlanLanes(s);
            planScan_ = scans_;
            planAims_ = Aim(s);
            StandingAhead(s, planAhead_);
        }
        nextLane_ = now + settings_.laneInterval;
    }
    // Set only now: the plan was chosen with the throttle as the look found it.
    s.coast = Coasting(s, plan_);
    last_ = DecideFor(s, plan_.SteerFor(s.position.z), plan_.maxHeading);
    if (last_.landingRelease) releasedForLanding_ = true;
    spareObstacles_.swap(s.obstacles);
    spareRamps_.swap(s.ramps);
    spareCoins_.swap(s.coins);

    Send(out, last_.hold, last_.stick);
}

void Autopilot::Send(std::vector<engine::InputEvent>& out, bool hold, float stick) {
    if (hold != holding_) {
        engine::InputEvent e;
        e.type = hold ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        e.key = engine::KeyCode::UpArrow;
        out.push_back(e);
        holding_ = hold;
    }
    if (std::fabs(stick - stickSent_) > 0.01f || (stick == 0.0f && stickSent_ != 0.0f)) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::GamepadAxis;
        e.value = stick;
        out.push_back(e);
        stickSent_ = stick;
    }
}

void Autopilot::Release(std::vector<engine::InputEvent>& out) {
    last_ = Command{};
    wasInAir_ = false;
    Send(out, false, 0.0f);
}

Autopilot::Situation Autopilot::Observe() {
    Situation s;
    for (auto [spare, into] : {std::pair{&spareObstacles_, &s.obstacles}, std::pair{&spareRamps_, &s.ramps},
                               std::pair{&spareCoins_, &s.coins}}) {
        spare->clear();
        into->swap(*spare);
    }
    s.lane = plan_.lane;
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
    s.standstill = s.inAir && engine::Time::timeScale() < 0.01f;
    s.spinDrag = boat->rb->angularDrag();
    s.maxSpin = boat->rb->maxAngularVelocity();
    s.step = engine::Time::fixedDeltaTime();
    s.driveDrag = Pawn::drag;
    // The drive adds force x step / mass each step and the drag takes drag x step of the velocity,
    // so held on the water the boat settles at force x step / (mass x drag). The force grows with
    // the speed value, which the throttle takes to fastSpeed at once.
    if (boat->rb->mass() > 0.0f && Pawn::drag > 0.0f) {
        float force = boat->GetForceSpeed();
        if (boat->speed > 0.1f)
            force = boat->perfectBoost + (force - boat->perfectBoost) * boat->fastSpeed / boat->speed;
        s.cruise = std::max(0.0f, force * s.step / (boat->rb->mass() * Pawn::drag));
        if (boat->fastSpeed > 0.0f)
            s.idleCruise = std::max(0.0f, (force - boat->perfectBoost) * boat->normalSpeed / boat->fastSpeed *
                                              s.step / (boat->rb->mass() * Pawn::drag));
    }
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
        ++scans_;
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
        // Nearest first, and among equals in the order found; a place that is not a number is
        // never in view.
        for (std::vector<Situation::Thing>* list : {&obstacles_, &ramps_, &coins_}) {
            list->erase(std::remove_if(list->begin(), list->end(),
                                       [](const Situation::Thing& t) { return !std::isfinite(t.z); }),
                        list->end());
            std::stable_sort(list->begin(), list->end(),
                             [](const Situation::Thing& a, const Situation::Thing& b) { return a.z < b.z; });
        }
    }
    const float reach = std::max(settings_.minLookAhead, std::max(0.0f, s.velocity.z) * settings_.lookAhead);
    auto inView = [&](const Situation::Thing& t) {
        return t.z > s.position.z - 2.0f && t.z < s.position.z + reach;
    };
    // The look's lists are kept nearest first, so the view is one stretch of each.
    auto ahead = [&](const std::vector<Situation::Thing>& all, std::vector<Situation::Thing>& into) {
        const auto from = std::partition_point(all.begin(), all.end(),
                                               [&](const Situation::Thing& t) { return !(t.z > s.position.z - 2.0f); });
        const auto to = std::partition_point(from, all.end(),
                                             [&](const Situation::Thing& t) { return t.z < s.position.z + reach; });
        into.insert(into.end(), from, to);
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
    // The other boats go first, as they were found; the standing obstacles after them are nearest
    // first already, and the whole list is put in order by z.
    const size_t boats = s.obstacles.size();
    ahead(obstacles_, s.obstacles);
    if (boats > 0) {
        const auto byZ = [](const Situation::Thing& a, const Situation::Thing& b) { return a.z < b.z; };
        std::sort(s.obstacles.begin(), s.obstacles.begin() + static_cast<std::ptrdiff_t>(boats), byZ);
        std::inplace_merge(s.obstacles.begin(), s.obstacles.begin() + static_cast<std::ptrdiff_t>(boats),
                           s.obstacles.end(), byZ);
    }
    ahead(ramps_, s.ramps);
    ahead(coins_, s.coins);
    return s;
}

float Autopilot::ChooseLane(const Situation& s) const {
    return PlanLanes(s).lane;
}

Autopilot::LaneAim Autopilot::Aim(const Situation& s) const {
    const float edge = std::max(0.0f, s.halfTrackWidth - settings_.laneMargin);
    // A ramp ahead is worth lining up for: it is where the flips are.
    // Failing that, the next coin.
    if (!s.ramps.empty()) return {std::clamp(s.ramps.front().x, -edge, edge), 2.0f};
    if (!s.coins.empty()) return {std::clamp(s.coins.front().x, -edge, edge), 1.5f};
    return {0.0f, 0.3f};
}

void Autopilot::StandingAhead(const Situation& s, std::vector<Situation::Thing>& into) const {
    into.clear();
    for (const Situation::Thing& o : s.obstacles)
        if (o.vx == 0.0f && o.vz == 0.0f && o.z + o.halfDepth + settings_.hullHalfLength > s.position.z)
            into.push_back(o);
    for (const Situation::Thing& r : s.ramps)
        if (r.z - r.halfDepth > s.position.z) into.push_back(r);
}

bool Autopilot::KeepsPlan(const Situation& s, bool tookOffOrLanded) const {
    // A lane chosen for what stands ahead now, still aiming for the same ramp or coin and still
    // passing everything in view from where the boat is now, stands: the search would mostly find
    // it again, and each lane it tries is a forecast of up to six seconds (a maze's pairs of lanes
    // some thousand of them). A take-off or touch-down changes what is within reach. A new look
    // at the track counts only when it shows something standing ahead that the plan was not
    // chosen for, or no longer shows something it was: the other boats are forecast anyway.
    if (tookOffOrLanded || planScan_ < 0 || !plan_.clear) return false;
    if (planScan_ != scans_) {
        StandingAhead(s, ahead_);
        const auto same = [](const Situation::Thing& a, const Situation::Thing& b) {
            return a.x == b.x && a.z == b.z && a.halfWidth == b.halfWidth && a.halfDepth == b.halfDepth;
        };
        if (!std::equal(ahead_.begin(), ahead_.end(), planAhead_.begin(), planAhead_.end(), same)) return false;
    }
    const LaneAim aim = Aim(s);
    if (aim.lane != planAims_.lane || aim.pull != planAims_.pull) return false;
    return std::isinf(SecondsToContact(s, plan_));
}

bool Autopilot::ReplanBlocked(const Situation& s, bool tookOffOrLanded) const {
    if (tookOffOrLanded || planScan_ != scans_ || plan_.clear) return false;
    const LaneAim aim = Aim(s);
    return aim.lane == planAims_.lane && aim.pull == planAims_.pull;
}

Autopilot::LanePlan Autopilot::PlanAfterBlocked(const Situation& s) const {
    // Nothing passed on this look a moment ago, after a search through every pair of lanes (some
    // thousand forecasts). A single lane may pass now (the other boats move): that is tried as
    // ever. The pairs are searched again on the next look; until then the best plan found stands
    // when it still holds off the touch longer than the best single lane.
    LanePlan single = PlanLanes(s, false);
    if (single.clear) return single;
    LanePlan kept = plan_;
    const float keptContact = SecondsToContact(s, kept);
    kept.clear = std::isinf(keptContact);
    return kept.clear || keptContact > SecondsToContact(s, single) ? kept : single;
}

Autopilot::LanePlan Autopilot::PlanLanes(const Situation& s) const {
    return PlanLanes(s, true);
}

Autopilot::LanePlan Autopilot::PlanLanes(const Situation& s, bool tryPairs) const {
    const float edge = std::max(0.0f, s.halfTrackWidth - settings_.laneMargin);
    const LaneAim aim = Aim(s);
    const float preferred = aim.lane, pull = aim.pull;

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
    LanePlan best;
    best.lane = best.laterLane = std::clamp(s.lane, -edge, edge);
    best.clear = false;
    float bestContact = -1.0f;
    // Everything a forecast needs of the situation, made once for all the lanes tried.
    ForecastObstacles obstacles;
    const Forecast single = StartForecast(s, obstacles);
    auto consider = [&](float lane, float later, float switchZ, float maxHeading = 0.0f,
                        float coastUntil = -std::numeric_limits<float>::infinity()) {
        LanePlan plan;
        plan.lane = lane, plan.laterLane = later, plan.switchZ = switchZ, plan.maxHeading = maxHeading;
        plan.coastUntil = coastUntil;
        Forecast f = single;
        const float contact = s.obstacles.empty() && s.ramps.empty() ? kNever : RunForecast(s, plan, f, false);
        if (contact > bestContact) {
            bestContact = contact;
            best = plan;
            best.clear = std::isinf(contact);
        }
        return best.clear;
    };
    for (int i = 0; i < count; ++i)
        if (consider(options[i].x, options[i].x, std::numeric_limits<float>::infinity())) return best;

    // No one lane passes. Obstacles that stand still in a row across the track (within a few
    // units of the nearest) leave a gap; when another row follows with its gap elsewhere, the way
    // through is one lane to the first row's gap and another once the hull is past it.
    auto standing = [](const Situation::Thing& o) { return o.vx == 0.0f && o.vz == 0.0f; };
    const Situation::Thing* first = nullptr;
    for (const Situation::Thing& o : s.obstacles)
        if (standing(o) && o.z + o.halfDepth + settings_.hullHalfLength > s.position.z &&
            (!first || o.z < first->z))
            first = &o;
    if (first && tryPairs) {
        constexpr float kRowDepth = 3.0f;  // world units along z that still count as one row
        float rowEnd = first->z, nextRow = std::numeric_limits<float>::infinity();
        for (const Situation::Thing& o : s.obstacles) {
            if (!standing(o)) continue;
            if (o.z - first->z < kRowDepth)
                rowEnd = std::max(rowEnd, o.z + o.halfDepth);
            else
                nextRow = std::min(nextRow, o.z);
        }
        if (std::isfinite(nextRow)) {
            // The usual heading first; then as hard a turn as the boat allows, which a maze with
            // its gaps at opposite sides needs.
            const float switchZ = rowEnd + settings_.hullHalfLength;
            // Every later lane of one first lane shares the forecast up to the switch: it is run
            // once and each later lane goes on from where it stops.
            const Forecast& start = single;
            auto considerPairs = [&](int i, float turn, float coastUntil) {
                LanePlan plan;
                plan.lane = plan.laterLane = options[i].x, plan.switchZ = switchZ, plan.maxHeading = turn;
                plan.coastUntil = coastUntil;
                Forecast toSwitch = start;
                const float shared = RunForecast(s, plan, toSwitch, true);
                for (int j = 0; j < count; ++j) {
                    if (options[j].x == options[i].x) continue;
                    plan.laterLane = options[j].x;
                    float contact = shared;
                    if (shared == kSwitchReached) {
                        Forecast rest = toSwitch;
                        contact = RunForecast(s, plan, rest, false);
                    }
                    if (contact > bestContact) {
                        bestContact = contact;
                        best = plan;
                        best.clear = std::isinf(contact);
                    }
                    if (best.clear) return true;
                }
                return false;
            };
            for (const float turn : {0.0f, s.maxTurn})
                for (int i = 0; i < count; ++i)
                    if (considerPairs(i, turn, -std::numeric_limits<float>::infinity())) return best;
            // At full throttle the velocity swings round to the heading too slowly for gaps at
            // opposite sides: come up to the first row slowly, throttle off, and turn hard once
            // the hull is through it. Only close to the row: coasting from far would crawl.
            if (first->z - s.position.z < settings_.coastReach)
                for (int i = 0; i < count; ++i)
                    if (considerPairs(i, s.maxTurn, switchZ)) return best;
        }
    }
    return best;
}

float Autopilot::StickFor(float lane, float x, float vx, float heading, float maxHeading) const {
    // A hard turn (a maze's) goes to full lock at once and still settles on the lane.
    const float limit = maxHeading > 0.0f ? maxHeading : settings_.maxHeading;
    const float gain = maxHeading > 0.0f ? settings_.hardSteerGain : settings_.steerGain;
    return StickTowards(lane, x, vx, heading, gain, limit, settings_.stickGain);
}

float Autopilot::StickToHold(float wanted, float heading) const {
    return StickToHeading(wanted, heading, settings_.stickGain);
}

float Autopilot::AirStickFor(float lane, float x, float vx, float heading, float secondsLeft,
                             float speed) const {
    AsinMemo asin;
    return AirStick(lane, x, vx, heading, secondsLeft, speed, settings_.airDrift, settings_.airMaxHeading,
                    settings_.stickGain, asin);
}

float Autopilot::SecondsToContact(const Situation& s, float lane) const {
    LanePlan plan;
    plan.lane = plan.laterLane = lane;
    return SecondsToContact(s, plan);
}

float Autopilot::SecondsToContact(const Situation& s, float lane, float laterLane, float switchZ,
                                  float maxHeading) const {
    LanePlan plan;
    plan.lane = lane, plan.laterLane = laterLane, plan.switchZ = switchZ, plan.maxHeading = maxHeading;
    return SecondsToContact(s, plan);
}

Autopilot::Forecast Autopilot::StartForecast(const Situation& s, ForecastObstacles& obstacles) const {
    Forecast f;
    obstacles.standing.clear();
    obstacles.moving.clear();
    obstacles.ramps.clear();
    for (const Situation::Thing& o : s.obstacles) {
        const float along = o.halfDepth + settings_.hullHalfLength;
        if (o.vx == 0.0f && o.vz == 0.0f) {
            // The margin only widens the look: the touch itself is tested as before.
            const float wider = o.halfDepth + settings_.hullHalfLength + 0.01f;
            obstacles.standing.push_back({o.z - wider, o.z + wider, o.x, o.z, along,
                                          o.halfWidth + settings_.boatClearance,
                                          o.halfWidth + settings_.mazeClearance});
        } else {
            obstacles.moving.push_back({o.x, o.z, o.vx, o.vz, along, o.halfWidth + settings_.boatClearance});
        }
    }
    std::sort(obstacles.standing.begin(), obstacles.standing.end(),
              [](const auto& a, const auto& b) { return a.zFrom < b.zFrom; });
    for (const Situation::Thing& r : s.ramps)
        obstacles.ramps.push_back(
            {r.x, r.z - r.halfDepth, r.halfWidth * settings_.rampCentre, r.halfWidth + settings_.boatClearance});
    f.obstacles = &obstacles;
    f.speed = std::sqrt(s.velocity.x * s.velocity.x + s.velocity.z * s.velocity.z);
    // On the water the drive pulls the boat towards its cruising speed along the heading; without
    // a known cruise the speed it has now is kept.
    f.cruising = s.cruise > 0.0f;
    f.dt = std::max(0.005f, settings_.planStep);
    // Up there the stick counts while the throttle is held, which a flip gives up for its landing;
    // the drive then pushes along whatever heading is left. Just after touch-down the hull rides
    // on its bow until the stern settles, and the drive waits for that.
    f.air = s.inAir ? s.secondsToLanding : 0.0f;
    f.airSteer = s.inAir && (!s.canFlip || !s.landingReleased)
                     ? (s.canFlip ? std::max(0.0f, f.air - settings_.releaseTime) : f.air)
                     : 0.0f;
    f.driveFrom = s.inAir ? f.air + settings_.settleTime : 0.0f;
    // Nothing matters once the boat is past the last thing in view.
    f.lastZ = s.position.z;
    for (const Situation::Thing& o : s.obstacles)
        f.lastZ = std::max(f.lastZ, o.z + o.halfDepth + settings_.hullHalfLength + std::max(0.0f, o.vz) * kMaxForecast);
    for (const Situation::Thing& r : s.ramps)
        f.lastZ = std::max(f.lastZ, r.z);
    f.x = s.position.x, f.z = s.position.z, f.vx = s.velocity.x, f.vz = std::max(1.0f, s.velocity.z);
    f.heading = s.heading;
    return f;
}

float Autopilot::RunForecast(const Situation& s, const LanePlan& plan, Forecast& f, bool untilSwitch) const {
    // All a step reads is held in locals: with the forecast's state written through `f` each step,
    // the compiler would otherwise read every setting and plan field again each time.
    const ForecastObstacles& all = *f.obstacles;
    const ForecastObstacles::Standing* const standing = all.standing.data();
    const size_t standingCount = all.standing.size();
    const float dt = f.dt, speed = f.speed, air = f.air, airSteer = f.airSteer, driveFrom = f.driveFrom;
    const float lastZ = f.lastZ;
    const bool cruising = f.cruising, onWater = !s.inAir;
    const float lane = plan.lane, laterLane = plan.laterLane, switchZ = plan.switchZ;
    const float coastUntil = plan.coastUntil;
    // A hard turn (a maze's) goes to full lock at once, and through standing rows it shaves the
    // margin; nothing there moves.
    const bool hard = plan.maxHeading > 0.0f;
    const float limit = hard ? plan.maxHeading : settings_.maxHeading;
    const float gain = hard ? settings_.hardSteerGain : settings_.steerGain;
    const float stickGain = settings_.stickGain, airDrift = settings_.airDrift;
    const float airMaxHeading = settings_.airMaxHeading;
    const float maxTurn = s.maxTurn, cruise = s.cruise, idleCruise = s.idleCruise, driveDrag = s.driveDrag;
    const float k = std::min(1.0f, driveDrag * dt);
    size_t standingFrom = f.standingFrom, standingTo = f.standingTo;
    float t = f.t, x = f.x, z = f.z, vx = f.vx, vz = f.vz, heading = f.heading;
    auto stop = [&](float result) {
        f.standingFrom = standingFrom, f.standingTo = standingTo;
        f.t = t, f.x = x, f.z = z, f.vx = vx, f.vz = vz, f.heading = heading;
        return result;
    };
    // The heading's sine and cosine are asked again while it stays put (straight, or at full lock).
    float sinOf = std::numeric_limits<float>::quiet_NaN(), sinH = 0.0f, cosH = 1.0f;
    AsinMemo asin;
    // One loop for a boat on the water and one for a boat in the air: on the water the air's
    // times are all 0 (t never is short of them), and the steps test nothing of the flight.
    auto steps = [&](auto inAirNow) -> float {
        constexpr bool kAir = decltype(inAirNow)::value;
        for (; t <= kMaxForecast && z <= lastZ; t += dt) {
            // Every later lane shares the way up to the switch: the caller goes on from here.
            if (untilSwitch && !(z < switchZ)) return stop(kSwitchReached);
            // Alongside an obstacle (other boats where they will be by then) with no room across.
            while (standingTo < standingCount && standing[standingTo].zFrom < z)
                ++standingTo;
            while (standingFrom < standingTo && standing[standingFrom].zTo < z)
                ++standingFrom;
            for (size_t i = standingFrom; i < standingTo; ++i) {
                const ForecastObstacles::Standing& o = standing[i];
                if (std::fabs(z - o.z) < o.along && std::fabs(x - o.x) < (hard ? o.mazeAcross : o.across))
                    return stop(t);
            }
            for (const ForecastObstacles::Moving& o : all.moving)
                if (std::fabs(z - o.z - o.vz * t) < o.along && std::fabs(x - o.x - o.vx * t) < o.across)
                    return stop(t);
            const float steerFor = z < switchZ ? lane : laterLane;
            const bool coasting = !kAir && z < coastUntil;
            const bool steering = !coasting && (!kAir || t < airSteer || t >= air);
            if (kAir && t < airSteer)
                heading += AirStick(steerFor, x, vx, heading, airSteer - t, speed, airDrift, airMaxHeading,
                                    stickGain, asin) *
                           kSteerRate * dt;
            else if (steering)
                heading += StickTowards(steerFor, x, vx, heading, gain, limit, stickGain) * kSteerRate * dt;
            heading = std::clamp(heading - heading * kHeadingRelax * dt, -maxTurn, maxTurn);
            if (!(heading == sinOf)) {
                sinOf = heading;
                sinH = std::sin(heading * kDegToRad), cosH = std::cos(heading * kDegToRad);
            }
            // Held, the drive works in the air as on the water (the velocity swings to the heading);
            // let go, the drag spares the flight and the idling drive only nudges it.
            float drive = speed;
            if (cruising) drive = coasting || (kAir && t < air && !steering) ? idleCruise : cruise;
            const float pull = drive * sinH;
            if (kAir && t < air) {
                vx += steering ? (pull - vx) * k : pull * driveDrag * dt;
                if (cruising) vz += steering ? (drive * cosH - vz) * k : drive * cosH * driveDrag * dt;
            } else if (!kAir || t >= driveFrom) {
                vx += (pull - vx) * k;
                if (cruising || coasting) vz += (drive * cosH - vz) * k;
            }
            const float zBefore = z;
            x += vx * dt;
            z += std::max(0.0f, vz) * dt;
            // A ramp met off its middle launches weakly and twists the hull over: take it near the
            // middle or pass it by.
            for (const ForecastObstacles::Ramp& r : all.ramps) {
                if (zBefore < r.foot && z >= r.foot) {
                    const float off = std::fabs(x - r.x);
                    if (off > r.middle && off < r.reach) return stop(t);
                }
            }
        }
        return stop(kNever);
    };
    return onWater ? steps(std::false_type{}) : steps(std::true_type{});
}

float Autopilot::SecondsToContact(const Situation& s, const LanePlan& plan) const {
    if (s.obstacles.empty() && s.ramps.empty()) return kNever;
    // The same steering as Decide, run forward on the boat's rules: the stick turns the heading and
    // the drive swings the velocity round to it, on the water and in the air while held. Past
    // `switchZ` it steers for `laterLane` instead, as it will once the first row is behind it;
    // short of `coastUntil` the throttle is off on the water, so nothing steers and the drive
    // only idles.
    ForecastObstacles obstacles;
    Forecast f = StartForecast(s, obstacles);
    return RunForecast(s, plan, f, false);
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

bool Autopilot::Coasting(const Situation& s, const LanePlan& plan) {
    // Dropping in (put back on the track, or a hop too low to flip) with the way ahead shut, the
    // throttle would only bring the boat down fast with no room left to steer.
    const bool droppingIntoTrouble = s.inAir && !s.canFlip && !plan.clear;
    return droppingIntoTrouble || (!s.inAir && s.position.z < plan.coastUntil);
}

Autopilot::Command Autopilot::Decide(const Situation& s) const {
    if (!s.present) return DecideFor(s, 0.0f);
    const LanePlan plan = PlanLanes(s);
    Situation steered = s;
    steered.coast = Coasting(s, plan);
    return DecideFor(steered, plan.SteerFor(s.position.z), plan.maxHeading);
}

Autopilot::Command Autopilot::DecideFor(const Situation& s, float lane, float maxHeading) const {
    Command c;
    if (!s.present) return c;
    c.stick = StickFor(lane, s.position.x, s.velocity.x, s.heading, maxHeading);

    if (!s.inAir) {
        // The throttle: speed is everything on the water, and held through the take-off it kicks
        // the first somersault off; unless the way ahead is shut and the boat needs time.
        c.hold = !s.coast;
        return c;
    }
    // The hint over the frozen jump asks for the let-go that lands it; a held throttle would keep
    // the game standing still for ever.
    if (s.standstill) {
        c.landingRelease = true;
        return c;
    }
    // In the air the stick steers only while the throttle is held. A hop too slow to flip can hold
    // for nothing but the steering; a flip's landing release gives the steering up.
    const float speed = std::sqrt(s.velocity.x * s.velocity.x + s.velocity.z * s.velocity.z);
    const float steerLeft = s.canFlip ? s.secondsToLanding - settings_.releaseTime : s.secondsToLanding;
    c.stick = AirStickFor(lane, s.position.x, s.velocity.x, s.heading, steerLeft, speed);
    if (!s.canFlip) {
        // Dropping in ahead of a shut row, the throttle would only bring the boat down fast.
        c.hold = !s.coast;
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
