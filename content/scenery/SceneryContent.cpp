/*
 * Builds the scenery round the track in code: sky, game camera, clouds and start dock. The Dress
 * functions add parts to objects a scene already has, while the Build functions create the object
 * and then mostly hand it to the same Dress code. Sky and game camera work as a pair: the sky
 * camera draws first and alone sees the sky layer, and the game camera then clears only depth, so
 * both sides must agree on kSkyLayer. Clouds, the dock and the celebrations are templates kept in
 * statics and shared by later callers.
 */
#include "content/scenery/SceneryContent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "camera/GameCamera.h"
#include "camera/GameEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "track/Background.h"
#include "track/Cloud.h"
#include "track/CurvedWorld.h"
#include "track/JiggleObject.h"
#include "track/WaterDock.h"

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

namespace scenery {
namespace {

// Position and rotation are local to the parent. Each call creates its own material, so
// recolouring one object leaves the others alone.
GameObject* MeshObject(const char* name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                       const Color& color, const Vector3& pos, const Vector3& euler = Vector3::zero()) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition(pos);
    go->transform().setLocalRotation(Quaternion::Euler(euler));
    go->AddComponent<engine::MeshFilter>()->setSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(
        engine::Material::Create("Wakeflip/Lit", color));
    return go;
}

// White at the top fading out below, so the tint shows above and the clear colour near the horizon.
std::shared_ptr<engine::Texture> SkyGradientTexture() {
    constexpr int kHeight = 64;
    auto tex = std::make_shared<engine::Texture>(1, kHeight, Color::white());
    for (int y = 0; y < kHeight; ++y) {
        // Dividing by kHeight - 1 makes the last row reach exactly 1.
        float v = static_cast<float>(y) / (kHeight - 1);
        // Rows below 0.38 come out fully clear and rows above 0.92 fully white. Between them the
        // next line smooths the ramp so neither end shows an edge: v 0.65 gives a = 0.5 and alpha
        // 0.5, while a = 0.25 gives only about 0.16.
        float a = std::clamp((v - 0.38f) / (0.92f - 0.38f), 0.0f, 1.0f);
        tex->SetPixel(0, y, Color(1, 1, 1, a * a * (3.0f - 2.0f * a)));
    }
    tex->Apply();
    return tex;
}

// Makes one looping stream of streaks under an overlay object. Rate, colour and speed are what
// tell the boost levels apart; the shape is common to all.
engine::ParticleSystem* SpeedLines(GameObject* parent, const char* name, int rate, const Color& color,
                                   float speed) {
    GameObject* go = GameObject::Create(name, parent);
    // In front of the camera, streaming back past it.
    go->transform().setLocalPosition({0.0f, 0.0f, 10.0f});
    // Half a turn about Y points the emitter back at the camera it hangs from.
    go->transform().setLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->rateOverTime = static_cast<float>(rate);
    ps->startLifetime = {0.45f, 0.7f};
    ps->startSpeed = {speed, speed * 1.4f};
    ps->startSize = {0.18f, 0.32f};
    ps->startColor = color;
    // Same colour with zero alpha, so a streak fades without changing hue.
    ps->endColor = Color(color.r, color.g, color.b, 0.0f);
    ps->endSize = 0.06f;
    // A ring round the view's middle, opening outwards as it rushes past.
    ps->shapeRadius = 3.0f;
    ps->shapeAngle = 14.0f;
    // Leaves headroom over the busiest stream: 140 a second living at most 0.7 seconds is about 98
    // alive at once.
    ps->maxParticles = 200;
    return ps;
}

// Returns a template, not an object. The builder lambda runs later, so it captures its arguments
// by value. The count is per colour: four colours at 70 give 280 pieces of confetti.
engine::TemplatePtr Celebration(const std::string& name, std::vector<Color> colors, int count,
                                float lifetime) {
    return std::make_shared<engine::ObjectTemplate>(name, [name, colors, count, lifetime] {
        GameObject* root = GameObject::Create(name);
        root->transform().setLocalPosition({0.0f, 0.5f, 7.0f});
        auto* fx = root->AddComponent<GameEffect>();
        fx->lifetime = lifetime;
        // Yaw spreads evenly from -30 to 30 degrees: four colours land at -30, -10, 10 and 30. The
        // max with 1 keeps a single colour from dividing by zero; it then sits at -30.
        for (size_t i = 0; i < colors.size(); ++i) {
            GameObject* part = GameObject::Create("Confetti", root);
            // Fan the colours out so they mix in the air.
            part->transform().setLocalRotation(Quaternion::Euler(
                -70.0f, -30.0f + 60.0f * static_cast<float>(i) / std::max<size_t>(1, colors.size() - 1), 0));
            auto* ps = part->AddComponent<engine::ParticleSystem>();
            ps->loop = false;
            ps->duration = lifetime;
            // No steady emission and no loop, so the burst at time zero is all that a part emits.
            // Its maxParticles equals the burst size, so the whole burst fits.
            ps->rateOverTime = 0.0f;
            ps->bursts = {{0.0f, count}};
            ps->startLifetime = {1.4f, 2.4f};
            ps->startSpeed = {5.0f, 9.0f};
            ps->startSize = {0.12f, 0.24f};
            ps->startColor = colors[i];
            ps->endColor = Color(colors[i].r, colors[i].g, colors[i].b, 0.0f);
            ps->endSize = 0.1f;
            ps->gravityModifier = 0.45f;
            ps->shapeAngle = 35.0f;
            ps->maxParticles = count;
            // The effect component is given each particle system as it is made, so a part added
            // here later must be pushed too.
            fx->particleSystems.push_back(ps);
        }
        root->SetActive(false);  // CreateEffect switches it on under the camera
        return root;
    });
}

// One low-poly cloud: flattened puffs side by side, the middle ones tallest.
std::shared_ptr<engine::Mesh> CloudMesh(int puffs, float length, float height, int variant) {
    auto mesh = std::make_shared<engine::Mesh>("Cloud");
    // One coarse sphere is built once and appended for each puff under a different transform.
    auto puff = MeshBuilder::Sphere(1.0f, 7, 5);
    for (int i = 0; i < puffs; ++i) {
        // A lone puff goes in the middle, which also avoids dividing by zero.
        float u = puffs > 1 ? static_cast<float>(i) / (puffs - 1) : 0.5f;
        float x = (u - 0.5f) * length;
        // Runs from 1 at the middle down to 0.4 at both ends.
        float bulge = 1.0f - std::fabs(u - 0.5f) * 1.2f;
        // Variants differ in a fixed, repeatable way: no random draws while building content.
        float wobble = std::sin(static_cast<float>(i * 7 + variant * 13)) * 0.25f;
        // Before wobble, a cloud 4.2 high has a middle puff of radius 4.2 and end puffs of 4.2 *
        // (0.55 + 0.18), about 3.07. Wobble stays within 0.25 either way, so it shifts a radius by
        // at most a tenth of the height.
        float r = height * (0.55f + 0.45f * bulge + wobble * 0.4f);
        Vector3 centre{x, r * 0.35f + wobble, std::cos(static_cast<float>(i * 5 + variant)) * 0.6f};
        MeshBuilder::Append(
            *mesh, *puff,
            engine::Matrix4x4::TRS(centre, Quaternion::Euler(0, 25.0f * i + variant * 40.0f, 0),
                                   {r * 1.25f, r * 0.8f, r}));
    }
    mesh->Apply();
    return mesh;
}

// Length is the distance between the first and last puff centres, so the finished mesh is wider by
// the end puffs. Height scales the puff radius and is not the exact height of the mesh.
struct CloudShape {
    const char* name;
    int puffs;
    float length, height;
};
constexpr CloudShape kCloudShapes[] = {
    {"CloudPuffy", 4, 9.0f, 3.2f}, {"CloudLong", 6, 18.0f, 2.4f}, {"CloudTall", 3, 6.0f, 4.2f}};

}  // namespace

