/*
 * Component's link to its object and to the Engine. Switching a component on or off keeps OnEnable
 * and OnDisable paired, while delayed calls are queued in the Engine and their functions stay here
 * by name.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

// Needs an owning object: unlike isActiveAndEnabled, this does not check for null.
Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    Engine& engine = Engine::Get();
    ++engine.activity_;
    // The new flag is kept even when no hook may run now.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
    if (e && dormant_) engine.WakeStart(this);
    // A component that has not started yet stays out of the per-frame passes.
    if (e && started_) engine.JoinPasses(this);
    if (e && !enabledCalled_) {
        // Set before the hook, so an OnEnable that disables its own component still gets its
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!e && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::RegisterInvokable(std::string method, std::function<void()> fn) {
    invokables_[std::move(method)] = std::move(fn);
}

void Component::Invoke(std::string_view method, float delay) {
    // The negative rate marks a single call.
    Engine::Get().AddInvoke(this, method, delay, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    if (repeatRate <= 0.0f) {
        Log::Error("InvokeRepeating(", method, "): repeat rate must be above 0; invoking once");
        repeatRate = -1.0f;
    }
    Engine::Get().AddInvoke(this, method, delay, repeatRate);
}

void Component::CancelInvoke() {
    Engine::Get().CancelInvokes(this, {}, true);
}

void Component::CancelInvoke(std::string_view method) {
    Engine::Get().CancelInvokes(this, method, false);
}

bool Component::IsInvoking(std::string_view method) const {
    return Engine::Get().HasInvoke(this, method, false);
}

bool Component::IsInvoking() const {
    return Engine::Get().HasInvoke(this, {}, true);
}

}  // namespace engine
