/*
 * Assembles a playable boat object from a model's data and its ready-made geometry, and copies the
 * same data into bare catalogue records. BuildBoatModel creates the object tree, hangs the shared
 * meshes in it and stores pointers to the parts in the ShipSkin, through which other code reaches
 * them. The material, the animator controller and the locked texture are made once and shared by
 * all boats, so a change to one of them shows on every boat.
 */
#include "content/boats/detail/BoatModelBuilder.h"

#include "boats/ShipSkin.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace content::boats_detail {

namespace {

using engine::GameObject;
using engine::Vector3;

// Vertex colours carry the paint; one white material serves every boat.
const std::shared_ptr<engine::Material>& BoatMaterial() {
    static const auto material = engine::Material::Create("Wakeflip/Lit", engine::Color::white());
    return material;
}

// Parameters the pawn and the shop set; "Appear" pops the graphics up from small with an overshoot.
const std::shared_ptr<const engine::AnimatorController>& BoatController() {
    // Both clips address the child named "Graphics", so that name must match the one
    // BuildBoatModel gives it. Only that branch is scaled; the crash boxes and spray points hang
    // from the root and keep their size during the pop.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Boat");
        c->AddBool("Grounded", true).AddBool("Driving").AddFloat("Speed").AddTrigger("Appear");
        auto idle = std::make_shared<engine::AnimationClip>("Idle", 0.1f, true);
        idle->AddCurve("Graphics", {engine::Prop::ScaleX, engine::Prop::ScaleY, engine::Prop::ScaleZ},
                       engine::AnimationCurve::Constant(0.0f, 0.1f, 1.0f));
        auto appear = std::make_shared<engine::AnimationClip>("Appear", 0.45f, false);
        appear->AddCurve(
            "Graphics", {engine::Prop::ScaleX, engine::Prop::ScaleY, engine::Prop::ScaleZ},
            engine::AnimationCurve({{0.0f, 0.2f, 0, 6}, {0.25f, 1.15f, 0, 0}, {0.45f, 1.0f, 0, 0}}));
        c->AddState("Idle", idle);
        c->AddState("Appear", appear);
        c->AddAnyStateTransition("Appear").When("Appear");
        c->AddTransition("Appear", "Idle").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

// The paint lives in vertex colours, so the shop's textures only tint: white shows the boat as it is,
// the grey one dims a boat the player cannot afford yet.
const std::shared_ptr<engine::Texture>& LockedTexture() {
    static const auto texture = [] {
        auto t = std::make_shared<engine::Texture>(2, 2, engine::Color(0.38f, 0.38f, 0.42f, 1.0f));
        t->name = "BoatLocked";
        return t;
    }();
    return texture;
}

GameObject* Child(const char* name, GameObject* parent, const Vector3& pos = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition(pos);
    return go;
}

void Draw(GameObject* go, std::shared_ptr<engine::Mesh> mesh) {
    go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(BoatMaterial());
}

}  // namespace

// Each call builds new meshes. The sharing comes from BoatTemplates, which calls this once per
// model and keeps the result in the template's builder.
std::shared_ptr<const BoatGeometry> SharedGeometry(const BoatModelData& data) {
    return std::make_shared<const BoatGeometry>(BuildBoatGeometry(data.kind, data.palette));
}

// Both the shop record and the full model go through here, so a new data field has to be copied in
// this one place to reach both. No graphics pointers are touched.
void ApplyModelData(ShipSkin& skin, const BoatModelData& d) {
    skin.shipTitle = d.title;
    skin.shipDescription = d.description;
    skin.price = d.price;
    skin.isSecret = d.isSecret;
    skin.challengeType = d.challengeType;
    skin.challengeValue = d.challengeValue;
    skin.shipSize = d.shipSize;
    skin.yOffset = d.yOffset;
    skin.bobFactor = d.bobFactor;
    skin.uiScale = d.uiScale;
    skin.powers = d.powers;
    // The labels are written to the skin's own copy of the powers; the template's data stays as it
    // was.
    for (BoatPower& p : skin.powers)
        p.Name = p.EditorLabel();
    skin.fanAxis = d.fanAxis;
    skin.minFanSpeed = d.minFanSpeed;
    skin.maxFanSpeed = d.maxFanSpeed;
    skin.clockwiseFanRotation = d.clockwiseFanRotation;
    skin.activeTexture = engine::Texture::White();
    skin.disabledTexture = LockedTexture();
}

GameObject* BuildBoatModel(const BoatModelData& data, const BoatGeometry& g) {
    GameObject* root = GameObject::Create(data.name);
    auto* skin = root->AddComponent<ShipSkin>();
    ApplyModelData(*skin, data);

    GameObject* graphics = Child("Graphics", root);
    GameObject* high = Child("HighDetail", graphics);
    Draw(high, g.high);
    for (size_t i = 0; i < g.fans.size(); ++i) {
        const std::string name = "Fan" + std::to_string(i);
        // The holder carries the fan's position and tilt, while the skin gets the Blades child, so
        // spinning the blades does not overwrite the tilt. As the holder sits under HighDetail,
        // the fans disappear with it.
        GameObject* holder = Child(name.c_str(), high, g.fans[i].position);
        holder->transform().setLocalEulerAngles(g.fans[i].euler);
        GameObject* blades = Child("Blades", holder);
        Draw(blades, g.fans[i].mesh);
        skin->fans.push_back(&blades->transform());
    }
    GameObject* low = Child("LowDetail", graphics);
    Draw(low, g.low);
    // A new boat starts in high detail; only one of the two levels should be active, or both
    // meshes would be drawn over each other.
    low->SetActive(false);
    skin->highDetailGraphics = &high->transform();
    skin->lowDetailGraphics = &low->transform();

    // Only the front and back points carry the spray scale; the two side points stay at scale 1.
    const Vector3 spray{g.sprayScale, g.sprayScale, g.sprayScale};
    skin->front = &Child("Front", root, g.front)->transform();
    skin->front->setLocalScale(spray);
    skin->back = &Child("Back", root, g.back)->transform();
    skin->back->setLocalScale(spray);
    skin->frontLeft = &Child("FrontLeft", root, g.frontLeft)->transform();
    skin->frontRight = &Child("FrontRight", root, g.frontRight)->transform();
    skin->graphicsCenter = &Child("GraphicsCenter", root, g.center)->transform();

    GameObject* crash = Child("CrashColliders", root);
    auto* hull = Child("Hull", crash)->AddComponent<engine::BoxCollider>();
    hull->setCenter(g.colliderCenter);
    hull->setSize(g.colliderSize);
    auto* cabin = Child("Cabin", crash)->AddComponent<engine::BoxCollider>();
    cabin->setCenter(g.cabinCenter);
    cabin->setSize(g.cabinSize);
    // The crash boxes start switched off, and the skin keeps their parent, so one SetActive call
    // on it turns both on.
    crash->SetActive(false);
    skin->colliderHolder = crash;

    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(BoatController());
    // Comes last, when every part the skin points to exists and has been stored.
    skin->Reset();
    return root;
}

}  // namespace content::boats_detail
