#pragma once
// The world and its frame loop.
//
// One frame, Engine::Frame(realDelta):
//   1. clocks advance (game delta = min(real delta, maximumDeltaTime) * timeScale)
//   2. systems' BeginFrame (input)
//   3. Start for components added before this frame that are active and enabled
//   4. the fixed steps that fit into the accumulated game time: FixedUpdate on every component, then
//      systems' PhysicsStep (contact hooks arrive inside it)
//   5. Update on every started component
//   6. named invocations that are due, then systems' AfterUpdate (sequences, tweens)
//   7. LateUpdate
//   8. systems' Render (cameras call OnPreCull / OnPreRender on their own object)
//   9. destruction of everything destroyed this frame, then a requested scene load
//  10. systems' EndFrame

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/ComponentTypeIndex.h"

namespace engine {

class Engine {
  public:
    static Engine& Get();

    void Frame(float realDeltaSeconds);

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // Destroys every object at once (scene objects and survivors), drops pending invokes and starts
    // the clocks afresh. Tests use it between cases; the app at shutdown.
    void Reset();

    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    void NotifyQuit();
    bool applicationPaused() const { return paused_; }

    // Everything alive, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t componentCount() const { return components_.size(); }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // While a scope is open, Awake and OnEnable wait: a builder first makes the whole tree and sets
    // every component's fields, as an editor would, and only then do the objects wake, in creation
    // order. Scene builders and template instantiation open one; scopes nest.
    class BuildScope {
      public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };
    bool building() const { return buildDepth_ > 0; }

    // Called by SceneManager: destroys every object that does not survive scene loads, now.
    void UnloadSceneObjects();

  private:
    friend class GameObject;
    friend class Component;
    friend class Object;
    struct PendingInvoke {
        Ref<Component> target;
        std::string method;
        double dueTime;
        float repeatRate;  // < 0: once
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double dueTime;
    };

    Engine() = default;
    void Register(GameObject* go, std::unique_ptr<GameObject> owned);
    void Register(Component* c);
    void QueueDestroy(Object* obj);
    void MarkDestroying(GameObject* go);
    void ProcessDestroyQueue();
    void RunStarts();
    // A dormant component was switched on (or its object was): it may start at the next pass.
    void WakeStart(Component* c);
    void WakeDeferred();
    void RunInvokes();
    void NotifyDeactivated(GameObject* go);
    void AddInvoke(Component* c, std::string_view method, float delay, float repeat);
    void CancelInvokes(const Component* c, std::string_view method, bool all);
    bool HasInvoke(const Component* c, std::string_view method, bool any) const;
    // One per-frame hook (FixedUpdate, Update or LateUpdate) and the components it is called on.
    struct HookPass {
        uint8_t unusedFlag;  // Component::k*Unused
        uint8_t inFlag;      // Component::kIn*: the component is in `list`
        // In creation order: every started, enabled, active component whose class may override
        // the hook, and perhaps some that stopped being so since the pass last ran (each is
        // checked as it comes up, and the pass drops them afterwards).
        std::vector<Component*> list;
        size_t at = SIZE_MAX;  // while the pass runs: the index being called
    };
    template <class Fn>
    void RunPass(HookPass& pass, Fn&& fn);
    // A component may have become started, enabled and active: it joins the passes it belongs
    // to, at its place in creation order.
    void JoinPasses(Component* c);
    // Started, enabled, active and not going: its per-frame hooks are due.
    static inline bool Callable(const Component* c);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;         // creation order; freed ones removed at end of frame
    mutable detail::ComponentTypeIndex byType_;  // the same components, per searched-for type
    // Only the components a hook is called on: most of a scene (closed screens, passive scenery,
    // classes that leave the hook alone) never costs the frame a look.
    HookPass fixedPass_{Component::kFixedUnused, Component::kInFixed, {}};
    HookPass updatePass_{Component::kUpdateUnused, Component::kInUpdate, {}};
    HookPass latePass_{Component::kLateUnused, Component::kInLate, {}};
    // Added and not started yet, and not yet found unable to start (those wait dormant until
    // they are switched on, so scenery and closed screens are not looked at every frame).
    std::vector<Component*> pendingStart_;
    // While RunStarts runs: the components of its pass still to come, in creation order, and the
    // last registration the pass knows of.
    std::vector<Component*>* startPass_ = nullptr;
    size_t startPassAt_ = 0;
    uint64_t startPassUpTo_ = 0;
    std::vector<Object*> destroyQueue_;
    // Everything marked as going since the last end-of-frame pass, so that pass need not look
    // at every live object and component to find them.
    std::vector<GameObject*> markedObjects_;
    std::vector<Component*> markedComponents_;
    uint64_t registrations_ = 0;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<PendingInvoke> invokes_;
    std::vector<EngineSystem*> systems_;
    std::vector<Ref<Component>> deferredWake_;
    // Bumped whenever a component is registered, enabled or disabled, or an object's active state
    // changes: while it stands still, components waiting for their Start still wait, so the
    // per-frame check over them can be skipped.
    uint64_t activity_ = 0;
    uint64_t startsCheckedAt_ = UINT64_MAX;
    int buildDepth_ = 0;
    double fixedAccumulator_ = 0.0;
    bool paused_ = false;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& e : byType_.Of<T>(components_)) {
        if (e.component->isDestroying()) continue;
        if (!includeInactive && !e.component->isActiveAndEnabled()) continue;
        return static_cast<T*>(e.cast);
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& e : byType_.Of<T>(components_)) {
        if (e.component->isDestroying()) continue;
        if (!includeInactive && !e.component->isActiveAndEnabled()) continue;
        out.push_back(static_cast<T*>(e.cast));
    }
    return out;
}

}  // namespace engine
