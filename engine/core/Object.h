#pragma once
// Base of everything that lives in the scene, and Ref<T>: a handle that reads as none once its
// object is destroyed, so game code can hold on to boats, coins and screens without dangling.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;
class GameObject;
class Component;

namespace detail {
// Shared between an object and every Ref to it; cleared when the object is deleted.
struct Slot {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const { return instanceId_; }
    // True once Destroy was asked for; the object itself goes at the end of the frame.
    bool isDestroying() const { return destroying_; }

    // Deferred to the end of the frame (or after `delay` seconds of game time). Destroying a
    // GameObject destroys its children and components.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Marks obj (and, for a GameObject, its tree) to survive scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    const std::shared_ptr<detail::Slot>& slot() const { return slot_; }

  protected:
    friend class Engine;
    bool destroying_ = false;

  private:
    std::shared_ptr<detail::Slot> slot_;
    int instanceId_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : slot_(p ? p->slot() : nullptr), ptr_(p) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return slot_ && slot_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    // True for a Ref that points to a live object that has not been asked to go.
    bool alive() const {
        T* p = get();
        return p && !p->isDestroying();
    }
    void reset() {
        slot_.reset();
        ptr_ = nullptr;
    }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    std::shared_ptr<detail::Slot> slot_;
    T* ptr_ = nullptr;
};

}  // namespace engine
