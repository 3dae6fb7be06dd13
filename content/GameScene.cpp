#include "content/GameScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

namespace content {

namespace {

using namespace engine;

GameObject* Solid(const char* name, std::shared_ptr<Mesh> mesh, const Color& color, const Vector3& pos,
                  const Vector3& euler = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPositionAndRotation(pos, Quaternion::Euler(euler));
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Lit", color));
    return go;
}

void BuildGameScene() {
    // The world, the boats and the screens join here as they are built; until then a calm stretch
    // of water with a few markers shows that the renderer, light and fog work.
    Engine::BuildScope scope;
    const Color skyLow = Color::FromHex(0xbfe6f5), skyHigh = Color::FromHex(0x5ab4e8);
    Shader::SetGlobalColor("_WaterColor", Color::FromHex(0x1f9bd1));
    Shader::SetGlobalColor("_FoamColor", Color::FromHex(0xe8f8ff));
    Shader::SetGlobalColor("_ShoreFoamColor", Color::white());
    Shader::SetGlobalFloat("_WorldCurvature", 0.0003f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = skyLow;
    RenderSettings::fogStartDistance = 40.0f;
    RenderSettings::fogEndDistance = 260.0f;

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform().SetPositionAndRotation({0, 7, -14}, Quaternion::Euler(18, 0, 0));
    Camera* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = skyLow;
    cam->fieldOfView = 60.0f;
    cam->farClipPlane = 600.0f;
    (void)skyHigh;

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().setRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->intensity = 0.9f;

    GameObject* water = GameObject::Create("Water");
    water->transform().setPosition({0, 0, 150});
    water->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::PlaneGrid(80, 360, 40, 180);
    auto waterMat = Material::Create("Wakeflip/Water");
    waterMat->SetFloat("_Height", 0.35f);
    water->AddComponent<MeshRenderer>()->setSharedMaterial(waterMat);

    const Color buoy = Color::FromHex(0xff6f3c), ramp = Color::FromHex(0xffd23f),
                rock = Color::FromHex(0x8d6e63);
    for (int i = 0; i < 8; ++i) {
        float z = 10.0f + 22.0f * static_cast<float>(i);
        float x = (i % 2 ? 1.0f : -1.0f) * 9.0f;
        Solid("Buoy", MeshBuilder::Cylinder(0.8f, 2.0f, 10), buoy, {x, 0.6f, z});
        Solid("Buoy Top", MeshBuilder::Cone(0.8f, 1.0f, 10), Color::white(), {x, 2.1f, z});
    }
    Solid("Ramp", MeshBuilder::Extrude({{0, 0}, {6, 0}, {6, 2.2f}}, 5, ramp), ramp, {-2.5f, 0, 20},
          {0, -90, 0});
    Solid("Rock", MeshBuilder::Sphere(3.0f, 8, 5), rock, {-14, 0, 45});
    Solid("Crate", MeshBuilder::Box({2, 2, 2}), Color::FromHex(0xa1887f), {4, 0.8f, 8}, {0, 30, 0});

    GameObject* boat =
        Solid("Boat", MeshBuilder::Capsule(0.9f, 4.0f, 10, 2), Color::white(), {0, 0.6f, 2}, {90, 0, 0});
    boat->AddComponent<BlobShadow>()->size = {2.2f, 4.6f};
    GameObject* sprayGo = GameObject::Create("Spray", boat);
    sprayGo->transform().setLocalPosition({0, -2.2f, 0});
    // Back and up out of the stern: the capsule lies along z, so its local -y points backwards.
    sprayGo->transform().setLocalRotation(Quaternion::LookRotation({0, -1, -1}));
    auto* spray = sprayGo->AddComponent<ParticleSystem>();
    spray->startColor = Color(1, 1, 1, 0.8f);
    spray->startSize = {0.4f, 0.9f};
    spray->startSpeed = {2.0f, 4.0f};
    spray->startLifetime = {0.6f, 1.2f};
    spray->gravityModifier = 0.4f;
    spray->rateOverTime = 40.0f;
    spray->shapeAngle = 35.0f;
    spray->endColor = Color(1, 1, 1, 0);
    spray->simulationSpace = ParticleSystem::SimulationSpace::World;
}

}  // namespace

void RegisterScenes() {
    engine::SceneManager::Register(kGameScene, BuildGameScene);
}

}  // namespace content
