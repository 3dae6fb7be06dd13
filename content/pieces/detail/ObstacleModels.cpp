/*
 * Builds the obstacles in two halves that meet in ObstacleLook. MakeObstacleLook assembles six
 * meshes from simple solids in a palette's colours, and ApplyTo hands such a set to a level. The
 * template functions at the end make the actual objects: Body sets up drawing, tag, layer and the
 * optional bobbing, using the default palette's look, and each function then adds a collider. The
 * collider sizes are typed in by hand to fit the meshes, so a change to a shape usually needs a
 * matching change there.
 */
#include <vector>

#include "content/pieces/TrackPieces.h"
#include "content/pieces/detail/PieceKit.h"
#include "content/pieces/detail/PieceModels.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {

// Merges one part into the growing mesh, moved and turned but never scaled, so the sizes given to
// MeshBuilder are the final ones.
void Add(Mesh& dst, const std::shared_ptr<Mesh>& part, const Vector3& at, const Vector3& euler = {}) {
    MeshBuilder::Append(dst, *part, Matrix4x4::TRS(at, Quaternion::Euler(euler), Vector3::one()));
}

// Comes after the last Add for a mesh, since it applies everything appended so far.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->Apply();
    return m;
}

}  // namespace

void ObstacleLook::ApplyTo(levelData& level) const {
    level.barrel = barrel;
    level.bigBouy = bigBouy;
    level.pole = pole;
    level.net = net;
    level.smallTriangleBouy = smallTriangleBouy;
    level.smallRoundBouy = smallRoundBouy;
    level.obstacleMaterial = obstacleMaterial;
}

