/*
 * Applies a LevelLook to the background camera, the sky sprite, the fog and three global shader
 * colours, either at once or through tweens. SetLook and TweenToLook both begin by cancelling the
 * tweens listed in running_, so that an older change cannot write over a newer one. CurrentLook
 * reads the colours back from where they are used and supplies the starting values of a tween.
 */
#include "track/Background.h"

#include "core/The.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"

namespace {
const std::string kWater = "_WaterColor";
const std::string kFoam = "_FoamColor";
const std::string kShoreFoam = "_ShoreFoamColor";
}  // namespace

void Background::Awake() {
    // Set before the checks, so a Background lacking its camera or sprite is still published; the
    // methods below test both before use.
    The::background = this;
    if (!cam)
        engine::Log::Warning("Background ", name(), ": no background camera; the lower sky is the fog only");
    if (!skyGradient) engine::Log::Warning("Background ", name(), ": no sky gradient sprite");
}

LevelLook Background::CurrentLook() const {
    LevelLook look;
    // The fog can stand in for a missing camera because both setters drive it to skyBottom.
    look.skyBottom = cam ? cam->backgroundColor : engine::RenderSettings::fogColor;
    look.skyTop = skyGradient ? skyGradient->color : engine::Color::white();
    look.water = engine::Shader::GetGlobalColor(kWater);
    look.foam = engine::Shader::GetGlobalColor(kFoam);
    look.shoreFoam = engine::Shader::GetGlobalColor(kShoreFoam);
    return look;
}

void Background::SetLook(const LevelLook& look) {
    // A tween left running would overwrite the colours set below on its next step.
    for (engine::TweenId id : running_)
        engine::Tween::Cancel(id);
    running_.clear();
    if (cam) cam->backgroundColor = look.skyBottom;
    if (skyGradient) skyGradient->color = look.skyTop;
    engine::RenderSettings::fogColor = look.skyBottom;
    engine::Shader::SetGlobalColor(kWater, look.water);
    engine::Shader::SetGlobalColor(kFoam, look.foam);
    engine::Shader::SetGlobalColor(kShoreFoam, look.shoreFoam);
}

void Background::TweenToLook(const LevelLook& look, float seconds) {
    for (engine::TweenId id : running_)
        engine::Tween::Cancel(id);
    running_.clear();
    // Taken at the moment of the call, so a change that interrupts another starts from the colours
    // reached so far and not from the earlier target.
    const LevelLook from = CurrentLook();
    // Captures by reference, which is fine only because `add` is not used after this function
    // returns. The setters passed to it are kept by the tweens, so they must capture by value or
    // not at all.
    auto add = [&](const engine::Color& a, const engine::Color& b,
                   std::function<void(const engine::Color&)> set) {
        running_.push_back(
            engine::Tween::Value(gameObject(), a, b, seconds, std::move(set)).SetEase(engine::Ease::OutQuad));
    };
    // Handles, not pointers: the scene may be reloaded while a change is still running.
    engine::Ref<engine::Camera> camera = cam;
    engine::Ref<engine::SpriteRenderer> sky = skyGradient;
    if (camera)
        add(from.skyBottom, look.skyBottom, [camera](const engine::Color& c) {
            if (camera) camera->backgroundColor = c;
        });
    if (sky)
        add(from.skyTop, look.skyTop, [sky](const engine::Color& c) {
            if (sky) sky->color = c;
        });
    // Starts from the fog's own colour, since the camera's may differ from it, though both end at
    // skyBottom. This and the shader colours run even without a camera or sky sprite.
    add(engine::RenderSettings::fogColor, look.skyBottom,
        [](const engine::Color& c) { engine::RenderSettings::fogColor = c; });
    add(from.water, look.water, [](const engine::Color& c) { engine::Shader::SetGlobalColor(kWater, c); });
    add(from.foam, look.foam, [](const engine::Color& c) { engine::Shader::SetGlobalColor(kFoam, c); });
    add(from.shoreFoam, look.shoreFoam,
        [](const engine::Color& c) { engine::Shader::SetGlobalColor(kShoreFoam, c); });
}