// Adds a new sky camera under the background on each call, so call it once per Background. The
// main camera may be null; then no colour is copied and the caller must set up the game camera's
// clear flags and mask itself, as BuildGameCamera does.
void DressSky(Background& background, engine::Camera* mainCamera) {
    engine::Engine::BuildScope scope;
    GameObject* camGo = GameObject::Create("SkyCamera", background.gameObject());
    // Far from the world so nothing else could ever stand in its view.
    camGo->transform().SetPositionAndRotation({0.0f, -5000.0f, 0.0f}, Quaternion::identity());
    auto* cam = camGo->AddComponent<engine::Camera>();
    // A low depth makes this camera draw before the game camera.
    cam->depth = -10.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->cullingMask = 1 << kSkyLayer;
    cam->fieldOfView = 60.0f;
    cam->farClipPlane = 200.0f;
    // The main camera is about to stop clearing colour, so its background colour has to move here
    // to stay visible near the horizon.
    if (mainCamera) cam->backgroundColor = mainCamera->backgroundColor;

    GameObject* skyGo = GameObject::Create("SkyGradient", camGo);
    skyGo->layer = kSkyLayer;
    // Sits inside the 200 unit far plane. Taking 60 degrees as the vertical view, the camera sees
    // about 115 units at this distance (2 * 100 * tan 30), less than the sprite's 150.
    skyGo->transform().setLocalPosition({0.0f, 10.0f, 100.0f});
    auto* sky = skyGo->AddComponent<engine::SpriteRenderer>();
    sky->sprite = SkyGradientTexture();
    sky->size = {420.0f, 150.0f};  // covers the view from tall phones to landscape windows

    background.cam = cam;
    background.skyGradient = sky;
    if (mainCamera) {
        mainCamera->clearFlags = engine::CameraClearFlags::Depth;  // the sky camera has drawn behind
        // Clears just the sky bit and keeps whatever other layers the scene had chosen to hide.
        mainCamera->cullingMask &= ~(1 << kSkyLayer);
    }
}