// Every call creates new meshes and a new material. Nothing is cached here, so callers keep the
// result: levels through ApplyTo, the templates through DefaultLook.
ObstacleLook MakeObstacleLook(const ObstaclePalette& p) {
    ObstacleLook look;
    const Color dark = Color::FromHex(0x2f3640);

    // Tall channel buoy: a float with a cage and a light on top.
    {
        auto m = std::make_shared<Mesh>("BigBuoy");
        Add(*m, MeshBuilder::Lathe({{1.1f, -0.5f}, {1.25f, 0.2f}, {1.0f, 0.6f}}, 10, p.main), {});
        Add(*m, MeshBuilder::Cylinder(1.05f, 0.25f, 10, p.accent), {0, 0.3f, 0});
        // Parts are placed by their centres: a cone 2 high at 1.6 runs from 0.6, the top of the
        // float, to 2.6. The light at 2.75 with radius 0.22 reaches down to 2.53 and so covers the
        // tip.
        Add(*m, MeshBuilder::Cone(0.7f, 2.0f, 8, p.main), {0, 1.6f, 0});
        Add(*m, MeshBuilder::Cylinder(0.45f, 0.3f, 8, p.accent), {0, 1.7f, 0});
        Add(*m, MeshBuilder::Sphere(0.22f, 8, 5, Color::FromHex(0xfff27a)), {0, 2.75f, 0});
        look.bigBouy = Finish(m);
    }
    // Barrel floating upright, wood with dark hoops.
    {
        auto m = std::make_shared<Mesh>("Barrel");
        Add(*m, MeshBuilder::Lathe({{0.75f, -0.6f}, {0.9f, 0.2f}, {0.75f, 1.0f}}, 10, p.wood), {});
        // At both hoop heights the bulging side has a radius of about 0.816, so hoops of 0.86
        // stand out by roughly 0.04. A smaller radius would soon sink them into the wood.
        Add(*m, MeshBuilder::Cylinder(0.86f, 0.1f, 10, dark), {0, -0.25f, 0});
        Add(*m, MeshBuilder::Cylinder(0.86f, 0.1f, 10, dark), {0, 0.65f, 0});
        look.barrel = Finish(m);
    }
    // Candy pole: a striped stick on a round float.
    {
        auto m = std::make_shared<Mesh>("CandyPole");
        Add(*m, MeshBuilder::Sphere(0.7f, 10, 6, p.accent), {0, 0, 0});
        // Six segments of 0.5 centred at 0.6 to 3.1 form a stick from 0.35 to 3.35. The lower end
        // is hidden in the float and the upper one in the ball, whose underside is at 3.28. The
        // last segment takes the accent colour, so the ball in the main colour stands out.
        for (int i = 0; i < 6; ++i)
            Add(*m, MeshBuilder::Cylinder(0.3f, 0.5f, 8, i % 2 ? p.accent : p.main),
                {0, 0.6f + 0.5f * static_cast<float>(i), 0});
        Add(*m, MeshBuilder::Sphere(0.42f, 8, 6, p.main), {0, 3.7f, 0});
        look.pole = Finish(m);
    }
    // Net trap: two floats with a net between them, 5 units wide.
    {
        auto m = std::make_shared<Mesh>("NetTrap");
        // Floats of radius 0.45 at -2.5 and 2.5 make the trap 5.9 wide overall, which is the width
        // of the box collider in NetTrap.
        for (const float x : {-2.5f, 2.5f}) {
            Add(*m, MeshBuilder::Cylinder(0.45f, 1.0f, 8, p.wood), {x, 0.2f, 0});
            Add(*m, MeshBuilder::Cylinder(0.08f, 2.2f, 6, dark), {x, 1.4f, 0});
        }
        for (int i = 0; i < 4; ++i)
            Add(*m, MeshBuilder::Box({5.0f, 0.06f, 0.06f}, Color::FromHex(0xf0ead6)),
                {0, 0.7f + 0.5f * static_cast<float>(i), 0});
        // The nine uprights run from -2 to 2 in steps of 0.5, because the posts already stand at
        // either end. They span y = 0.6 to 2.3, a little past the lowest and highest strands at
        // 0.7 and 2.2.
        for (int i = 0; i < 9; ++i)
            Add(*m, MeshBuilder::Box({0.06f, 1.7f, 0.06f}, Color::FromHex(0xf0ead6)),
                {-2.0f + 0.5f * static_cast<float>(i), 1.45f, 0});
        look.net = Finish(m);
    }
    // Small cone buoy.
    {
        auto m = std::make_shared<Mesh>("SmallCone");
        Add(*m, MeshBuilder::Cylinder(0.6f, 0.5f, 8, p.accent), {0, 0, 0});
        Add(*m, MeshBuilder::Cone(0.55f, 1.3f, 6, p.main), {0, 0.9f, 0});
        look.smallTriangleBouy = Finish(m);
    }
    // Small round buoy with a band.
    {
        auto m = std::make_shared<Mesh>("SmallRound");
        Add(*m, MeshBuilder::Sphere(0.75f, 10, 7, p.main), {0, 0.3f, 0});
        // Shares its centre with the ball and is 0.03 wider, just enough to show as a band.
        Add(*m, MeshBuilder::Cylinder(0.78f, 0.22f, 10, p.accent), {0, 0.3f, 0});
        look.smallRoundBouy = Finish(m);
    }
    // White, because the palette's colours are already in the meshes.
    look.obstacleMaterial = Material::Create("Wakeflip/Lit", Color::white());
    return look;
}

