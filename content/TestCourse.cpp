#include "content/TestCourse.h"

#include <algorithm>

#include "audio/Audio.h"
#include "audio/GameSound.h"
#include "audio/Sound.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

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
    go->layer = TestCourse::kWaterLayer;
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

// Keeps the camera behind and above the boat it follows, easing so jumps do not jerk the view.
class CourseCamera : public Component {
  public:
    Ref<Pawn> target;
    Vector3 offset{0, 6, -13};
    void LateUpdate() override {
        Pawn* boat = target.get();
        if (!boat) {
            for (const Ref<PawnBase>& p :
                 The::gameLogic ? The::gameLogic->pawns : std::vector<Ref<PawnBase>>{})
                if (auto* pawn = dynamic_cast<Pawn*>(p.get())) {
                    target = pawn;
                    boat = pawn;
                    break;
                }
            if (!boat) return;
        }
        const Vector3 goal = boat->transform().position() + offset;
        const float k = Mathf::Clamp01(8.0f * Time::deltaTime());
        Transform& t = transform();
        t.setPosition(Vector3::Lerp(t.position(), goal, k));
        t.setRotation(Quaternion::Euler(16, 0, 0));
    }
};

}  // namespace

void CourseRamp::Start() {
    // Launch strength follows the ramp's size: half its world height.
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    Vector3 half{s.x * 0.5f, s.y * 0.5f, s.z * 0.5f};
    if (auto* box = GetComponent<BoxCollider>()) half = Vector3::Scale(box->size(), s) * 0.5f;
    const Quaternion r = t.rotation();
    // Height of the rotated box: the extent of its corners on world y.
    float top = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                             (i & 4) ? half.z : -half.z};
        top = std::max(top, (r * corner).y);
    }
    pushMultiplier = top;  // (2 * top) * 0.5
}

void CourseRamp::Use(Pawn& boat) {
    for (const Ref<Pawn>& p : pawnsUsed_)
        if (p.get() == &boat) return;
    pawnsUsed_.emplace_back(&boat);
    if (!boat.rb) return;

    const Vector3 v = boat.rb->velocity();
    const float speed = v.magnitude();
    const Transform& dirT = direction ? *direction : transform();
    Vector3 f = dirT.forward();
    const Vector3 scale = transform().localScale();
    f.y *= scale.z;
    f.z *= scale.x;
    f = f.normalized();
    const Vector3 launch = f * (speed * pushMultiplier);
    boat.rampJump = true;
    if (Sound* table = The::sound.get())
        if (GameSound* s =
                Audio::PlayClipAt(table->jumpRamp, boat.transform().position(), 1.0f, 1.0f, true).get())
            if (s->source) s->source->minDistance = 5.0f;
    boat.rb->setVelocity(boat.IsPlayer() ? Vector3(v.x, launch.y, v.z) : Vector3(0.0f, launch.y, v.z));
}

void TestCourse::ApplyLayers(GameLogic& logic) {
    LayerMask::SetLayerName(kWaterLayer, "Water");
    LayerMask::SetLayerName(kTrackLayer, "Track");
    LayerMask::SetLayerName(kBoatLayer, "Boat");
    logic.waterLayer = LayerMask::LayerBit(kWaterLayer);
    logic.solidLayers = LayerMask::LayerBit(kWaterLayer) | LayerMask::LayerBit(kTrackLayer);
}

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
        c.ramp->AddComponent<CourseRamp>();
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
        camGo->AddComponent<CourseCamera>();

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

GameObject* TestCourse::MakeBoatBody(const Vector3& position, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->layer = kBoatLayer;
    go->transform().setPosition(position);

    auto* hull = go->AddComponent<CapsuleCollider>();
    hull->setDirection(CapsuleCollider::Direction::Z);
    hull->setRadius(kHullRadius);
    hull->setHeight(kHullLength);
    auto* body = go->AddComponent<Rigidbody>();
    body->setMass(kBoatMass);
    body->setDrag(0.0f);
    body->setAngularDrag(2.0f);
    // Boats pitch (flips) but neither yaw nor roll as bodies: heading and bank are the graphics'.
    body->setConstraints(RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ);

    const float probeZ = kHullLength * 0.5f - kHullRadius;
    auto marker = [&](const char* n, GameObject* parent, const Vector3& local) {
        GameObject* m = GameObject::Create(n, parent);
        m->layer = kBoatLayer;
        m->transform().setLocalPosition(local);
        return m;
    };
    // The water probes reach 0.45 down from here: the hull counts as on the water while its keel is
    // within 0.2 of the surface.
    const float probeY = -kHullRadius + 0.25f;
    marker("front", go, {0, probeY, probeZ});
    marker("back", go, {0, probeY, -probeZ});
    GameObject* contents = marker("contents", go, {});
    marker("graphicsHolder", contents, {});
    GameObject* pivot = marker("pivot", contents, {});
    (void)pivot;
    marker("infoPoint", go, {0, 1.6f, 0});

    GameObject* wave = marker("backWave", contents, {0, 0, -probeZ});
    auto* waveFx = wave->AddComponent<ParticleSystem>();
    waveFx->playOnAwake = false;
    waveFx->startLifetime = MinMax(0.4f, 0.7f);
    waveFx->startSpeed = MinMax(1.0f, 2.5f);
    waveFx->startSize = MinMax(0.3f, 0.6f);
    waveFx->simulationSpace = ParticleSystem::SimulationSpace::World;
    waveFx->transform().setLocalRotation(Quaternion::Euler(-160.0f, 0, 0));

    GameObject* bubbles = marker("sinkingBubbles", contents, {});
    auto* bubbleFx = bubbles->AddComponent<ParticleSystem>();
    bubbleFx->playOnAwake = false;
    bubbleFx->startSpeed = MinMax(0.5f, 1.5f);
    bubbleFx->startSize = MinMax(0.1f, 0.3f);
    bubbleFx->rateOverTime = 20.0f;
    return go;
}

void TestCourse::WireBoat(Pawn& boat) {
    Transform& t = boat.transform();
    boat.front = t.Find("front");
    boat.back = t.Find("back");
    boat.contents = t.Find("contents");
    boat.graphicsHolder = t.Find("contents/graphicsHolder");
    boat.pivot = t.Find("contents/pivot");
    boat.infoPoint = t.Find("infoPoint");
    if (Transform* w = t.Find("contents/backWave"))
        boat.backWaveParticles = w->gameObject()->GetComponent<ParticleSystem>();
    if (Transform* b = t.Find("contents/sinkingBubbles"))
        boat.sinkingParticles = b->gameObject()->GetComponent<ParticleSystem>();
    boat.baseFastSpeed = 40.0f;
}

}  // namespace content