// Replaces the camera's curve, overlays and effects with the authored ones. It creates new overlay
// objects each time, so it too is meant to run once per camera.
void DressCamera(GameCamera& gc) {
    engine::Engine::BuildScope scope;
    GameObject* go = gc.gameObject();
    // Quick to widen, easing into the peak.
    gc.speedUpCurve = engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 2.2f}, {0.45f, 0.92f, 0.6f, 0.6f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // Each level has more streaks, moving faster, than the one before, and the third adds a slower
    // layer of sparks. All three hang from the camera object, so they move with the view.
    GameObject* boost1 = GameObject::Create("BoostEffect1", go);
    SpeedLines(boost1, "Lines", 40, Color(1, 1, 1, 0.8f), 14.0f);
    GameObject* boost2 = GameObject::Create("BoostEffect2", go);
    SpeedLines(boost2, "Lines", 80, Color(0.6f, 0.95f, 1.0f, 0.9f), 17.0f);
    GameObject* boost3 = GameObject::Create("BoostEffect3", go);
    SpeedLines(boost3, "Lines", 140, Color(1.0f, 0.85f, 0.3f, 1.0f), 20.0f);
    SpeedLines(boost3, "Sparks", 40, Color(1.0f, 0.5f, 0.2f, 1.0f), 12.0f);
    gc.boostEffect1 = boost1;
    gc.boostEffect2 = boost2;
    gc.boostEffect3 = boost3;
    // The camera may have woken before it had overlays (dressed outside a build scope).
    if (gc.hasAwoken()) gc.EnableBoostEffect(0);

    // Static, so the effect templates are made on the first call and shared by every camera
    // dressed later.
    static const engine::TemplatePtr finish =
        Celebration("FinishlineEffect",
                    {Color::FromHex(0xff4f6d), Color::FromHex(0xffd23f), Color::FromHex(0x3fc5ff),
                     Color::FromHex(0x6fff8a)},
                    70, 3.0f);
    static const engine::TemplatePtr challenge = Celebration(
        "ChallengeCompleteEffect", {Color::FromHex(0xffd23f), Color::FromHex(0xffffff)}, 60, 2.5f);
    static const engine::TemplatePtr levelUp =
        Celebration("LevelUpEffect",
                    {Color::FromHex(0x9b5cff), Color::FromHex(0x3fc5ff), Color::FromHex(0xffd23f)}, 60, 2.5f);
    gc.finishlineEffect = finish;
    gc.challengeCompleteEffect = challenge;
    gc.levelUpEffect = levelUp;
}

// Either object may be null or lack its component. The two halves are independent, so a missing
// GameCamera still leaves the sky dressed, and a GameCamera without an engine camera just gives
// the sky no colour to copy.
void DressScene(GameObject* mainCamera, GameObject* background) {
    GameCamera* gc = mainCamera ? mainCamera->GetComponent<GameCamera>() : nullptr;
    Background* bg = background ? background->GetComponent<Background>() : nullptr;
    if (gc) {
        DressCamera(*gc);
    } else {
        engine::Log::Warning("Scenery: no GameCamera to dress; the camera keeps no overlays or effects");
    }
    if (bg) {
        DressSky(*bg, mainCamera ? mainCamera->GetComponent<engine::Camera>() : nullptr);
    } else {
        engine::Log::Warning("Scenery: no Background to dress; the sky is the clear colour only");
    }
}

// There is no main camera to adjust here, so the sky camera keeps its default background colour.
GameObject* BuildBackground() {
    engine::Engine::BuildScope scope;
    GameObject* go = GameObject::Create("Background");
    DressSky(*go->AddComponent<Background>(), nullptr);
    return go;
}

GameObject* BuildCurvedWorld() {
    engine::Engine::BuildScope scope;
    GameObject* go = GameObject::Create("CurvedWorld");
    go->AddComponent<CurvedWorld>();
    return go;
}

