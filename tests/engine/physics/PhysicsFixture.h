#pragma once
// A small world for physics tests: a floor, boxes, meshes, and a recorder of contact reports.
// Every frame is one fixed step of 0.02 s.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace physics_test {

using namespace engine;

constexpr float kStep = 0.02f;

// Keeps every contact report its object receives.
struct Recorder : Component {
    struct Event {
        std::string kind;  // "enter", "exit", "trigger enter", "trigger exit"
        Ref<Collider> other;
        Collision collision;
    };
    std::vector<Event> events;

    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : events)
            n += e.kind == kind;
        return n;
    }
    const Event* First(const std::string& kind) const {
        for (auto& e : events)
            if (e.kind == kind) return &e;
        return nullptr;
    }
    void OnCollisionEnter(const Collision& c) override { events.push_back({"enter", c.collider, c}); }
    void OnCollisionExit(const Collision& c) override { events.push_back({"exit", c.collider, c}); }
    void OnTriggerEnter(Collider& other) override { events.push_back({"trigger enter", &other, {}}); }
    void OnTriggerExit(Collider& other) override { events.push_back({"trigger exit", &other, {}}); }
};

// Counts error lines while alive.
class ErrorCounter {
  public:
    ErrorCounter() {
        id_ = Log::Subscribe([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) {
                ++count;
                last = line;
            }
        });
    }
    ~ErrorCounter() { Log::Unsubscribe(id_); }
    int count = 0;
    std::string last;

  private:
    int id_;
};

class PhysicsTest : public testing_support::EngineTest {
  public:
    static void Steps(int n) { Step(n, kStep); }
    static void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    // A static slab whose top face is at y = top.
    static BoxCollider* CreateFloor(float top = 0.0f, Vector3 size = {40, 1, 40}) {
        auto* go = GameObject::Create("Floor");
        go->transform().setPosition({0, top - size.y * 0.5f, 0});
        auto* box = go->AddComponent<BoxCollider>();
        box->setSize(size);
        return box;
    }

    static Rigidbody* CreateBox(Vector3 position, Vector3 size = {1, 1, 1}, float mass = 1.0f,
                                std::string name = "Box") {
        auto* go = GameObject::Create(std::move(name));
        go->transform().setPosition(position);
        go->AddComponent<BoxCollider>()->setSize(size);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(mass);
        return rb;
    }

    // A body with no collider and no gravity, for force arithmetic.
    static Rigidbody* CreateFloatingBody(float mass) {
        auto* go = GameObject::Create("Floating");
        go->transform().setPosition({0, 100, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(mass);
        rb->setUseGravity(false);
        rb->setAngularDrag(0.0f);
        return rb;
    }

    // A flat square of two triangles at local height y, side `size`, centred on the origin.
    static std::shared_ptr<const TriangleMesh> Quad(float size, float y = 0.0f) {
        float h = size * 0.5f;
        return TriangleMesh::Create({{-h, y, -h}, {h, y, -h}, {h, y, h}, {-h, y, h}}, {0, 2, 1, 0, 3, 2});
    }

    static MeshCollider* CreateMesh(std::shared_ptr<const TriangleMesh> mesh, Vector3 position = {},
                                    std::string name = "Mesh") {
        auto* go = GameObject::Create(std::move(name));
        go->transform().setPosition(position);
        auto* mc = go->AddComponent<MeshCollider>();
        mc->setSharedMesh(std::move(mesh));
        return mc;
    }
};

}  // namespace physics_test
