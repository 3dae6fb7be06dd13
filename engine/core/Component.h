#pragma once
// Base of every behaviour. The engine calls the hooks below; see Engine.h for the order in a frame.
//
// Lifecycle of one component:
//   Awake      once, when it is added to an active object (or when its object first becomes active)
//   OnEnable   after Awake, and whenever it or its object becomes active and enabled again
//   Start      once, at the start of the first frame after it was added in which it is active and
//              enabled; a component added during a frame starts on the next one
//   FixedUpdate / Update / LateUpdate   only while started, active, enabled and not being destroyed
//   OnDisable  when it or its object stops being active and enabled, and before OnDestroy
//   OnDestroy  at the end of the frame in which it (or its object) was destroyed, if it ever woke

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
namespace detail {
class ComponentTypeIndex;
}
struct Collision;  // engine/physics
class Collider;    // engine/physics

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Named delayed invocations (game time). The name must be registered with RegisterInvokable.
    void RegisterInvokable(std::string name, std::function<void()> method);
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke();  // every pending invocation of this component
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() { unusedHooks_ |= kUpdateUnused; }
    virtual void FixedUpdate() { unusedHooks_ |= kFixedUnused; }
    virtual void LateUpdate() { unusedHooks_ |= kLateUnused; }
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    // Called by a camera on the components of its own object just before it culls and renders.
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    // Contact hooks, delivered by the physics step.
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

  private:
    friend class GameObject;
    friend class Engine;
    friend class detail::ComponentTypeIndex;
    static constexpr uint8_t kUpdateUnused = 1, kFixedUnused = 2, kLateUnused = 4;
    static constexpr uint8_t kInUpdate = 1, kInFixed = 2, kInLate = 4;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable yet
    // Not started, and not active and enabled when last looked at: out of the engine's list of
    // starts until it or its object is switched on (Engine::WakeStart).
    bool dormant_ = false;
    uint8_t unusedHooks_ = 0;     // hooks the class does not override; skipped after the first call
    uint8_t inPasses_ = 0;        // the engine's hook passes that list it (kIn*)
    uint64_t registeredAt_ = 0;   // place in the engine's creation order
    std::unordered_map<std::string, std::function<void()>> invokables_;
};

}  // namespace engine

// GameObject's templates use Component, and Component's use GameObject: one include gives both.
#include "engine/core/GameObject.h"