// Creates the camera with the settings DressSky would otherwise apply to an existing one:
// depth-only clearing and a mask without the sky layer. Without a sky camera drawing first,
// nothing here clears the colour.
GameObject* BuildGameCamera(const Vector3& position) {
    engine::Engine::BuildScope scope;
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform().SetPositionAndRotation(position, Quaternion::Euler(22.0f, -6.0f, -2.0f));
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = 60.0f;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 1200.0f;
    cam->clearFlags = engine::CameraClearFlags::Depth;  // the sky camera has drawn behind
    cam->cullingMask = ~(1 << kSkyLayer);
    DressCamera(*go->AddComponent<GameCamera>());
    return go;
}

// The key compares the four colour floats exactly, so even a slightly different tint builds and
// keeps its own set. Entries are never removed and map nodes do not move, so the returned
// reference stays valid as other tints are added.
const std::vector<engine::TemplatePtr>& Clouds(const Color& tint) {
    static std::map<std::tuple<float, float, float, float>, std::vector<engine::TemplatePtr>> byTint;
    auto key = std::make_tuple(tint.r, tint.g, tint.b, tint.a);
    auto found = byTint.find(key);
    if (found != byTint.end()) return found->second;

    std::vector<engine::TemplatePtr> set;
    for (const CloudShape& shape : kCloudShapes) {
        std::vector<std::shared_ptr<engine::Mesh>> variants;
        // The meshes are built now, once per tint, and the lambda holds shared pointers to them.
        // Clouds from one template therefore share geometry, while each gets its own material.
        for (int v = 0; v < 3; ++v)
            variants.push_back(CloudMesh(shape.puffs, shape.length, shape.height, v));
        std::string name = shape.name;
        set.push_back(std::make_shared<engine::ObjectTemplate>(name, [name, variants, tint] {
            GameObject* root = GameObject::Create(name);
            GameObject* gfx = GameObject::Create("Graphics", root);
            auto* filter = gfx->AddComponent<engine::MeshFilter>();
            // Starts on the first variant so the filter has a mesh from the beginning; the Cloud
            // component gets the full list.
            filter->setSharedMesh(variants.front());
            auto mat = engine::Material::Create("Wakeflip/Lit", tint);
            gfx->AddComponent<engine::MeshRenderer>()->setSharedMaterial(mat);
            auto* cloud = root->AddComponent<Cloud>();
            cloud->filter = filter;
            cloud->randomMeshes = variants;
            return root;
        }));
    }
    return byTint.emplace(key, std::move(set)).first->second;
}

// Built on first use and shared after that. Positions are local to the dock's root, with the deck
// reaching from x -3.4 to -0.4 and z -5 to 2.
const engine::TemplatePtr& Dock() {
    static const engine::TemplatePtr dock = std::make_shared<engine::ObjectTemplate>("WaterDock", [] {
        const Color wood = Color::FromHex(0x9c6b3f), darkWood = Color::FromHex(0x6e4526);
        GameObject* root = GameObject::Create("WaterDock");
        // The boat starts just right of the deck's edge, which runs along the track.
        MeshObject("Deck", root, MeshBuilder::Box({3.0f, 0.22f, 7.0f}), wood, {-1.9f, 0.45f, -1.5f});
        // Seven strips one unit apart, from z -4.5 to 1.5. They overhang the deck by 0.025 on each
        // side and sink 0.01 into its top at 0.56, so no gap or flickering shared face shows.
        for (int i = 0; i < 7; ++i)
            MeshObject("Plank", root, MeshBuilder::Box({3.05f, 0.06f, 0.12f}), darkWood,
                       {-1.9f, 0.58f, -4.5f + i * 1.0f});
        // Two rows of three posts, each near a long edge of the deck.
        const float postX[] = {-3.3f, -0.5f};
        for (float x : postX)
            for (float z : {-4.8f, -1.5f, 1.8f})
                MeshObject("Post", root, MeshBuilder::Cylinder(0.16f, 2.6f, 8), darkWood, {x, -0.2f, z});
        MeshObject("Bollard", root, MeshBuilder::Cylinder(0.14f, 0.35f, 8), Color::FromHex(0x3a3f47),
                   {-0.8f, 0.72f, 1.2f});
        GameObject* mast = MeshObject("FlagPole", root, MeshBuilder::Cylinder(0.06f, 3.2f, 6), Color::white(),
                                      {-3.1f, 2.1f, 1.6f});
        // The flag is a child of the pole, so its position is relative to the pole's centre: 1.25
        // up is 3.35 above the dock's root. With a half length of 0.45, the z offset of 0.47 puts
        // its near edge inside the pole's 0.06 radius.
        GameObject* flag = MeshObject("Flag", mast, MeshBuilder::Box({0.05f, 0.55f, 0.9f}),
                                      Color::FromHex(0xff4f6d), {0.0f, 1.25f, 0.47f});
        flag->AddComponent<JiggleObject>()->stiffness = 6.0f;
        root->AddComponent<WaterDock>();
        return root;
    });
    return dock;
}

}  // namespace scenery
