// The generator's operations that scene bindings call: the coin arc and the animated change of look.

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
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tween.h"
#include "track/GenerateTrack.h"

using engine::Vector3;

namespace {

constexpr int kArcStepsPerFrame = 10;
constexpr int kArcMaxSteps = 20000;  // a path that never comes down still ends
constexpr int kArcMaxCoins = 20;
constexpr float kArcCoinSpacing = 4.0f;  // world units between single coins
constexpr float kArcFloor = 2.0f;        // no coins below this height; the arc ends under it
constexpr float kShapeApex = 35.0f;      // arcs above this carry a coin shape near the top
constexpr float kLookChangeSeconds = 1.2f;

}  // namespace

void GenerateTrack::GenerateCoinJump() {
    engine::StopSequence(coinJump_);
    coinJump_ = engine::StartSequence(this, CoinJumpSequence());
}

engine::Sequence GenerateTrack::CoinJumpSequence() {
    PlayerControl* player = The::playerControl.get();
    if (!player || !player->rb || !coinPrefab || !*coinPrefab) {
        engine::Log::Warning("GenerateTrack: no boat or coin template for a coin arc");
        co_return;
    }
    const engine::TemplatePtr coin = coinPrefab;
    const Vector3 s = player->transform().position();
    Vector3 w = player->rb->velocity();
    w.y = std::min(w.y, player->maxJumpSpeed);
    const bool arcAfterShape = engine::Random::value() < 0.5f;
    const float h = Var::trackWidth * 0.5f;
    const float dt = engine::Time::fixedDeltaTime();
    const Vector3 g = engine::Physics::gravity();
    if (g.y >= 0.0f) {
        engine::Log::Warning("GenerateTrack: gravity does not pull down; no coin arc");
        co_return;
    }

    float arcHeight = s.y;
    {
        Vector3 p = s, v = w;
        while (v.y > 0.0f) {
            v += g * dt;
            p += v * dt;
            arcHeight = std::max(arcHeight, p.y);
        }
    }

    Vector3 p = s, v = w, last = s;
    int coins = 0;
    bool shapePlaced = false;
    for (int step = 0; step < kArcMaxSteps;) {
        for (int i = 0; i < kArcStepsPerFrame; ++i, ++step) {
            v += g * dt;
            if (p.x < -h) v.x += 25.0f * dt;
            if (p.x > h) v.x -= 25.0f * dt;
            p += v * dt;

            if (arcHeight > kShapeApex && v.y < 10.0f && !shapePlaced && !coinShapes.empty()) {
                shapePlaced = true;
                engine::TemplatePtr shape;
                for (int tries = 0; tries < 32 && !shape; ++tries) {
                    const auto& pick = coinShapes[static_cast<size_t>(
                        engine::Random::Range(0, static_cast<int>(coinShapes.size())))];
                    if (pick && *pick && pick->name() != previousCoinShapeName) shape = pick;
                }
                // With a single distinct shape the arc still gets it, repeated.
                if (!shape)
                    for (const auto& c : coinShapes)
                        if (c && *c) shape = c;
                if (shape) {
                    previousCoinShapeName = shape->name();
                    if (engine::GameObject* marks = shape->Instantiate(p, engine::Quaternion::identity())) {
                        for (engine::Transform* mark : marks->transform().children())
                            coin->Instantiate(p + mark->localPosition(), engine::Quaternion::identity());
                        engine::Object::Destroy(marks);
                    }
                }
            }
            if (coins < kArcMaxCoins && p.y > kArcFloor && (p - last).magnitude() > kArcCoinSpacing &&
                (!arcAfterShape || (p.y < arcHeight && v.y < 0.0f))) {
                coin->Instantiate(p, engine::Quaternion::identity());
                last = p;
                ++coins;
            }
            if (p.y < kArcFloor && v.y < 0.0f) co_return;
        }
        co_await engine::NextFrame();
    }
}

void GenerateTrack::ChangeLevelColors() {
    if (!currentlevel) return;
    Var::SaveData();
    if (PlayerControl* player = The::playerControl.get()) {
        Var::levelDistanceStart = player->transform().position().z;
        Var::levelCompleteDistance = player->distance + static_cast<double>(Var::tileLength) * levelLength;
    }
    const levelData& l = *currentlevel;
    engine::GameObject* owner = gameObject();
    auto colorTween = [owner](const engine::Color& from, const engine::Color& to,
                              std::function<void(const engine::Color&)> set) {
        engine::Tween::Value(owner, from, to, kLookChangeSeconds, std::move(set))
            .SetEase(engine::Ease::OutQuad);
    };
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Ref<engine::Camera> camRef(cam);
        colorTween(cam->backgroundColor, l.GradientBotColor, [camRef](const engine::Color& c) {
            if (engine::Camera* cm = camRef.get()) cm->backgroundColor = c;
        });
    }
    colorTween(engine::RenderSettings::fogColor, l.GradientBotColor,
               [](const engine::Color& c) { engine::RenderSettings::fogColor = c; });
    for (auto [key, to] : {std::pair<const char*, engine::Color>{"_WaterColor", l.waterColor},
                           {"_FoamColor", l.foamColor},
                           {"_ShoreFoamColor", l.shoreFoamColor}}) {
        const std::string name = key;
        colorTween(engine::Shader::GetGlobalColor(name), to,
                   [name](const engine::Color& c) { engine::Shader::SetGlobalColor(name, c); });
    }
}
