#pragma once
// A scene object: a name, a layer, a tag, a Transform and an ordered list of components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ComponentCast.h"

namespace engine {

class Component;

class GameObject : public Object {
  public:
    // The engine owns every object; the returned pointer stays valid until the object is destroyed.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // First active object with that name, anywhere in the scene.
    static GameObject* Find(std::string_view name);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;          // 0..31
    bool isStatic = false;  // drawn through static batching

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then children depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // Calls fn(T*) for each of this object's components that is a T and not being destroyed, in
    // order: GetComponents without the list. fn must not add or remove components here.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Object;
    explicit GameObject(std::string n);
    void AttachComponent(Component* c);
    // Recomputes activeInHierarchy below here and fires the enable/disable hooks that follow.
    void RefreshActive(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    uint64_t registeredAt_ = 0;  // place in the engine's creation order
};

namespace detail {
// True when T (or a class between it and Component) does not override the hook: taking the
// hook's address then still names Component's own. An inaccessible override counts as one.
template <class T>
inline constexpr bool kInheritsUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T>
inline constexpr bool kInheritsFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
template <class T>
inline constexpr bool kInheritsLateUpdate = requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    // Known now rather than learned at the first call: the frame's hook passes never see them.
    Component* base = raw;
    if constexpr (detail::kInheritsUpdate<T>) base->unusedHooks_ |= Component::kUpdateUnused;
    if constexpr (detail::kInheritsFixedUpdate<T>) base->unusedHooks_ |= Component::kFixedUnused;
    if constexpr (detail::kInheritsLateUpdate<T>) base->unusedHooks_ |= Component::kLateUnused;
    components_.push_back(std::move(owned));
    AttachComponent(raw);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->isDestroying())
            if (auto* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->isDestroying())
            if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T, class Fn>
void GameObject::ForEachComponent(Fn&& fn) const {
    for (auto& c : components_)
        if (!c->isDestroying())
            if (auto* t = detail::ComponentCast<T>(c.get())) fn(t);
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (c->isDestroying()) continue;
        if (auto* t = detail::ComponentCast<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform_.children()) {
        child->gameObject()->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
