#include "content/TestCourse.h"

#include <algorithm>

#include "camera/GameCamera.h"
#include "core/GameLogic.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "track/JumpRamp.h"

namespace content {

using namespace engine;

namespace {

// A static box with its look: `size` in world units, centred on `pos`.
GameObject* Slab(const char* name, GameObject* parent, int layer, const Vector3& pos, const Vector3& size,
                 const Color& color, const Vector3& euler = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->layer = layer;
    go->transform().SetPositionAndRotation(pos, Quaternion::Euler(euler));
    go->AddComponent<BoxCollider>()->setSize(size);
    go->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box(size, color);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Lit", color));
    return go;
}

// A flat water surface of width x length on the object's local y = 0, centred on its origin. Its
// collider is one triangle that covers the whole rectangle: ray casts against triangles are exact
// (a long box's are not), and a single triangle has no inner edges for a sliding hull to catch on.
GameObject* WaterSurface(const char* name, GameObject* parent, const Vector3& pos, float width, float length,
                         const Color& color, float tiltX = 0.0f) {
    GameObject* go = GameObject::Create(name, parent);
    go->layer = kWaterLayer;
    go->transform().SetPositionAndRotation(pos, Quaternion::Euler(tiltX, 0, 0));
    const float hw = width * 0.5f, hl = length * 0.5f;
    // The rectangle's corners (+-hw, -hl) and (+-hw, hl) lie inside this triangle.
    std::vector<Vector3> vertices{
        {-2.0f * hw - 1.0f, 0, -hl}, {0, 0, 3.0f * hl + 2.0f}, {2.0f * hw + 1.0f, 0, -hl}};
    std::vector<int> indices{0, 1, 2};
    const int nx = std::max(1, static_cast<int>(width / 10.0f));
    const int nz = std::max(1, static_cast<int>(length / 10.0f));
    go->AddComponent<MeshCollider>()->setSharedMesh(
        TriangleMesh::Create(std::move(vertices), std::move(indices)));
    go->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::PlaneGrid(width, length, nx, nz);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Water", color));
    go->AddComponent<TrackPieceBase>()->isWater = true;
    return go;
}

}  // namespace

TestCourse TestCourse::Build(GameLogic* logic) {
    if (logic) ApplyLayers(*logic);
    TestCourse c;
    c.root = GameObject::Create("TestCourse");
    c.look = c.root->AddComponent<TrackLook>();
    c.look->particleGradient = ParticleGradient(Color::FromHex(0xe8f8ff), Color::FromHex(0xcdeffc));

    const float length = kEndZ - kStartZ;
    const float midZ = (kStartZ + kEndZ) * 0.5f;
    const Color waterColor = Color::FromHex(0x1f9bd1);

    c.water = WaterSurface("Water", c.root, {0, 0, midZ}, kHalfWidth * 2.0f + 4.0f, length, waterColor);
    c.look->waterPieces.emplace_back(c.water->GetComponent<MeshCollider>());

    // Side walls, their inner faces at x = +-kHalfWidth.
    const Color wallColor = Color::FromHex(0xf2efe6);
    c.leftWall = Slab("LeftWall", c.root, kTrackLayer, {-kHalfWidth - 0.5f, 0.5f, midZ}, {1.0f, 3.0f, length},
                      wallColor);
    c.rightWall = Slab("RightWall", c.root, kTrackLayer, {kHalfWidth + 0.5f, 0.5f, midZ},
                       {1.0f, 3.0f, length}, wallColor);
    c.leftWall->tag = c.rightWall->tag = "trackSide";

    // The ramp: a unit box scaled to 6 wide, 0.5 thick, 8 long, tilted 15 degrees bow-up, its lower
    // end just under the surface so a boat runs onto it.
    {
        const float tilt = -15.0f;
        const Quaternion r = Quaternion::Euler(tilt, 0, 0);
        const Vector3 lowEndTop = r * Vector3(0, 0.25f, -4.0f);
        const Vector3 centre = Vector3(0, -0.15f, kRampZ) - lowEndTop;
        c.ramp = GameObject::Create("Ramp", c.root);
        c.ramp->layer = kTrackLayer;
        c.ramp->transform().SetPositionAndRotation(centre, r);
        c.ramp->transform().setLocalScale({6.0f, 0.5f, 8.0f});
        c.ramp->AddComponent<BoxCollider>();
        const Color rampColor = Color::FromHex(0xffb02e);
        c.ramp->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box(Vector3::one(), rampColor);
        c.ramp->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Lit", rampColor));
        c.ramp->AddComponent<JumpRamp>();
    }

    // The wave: a water slope rising 10 degrees to about 1.7 above the surface, then open water.
    {
        const float tilt = -10.0f;
        const Quaternion r = Quaternion::Euler(tilt, 0, 0);
        const Vector3 lowEnd = r * Vector3(0, 0, -5.0f);
        const Vector3 centre = Vector3(0, -0.05f, kWaveZ) - lowEnd;
        c.wave = WaterSurface("Wave", c.root, centre, kHalfWidth * 2.0f, 10.0f, waterColor, tilt);
        c.look->waterPieces.emplace_back(c.wave->GetComponent<MeshCollider>());
    }

    // The obstacle: a floating crate whose parent says which way it shoves.
    {
        c.obstacle = GameObject::Create("Obstacle", c.root);
        c.obstacle->transform().setPosition({kObstacleX, 0, kObstacleZ});
        c.obstacle->AddComponent<ObstacleBase>();
        GameObject* crate = Slab("Crate", c.obstacle, kTrackLayer, {kObstacleX, 0.6f, kObstacleZ},
                                 {2.0f, 2.0f, 2.0f}, Color::FromHex(0xb5651d));
        crate->tag = "Obstacle";
    }
    return c;
}

void TestCourse::RegisterScene(std::function<void(TestCourse& course, GameLogic& logic)> addRacers) {
    SceneManager::Register(kSceneName, [addRacers] {
        Engine::BuildScope scope;
        const Color sky = Color::FromHex(0xbfe6f5);
        Shader::SetGlobalColor("_WaterColor", Color::FromHex(0x1f9bd1));
        Shader::SetGlobalColor("_FoamColor", Color::FromHex(0xe8f8ff));
        RenderSettings::fog = true;
        RenderSettings::fogColor = sky;
        RenderSettings::fogStartDistance = 40.0f;
        RenderSettings::fogEndDistance = 260.0f;

        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform().SetPositionAndRotation({0, 6, -13}, Quaternion::Euler(16, 0, 0));
        Camera* cam = camGo->AddComponent<Camera>();
        cam->backgroundColor = sky;
        cam->farClipPlane = 600.0f;
        camGo->AddComponent<GameCamera>();

        GameObject* sun = GameObject::Create("Directional Light");
        sun->transform().setRotation(Quaternion::Euler(50, -30, 0));
        sun->AddComponent<Light>()->intensity = 0.9f;

        auto* logic = GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        TestCourse course = Build(logic);
        if (addRacers)
            addRacers(course, *logic);
        else
            Log::Warning("TestCourse: no racers to place; the course stays empty");
    });
}

}  // namespace content
