/*
 * Builds a boat in two halves that meet only through object names. MakeBoatBody creates the
 * physics body and a tree of named children; WireBoat later looks the same names up and stores
 * them in the driver. MakeBoat adds the driver between the two, so a child renamed or moved in one
 * half must change in the other as well.
 */
#include "content/BoatAssembly.h"

#include "content/Layers.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace content {

using namespace engine;

GameObject* BoatAssembly::MakeBoatBody(const Vector3& position, const std::string& name) {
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

    // Half the hull length less its radius: 1.2 - 0.45 = 0.75 ahead and astern of the centre,
    // shared by both probes and the stern wave.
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
    // probeY is -0.45 + 0.25 = -0.2, so a probe reaching 0.45 down ends at -0.65, which is 0.2
    // below the keel at -0.45.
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
    // Simulated in world space, so spray already thrown stays where it was as the boat moves on.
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

// Paths are relative to the boat's root, so children of contents need the "contents/" prefix.
void BoatAssembly::WireBoat(Pawn& boat) {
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
    // Assigned after the driver is constructed, so it replaces any default the driver class gives
    // this field.
    boat.baseFastSpeed = 40.0f;
}

}  // namespace content