namespace pieces_detail {

namespace {

// The look every template starts from, built on first use with the palette's default colours and
// then shared by all obstacle objects.
const ObstacleLook& DefaultLook() {
    static const ObstacleLook look = MakeObstacleLook({});
    return look;
}

// Floating things rise and sway a little; each obstacle starts the loop at its own point.
const std::shared_ptr<const AnimatorController>& BobController() {
    static const std::shared_ptr<const AnimatorController> c = [] {
        auto ctrl = std::make_shared<AnimatorController>("Obstacle");
        // One loop lasts 2.4 seconds. Both curves end on the value they start with, and with flat
        // slopes, so the repeat shows no jump. The tilt has no key at 1.2: the slopes of 8 and -8
        // carry it over to the positive side and back.
        auto bob = std::make_shared<AnimationClip>("Bob", 2.4f, true);
        bob->AddCurve("", Prop::PositionY,
                      AnimationCurve({{0.0f, -0.12f, 0, 0}, {1.2f, 0.12f, 0, 0}, {2.4f, -0.12f, 0, 0}}));
        bob->AddCurve(
            "", Prop::RotationZ,
            AnimationCurve(
                {{0.0f, -4.0f, 0, 0}, {0.6f, 0.0f, 8, 8}, {1.8f, 0.0f, -8, -8}, {2.4f, -4.0f, 0, 0}}));
        ctrl->AddState("Bob", bob);
        return ctrl;
    }();
    return c;
}

GameObject* Body(const char* name, const std::shared_ptr<Mesh>& mesh, bool bob) {
    GameObject* go = GameObject::Create(name);
    go->tag = "Obstacle";
    go->layer = kTrackLayer;
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<MeshRenderer>()->setSharedMaterial(DefaultLook().obstacleMaterial);
    if (bob) go->AddComponent<Animator>(BobController());
    return go;
}

// The capsule stands upright and centreY lifts it from the object's origin at the waterline. For
// BigBuoy, a height of 4 around 1 covers y = -1 to 3, and the mesh ends at 2.97.
CapsuleCollider* Capsule(GameObject* go, float radius, float height, float centreY) {
    auto* c = go->AddComponent<CapsuleCollider>();
    c->setDirection(CapsuleCollider::Direction::Y);
    c->setRadius(radius);
    c->setHeight(height);
    c->setCenter({0, centreY, 0});
    return c;
}

// The builder is stored and makes a new object each time the template is used; the static in each
// function below keeps the template itself unique.
TemplatePtr Make(const char* name, std::function<GameObject*()> build) {
    return std::make_shared<ObjectTemplate>(name, std::move(build));
}

}  // namespace

TemplatePtr BigBuoy() {
    static const TemplatePtr t = Make("Big Buoy 1", [] {
        GameObject* go = Body("Big Buoy 1", DefaultLook().bigBouy, true);
        Capsule(go, 1.2f, 4.0f, 1.0f);
        return go;
    });
    return t;
}

TemplatePtr Barrel() {
    static const TemplatePtr t = Make("Big Bouy 2", [] {
        // The one obstacle without the bobbing loop: its Rigidbody moves it, and an Animator
        // setting height and tilt would work against that.
        GameObject* go = Body("Big Bouy 2", DefaultLook().barrel, false);
        Capsule(go, 0.9f, 2.2f, 0.2f);
        // Loose: a boat that hits it sends it drifting down the track, and the piece waits for it.
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(30.0f);
        // Without this the barrel would fall instead of staying at the water's height. The two
        // drags below let its drift and spin die away after a hit.
        rb->setUseGravity(false);
        rb->setDrag(0.8f);
        rb->setAngularDrag(1.5f);
        return go;
    });
    return t;
}

TemplatePtr CandyPole() {
    static const TemplatePtr t = Make("Candy Buoy", [] {
        GameObject* go = Body("Candy Buoy", DefaultLook().pole, true);
        Capsule(go, 0.7f, 4.6f, 1.7f);
        return go;
    });
    return t;
}

TemplatePtr NetTrap() {
    static const TemplatePtr t = Make("Net Trap", [] {
        GameObject* go = Body("Net Trap", DefaultLook().net, true);
        auto* box = go->AddComponent<BoxCollider>();
        // The width has to stay below the 6 units between nets in the NetMaze piece, or
        // neighbouring colliders would overlap.
        box->setSize({5.9f, 2.6f, 0.9f});
        box->setCenter({0, 1.1f, 0});
        return go;
    });
    return t;
}

TemplatePtr SmallCone() {
    static const TemplatePtr t = Make("Small Bouy 1", [] {
        GameObject* go = Body("Small Bouy 1", DefaultLook().smallTriangleBouy, true);
        Capsule(go, 0.65f, 2.0f, 0.5f);
        return go;
    });
    return t;
}

TemplatePtr SmallRound() {
    static const TemplatePtr t = Make("Small Bouy 2", [] {
        GameObject* go = Body("Small Bouy 2", DefaultLook().smallRoundBouy, true);
        go->AddComponent<SphereCollider>()->setRadius(0.8f);
        return go;
    });
    return t;
}

}  // namespace pieces_detail
}  // namespace content
