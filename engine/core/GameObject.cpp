/*
 * Creates objects, links them into the transform tree and wakes, enables or disables their
 * components as they are attached or the active state changes. The engine owns each object, so
 * callers hold plain pointers. SetActive changes an object's own flag, and RefreshActive carries
 * the effect down the tree. While a build scope is open no hook runs from here: attached
 * components queue until the outermost scope closes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    Engine::Get().Register(go, std::move(owned));
    if (parent) {
        go->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&go->transform_);
        go->activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return go;
}

GameObject* GameObject::Find(std::string_view n) {
    for (auto& go : Engine::Get().objects())
        if (!go->isDestroying() && go->activeInHierarchy_ && go->name == n) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (auto& go : Engine::Get().objects())
        if (!go->isDestroying() && go->activeInHierarchy_ && go->tag == t) out.push_back(go.get());
    return out;
}

void GameObject::AttachComponent(Component* c) {
    c->gameObject_ = this;
    // Must precede Register, which reads the flag to list the component among those freed at the
    // end of the frame.
    if (destroying_) c->destroying_ = true;
    Engine& engine = Engine::Get();
    engine.Register(c);
    if (engine.building()) {
        engine.deferredWake_.emplace_back(c);
        return;
    }
    if (!activeInHierarchy_ || c->destroying_) return;
    // Set before the call, so a SetActive inside Awake cannot wake the component twice.
    c->awoken_ = true;
    c->Awake();
    // Checked afresh because Awake may have switched the object off, or already led to OnEnable.
    if (c->enabled_ && activeInHierarchy_ && !c->enabledCalled_ && !c->destroying_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // A child whose own flag is off stays false when its parent turns on, so the walk stops there
    // and its subtree stays inactive.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& engine = Engine::Get();
    // Without this, RunStarts would see an unchanged count and skip the waiting components.
    ++engine.activity_;
    if (now)
        for (auto& c : components_) {
            if (c->dormant_) engine.WakeStart(c.get());
            // RunPass drops inactive components from its lists, so started ones must rejoin.
            if (c->started_) engine.JoinPasses(c.get());
        }
    if (engine.building()) {
        // Nothing has woken inside a build; the scope's end wakes what is active then.
        for (Transform* t : transform_.children_)
            t->gameObject_->RefreshActive(now);
        return;
    }
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    if (!now) engine.NotifyDeactivated(this);
    // Passes the current state, not `now`, since a hook above may have toggled this object again.
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->gameObject_->RefreshActive(activeInHierarchy_);
}

}  // namespace engine
