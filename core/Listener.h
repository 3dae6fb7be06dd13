#pragma once
// A slot in The for a listener: an interface that a folder higher up implements so that a folder
// below it can tell it things (and ask it things) without including its headers. The object that
// implements it registers itself when it wakes; the slot holds a handle to that object, so once the
// object is gone the slot reads as empty and callers skip the step, as they do when nothing
// registered at all.

#include <concepts>

#include "engine/core/Object.h"

template <class T>
class Listener {
  public:
    // `name` says what is missing in the log line of an empty slot: who implements it and what is
    // lost without it.
    explicit constexpr Listener(const char* name) : name_(name) {}

    // `owner` is the object whose life bounds the listener's (usually the listener itself).
    void Register(engine::Object& owner, T& listener) {
        owner_ = &owner;
        listener_ = &listener;
    }
    template <class C>
    requires std::derived_from<C, engine::Object> && std::derived_from<C, T>
    void Register(C& listener) {
        Register(static_cast<engine::Object&>(listener), static_cast<T&>(listener));
    }
    // Empties the slot when `listener` is the one registered; a newer registration stays.
    void Unregister(const T& listener) {
        if (listener_ != &listener) return;
        owner_.reset();
        listener_ = nullptr;
    }
    void Clear() {
        owner_.reset();
        listener_ = nullptr;
    }

    T* get() const { return owner_.get() ? listener_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    const char* name() const { return name_; }

  private:
    const char* name_;
    engine::Ref<engine::Object> owner_;
    T* listener_ = nullptr;
};
