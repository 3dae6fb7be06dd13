#include <cmath>
#include <vector>

#include "content/pieces/TrackPieces.h"
#include "content/pieces/detail/PieceKit.h"
#include "content/pieces/detail/PieceModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "track/JumpRamp.h"

namespace content::pieces_detail {

using namespace engine;

namespace {

struct RampShape {
    const char* name;
    float width, length, height;  // world units; the foot sits kFootDepth under the water
    Color deck, stripe, side;
};
constexpr float kFootDepth = 0.45f;

// A wedge centred on its origin: the foot at z = -length / 2, the top edge at +length / 2 (boats
// take a contact near the ramp's origin as running onto it), with two stripes on the deck.
std::shared_ptr<Mesh> WedgeMesh(const RampShape& s) {
    auto mesh = std::make_shared<Mesh>(std::string(s.name) + "Mesh");
    // Side profile in (x' = -z, y), extruded across the ramp and turned so the extrusion runs along x.
    const std::vector<Vector2> profile{
        {0, -kFootDepth}, {-s.length, -kFootDepth}, {-s.length, s.height}, {0, 0}};
    const Matrix4x4 turn =
        Matrix4x4::Translate({-s.width * 0.5f, 0, 0}) * Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    MeshBuilder::Append(*mesh, *MeshBuilder::Extrude(profile, s.width, s.side), turn);
    // Deck plate a hair above the wedge, and the stripes along its edges.
    const float slope = std::atan2(s.height + kFootDepth, s.length);
    const float deckLen = std::sqrt(s.length * s.length + (s.height + kFootDepth) * (s.height + kFootDepth));
    const Quaternion tilt = Quaternion::Euler(-slope * Mathf::Rad2Deg, 0, 0);
    const Vector3 mid{0, (s.height - kFootDepth) * 0.5f + 0.06f, 0};
    MeshBuilder::Append(*mesh, *MeshBuilder::Box({s.width * 0.98f, 0.1f, deckLen}, s.deck),
                        Matrix4x4::TRS(mid, tilt, Vector3::one()));
    for (const float side : {-1.0f, 1.0f})
        MeshBuilder::Append(
            *mesh, *MeshBuilder::Box({0.45f, 0.14f, deckLen}, s.stripe),
            Matrix4x4::TRS(mid + Vector3(side * (s.width * 0.5f - 0.3f), 0.03f, 0), tilt, Vector3::one()));
    mesh->Apply();
    return mesh;
}

std::shared_ptr<const TriangleMesh> WedgeCollider(const RampShape& s) {
    const float hw = s.width * 0.5f, l = s.length * 0.5f, h = s.height, f = -kFootDepth;
    // Deck, the two sides and the back; the foot is under water and never touched.
    std::vector<Vector3> v{{-hw, f, -l}, {hw, f, -l}, {-hw, h, l}, {hw, h, l}, {-hw, f, l}, {hw, f, l}};
    std::vector<int> idx{0, 2, 1, 1, 2, 3, 0, 4, 2, 1, 3, 5, 2, 4, 3, 3, 4, 5};
    return TriangleMesh::Create(std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> ArrowMesh(const Color& c) {
    // A chevron pointing along +y of its outline, laid flat by the arrow object's rotation.
    const std::vector<Vector2> chevron{{0, 0.9f},  {1.1f, -0.2f},   {0.7f, -0.55f},
                                       {0, 0.15f}, {-0.7f, -0.55f}, {-1.1f, -0.2f}};
    return MeshBuilder::Extrude(chevron, 0.04f, c);
}

TemplatePtr MakeRamp(const RampShape& s) {
    return std::make_shared<ObjectTemplate>(s.name, [s]() -> GameObject* {
        GameObject* go = GameObject::Create(s.name);
        go->layer = kTrackLayer;
        go->AddComponent<MeshFilter>()->sharedMesh = WedgeMesh(s);
        go->AddComponent<MeshRenderer>()->setSharedMaterial(PaintMaterial());
        go->AddComponent<MeshCollider>()->setSharedMesh(WedgeCollider(s));

        const float slopeDeg = std::atan2(s.height + kFootDepth, s.length) * Mathf::Rad2Deg;
        GameObject* dir = GameObject::Create("Direction", go);
        dir->transform().setLocalRotation(Quaternion::Euler(-slopeDeg, 0, 0));
        GameObject* top = GameObject::Create("EndPoint", go);
        top->transform().setLocalPosition({0, s.height, s.length * 0.5f});

        auto* ramp = go->AddComponent<JumpRamp>();
        ramp->direction = &dir->transform();
        ramp->endPoint = &top->transform();
        ramp->arrowColor = Color::FromHex(0xfff4c2);
        static const auto arrowMaterial = Material::Create("Wakeflip/Unlit", Color::white());
        const auto arrow = ArrowMesh(Color::white());
        for (int i = 0; i < 2; ++i) {
            const float along = s.length * (0.3f + 0.32f * static_cast<float>(i));  // from the foot
            const float y = -kFootDepth + (s.height + kFootDepth) * along / s.length + 0.15f;
            const float z = along - s.length * 0.5f;
            GameObject* a = GameObject::Create("Arrow", go);
            a->transform().setLocalPosition({0, y, z});
            a->transform().setLocalRotation(Quaternion::Euler(90.0f - slopeDeg, 0, 0));
            a->AddComponent<MeshFilter>()->sharedMesh = arrow;
            auto* r = a->AddComponent<MeshRenderer>();
            r->setSharedMaterial(arrowMaterial);
            ramp->arrows.emplace_back(r);
        }
        return go;
    });
}

}  // namespace

TemplatePtr SmallRamp() {
    static const TemplatePtr t = MakeRamp({"SmallRamp", 6.0f, 8.0f, 2.0f, Color::FromHex(0xffb02e),
                                           Color::FromHex(0xfff1d6), Color::FromHex(0xd9772b)});
    return t;
}

TemplatePtr BigRamp() {
    static const TemplatePtr t = MakeRamp({"BigRamp", 7.0f, 11.0f, 3.2f, Color::FromHex(0xff6b4a),
                                           Color::FromHex(0xfff1d6), Color::FromHex(0xc94a34)});
    return t;
}

}  // namespace content::pieces_detail
