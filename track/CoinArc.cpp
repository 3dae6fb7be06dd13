/*
 * Predicts a jump's flight and lays coins along it a few steps per frame. Start copies the boat's
 * state into a Setup, the constructor runs the unsteered path to find its apex, and Run then calls
 * Step, which flies the path again with steering and hands positions to two callbacks. Steering
 * changes only sideways speed, so the apex found first still holds for the second flight.
 */
#include "track/CoinArc.h"

#include <algorithm>

#include "boats/PlayerControl.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using engine::Vector3;

namespace {
// A path that has not come down after this many steps (a minute of flight at 0.02 s) is given up:
// only a gravity that does not pull down makes one.
constexpr int kMaxSteps = 3000;
}  // namespace

// A zero or negative step time falls back to 0.02 s, since time must advance for the path to end.
CoinArc::CoinArc(const Setup& setup)
    : start_(setup.start),
      startVelocity_(setup.velocity),
      gravity_(setup.gravity),
      dt_(setup.dt > 0.0f ? setup.dt : 0.02f),
      halfWidth_(setup.halfWidth),
      arcAfterShape_(setup.arcAfterShape) {
    startVelocity_.y = std::min(startVelocity_.y, setup.maxJumpSpeed);
    // The apex of the unsteered path decides whether the arc gets a shape.
    Vector3 p = start_, v = startVelocity_;
    int steps = 0;
    while (v.y > 0.0f && steps++ < kMaxSteps) {
        v += gravity_ * dt_;
        p += v * dt_;
    }
    // This is a world height, not a rise above the start. A launch from height 0 at 27 units/s
    // under gravity of 9.81 peaks near 37, above the 35 a shape needs. A boat already falling
    // skips the loop and keeps its start height.
    arcHeight_ = p.y;
    if (v.y > 0.0f) {
        engine::Log::Warning("Coin arc: the path never turns down (gravity ", gravity_, "); no coins");
        finished_ = true;
    }
    p_ = start_;
    v_ = startVelocity_;
    lastCoin_ = start_;
}

void CoinArc::Step(const std::function<void(const Vector3&)>& placeCoin,
                   const std::function<void(const Vector3&)>& placeShape) {
    if (finished_) return;
    v_ += gravity_ * dt_;
    if (p_.x < -halfWidth_) v_.x += kSteerBack * dt_;
    if (p_.x > halfWidth_) v_.x -= kSteerBack * dt_;
    p_ += v_ * dt_;

    // At 9.81 gravity a rise slowed to 10 units/s has about 5 units left to climb, so the shape
    // sits just under the apex.
    if (arcHeight_ > kShapeArcHeight && v_.y < kShapeRiseSpeed && !shapePlaced_) {
        shapePlaced_ = true;
        if (placeShape) placeShape(p_);
    }
    // Spacing is measured from the last single coin, or from the boat for the first one. Coins of
    // a shape neither count towards the limit nor move lastCoin_.
    if (coinCount_ < kMaxCoins && p_.y > kMinCoinHeight && Vector3::Distance(p_, lastCoin_) > kCoinSpacing) {
        const bool descending = p_.y < arcHeight_ && v_.y < 0.0f;
        if (!arcAfterShape_ || descending) {
            if (placeCoin) placeCoin(p_);
            lastCoin_ = p_;
            ++coinCount_;
        }
    }
    if ((p_.y < kMinCoinHeight && v_.y < 0.0f) || ++steps_ >= kMaxSteps) finished_ = true;
}

CoinSpawner::TemplatePtr CoinArc::PickShape(const std::vector<CoinSpawner::TemplatePtr>& shapes,
                                            const std::string& previous) {
    std::vector<CoinSpawner::TemplatePtr> fresh;
    for (const CoinSpawner::TemplatePtr& s : shapes)
        if (s && s->name() != previous) fresh.push_back(s);
    if (fresh.empty()) {
        engine::Log::Warning("Coin arc: no coin shape other than \"", previous, "\"; the arc has none");
        return nullptr;
    }
    // Drawn over the whole list, as designers weigh shapes by listing them more than once.
    const int n = static_cast<int>(shapes.size());
    // Null entries and the previous name are drawn again. After 64 misses the filtered list
    // decides, which is not empty here, so the search ends with a valid shape.
    for (int tries = 0; tries < 64; ++tries) {
        const CoinSpawner::TemplatePtr& s = shapes[static_cast<size_t>(engine::Random::Range(0, n))];
        if (s && s->name() != previous) return s;
    }
    return fresh[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fresh.size())))];
}

engine::SequenceHandle CoinArc::Start(engine::Component* owner, Content content) {
    PlayerControl* player = The::playerControl.get();
    if (!owner || !player || !player->rb) {
        engine::Log::Warning("Coin arc: no player's boat to follow");
        return {};
    }
    if (!content.coinPrefab) {
        engine::Log::Warning("Coin arc: no coin template");
        return {};
    }
    Setup setup;
    setup.start = player->transform().position();
    setup.velocity = player->rb->velocity();
    setup.maxJumpSpeed = player->maxJumpSpeed;
    setup.gravity = engine::Physics::gravity();
    setup.dt = engine::Time::fixedDeltaTime();
    setup.halfWidth = Var::trackWidth * 0.5f;
    setup.arcAfterShape = engine::Random::value() < 0.5f;
    return engine::StartSequence(owner, Run(CoinArc(setup), std::move(content)));
}

// Both parameters are taken by value so that they live in the sequence's own frame; the lambdas
// refer to them across every wait. Ten steps of 0.02 s cover 0.2 s of flight per frame, so a 4 s
// jump is laid in about 20 frames.
engine::Sequence CoinArc::Run(CoinArc arc, Content content) {
    const auto placeCoin = [&content](const Vector3& at) {
        content.coinPrefab->Instantiate(at, engine::Quaternion::identity());
    };
    const auto placeShape = [&content, &placeCoin](const Vector3& at) {
        const std::string previous = content.previousShapeName ? *content.previousShapeName : std::string();
        CoinSpawner::TemplatePtr shape = PickShape(content.coinShapes, previous);
        if (!shape) return;
        if (content.previousShapeName) *content.previousShapeName = shape->name();
        for (const Vector3& offset : shape->data.points)
            placeCoin(at + offset);
    };
    while (!arc.finished()) {
        for (int i = 0; i < kStepsPerFrame && !arc.finished(); ++i)
            arc.Step(placeCoin, placeShape);
        if (!arc.finished()) co_await engine::NextFrame();
    }
}
