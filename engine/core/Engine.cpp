#include "engine/core/Engine.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/detail/SortedRemoval.h"

namespace engine {

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

void Engine::Register(GameObject* go, std::unique_ptr<GameObject> owned) {
    go->registeredAt_ = ++registrations_;
    objects_.push_back(std::move(owned));
}

void Engine::Register(Component* c) {
    ++activity_;
    c->registeredAt_ = ++registrations_;
    if (c->destroying_) markedComponents_.push_back(c);  // added to an object already going
    components_.push_back(c);
    byType_.Add(c);
    pendingStart_.push_back(c);
}

inline bool Engine::Callable(const Component* c) {
    return c->started_ && !c->destroying_ && c->enabled_ && c->gameObject_->activeInHierarchy();
}

void Engine::JoinPasses(Component* c) {
    if (!Callable(c)) return;
    auto byCreation = [](const Component* a, const Component* b) { return a->registeredAt_ < b->registeredAt_; };
    for (HookPass* pass : {&fixedPass_, &updatePass_, &latePass_}) {
        if ((c->unusedHooks_ & pass->unusedFlag) || (c->inPasses_ & pass->inFlag)) continue;
        c->inPasses_ |= pass->inFlag;
        auto& list = pass->list;
        // Mostly the newest component of all, started this frame: it goes last.
        auto at = list.empty() || byCreation(list.back(), c)
                      ? list.end()
                      : std::lower_bound(list.begin(), list.end(), c, byCreation);
        // Joining ahead of a running pass's place (a hook switched an earlier object back on)
        // waits for the next run, as it would have had it been listed all along; behind it, it is
        // called when the pass gets there.
        if (pass->at != SIZE_MAX && static_cast<size_t>(at - list.begin()) <= pass->at) ++pass->at;
        list.insert(at, c);
    }
}

template <class Fn>
void Engine::RunPass(HookPass& pass, Fn&& fn) {
    // Indexed afresh each time: a hook may switch components on, which joins them to the list.
    bool stale = false;
    for (pass.at = 0; pass.at < pass.list.size(); ++pass.at) {
        Component* c = pass.list[pass.at];
        if (Callable(c) && !(c->unusedHooks_ & pass.unusedFlag))
            fn(c);
        else
            stale = true;
    }
    pass.at = SIZE_MAX;
    // What went off, or turned out to leave the hook alone, comes back through JoinPasses if ever.
    if (stale)
        std::erase_if(pass.list, [&pass](Component* c) {
            if (Callable(c) && !(c->unusedHooks_ & pass.unusedFlag)) return false;
            c->inPasses_ &= static_cast<uint8_t>(~pass.inFlag);
            return true;
        });
}

Engine::BuildScope::BuildScope() {
    Engine::Get().buildDepth_++;
}

Engine::BuildScope::~BuildScope() {
    Engine& e = Engine::Get();
    if (--e.buildDepth_ == 0) e.WakeDeferred();
}

void Engine::WakeDeferred() {
    // Waking may build more (outside any scope), which then wakes at once.
    std::vector<Ref<Component>> batch;
    batch.swap(deferredWake_);
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (!c || c->destroying_ || !c->gameObject_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->enabledCalled_ && !c->destroying_ && c->gameObject_->activeInHierarchy()) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
}

void Engine::RunStarts() {
    if (pendingStart_.empty() || startsCheckedAt_ == activity_) return;
    // What happens during the pass (a Start adding components) is looked at next frame.
    const uint64_t seen = activity_;
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    // Woken components join in creation order, the order every pass keeps.
    auto byCreation = [](const Component* a, const Component* b) { return a->registeredAt_ < b->registeredAt_; };
    if (!std::is_sorted(batch.begin(), batch.end(), byCreation)) {
        std::sort(batch.begin(), batch.end(), byCreation);
        batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
    }
    startPass_ = &batch;
    startPassUpTo_ = registrations_;
    for (size_t i = 0; i < batch.size(); ++i) {
        startPassAt_ = i;
        Component* c = batch[i];
        if (c->destroying_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            c->dormant_ = true;  // starts in the first frame it is active
            continue;
        }
        c->started_ = true;
        c->Start();
        JoinPasses(c);
    }
    startPass_ = nullptr;
    startsCheckedAt_ = seen;
}

void Engine::WakeStart(Component* c) {
    if (!c->dormant_) return;
    c->dormant_ = false;
    if (c->started_ || c->destroying_) return;
    // Switched on by a Start of this pass: one the pass has yet to reach starts in it, as it would
    // have had it been waiting in the pass all along.
    if (startPass_ && c->registeredAt_ <= startPassUpTo_ &&
        c->registeredAt_ > (*startPass_)[startPassAt_]->registeredAt_) {
        auto at = std::lower_bound(startPass_->begin() + static_cast<std::ptrdiff_t>(startPassAt_) + 1,
                                   startPass_->end(), c, [](const Component* a, const Component* b) {
                                       return a->registeredAt_ < b->registeredAt_;
                                   });
        if (at == startPass_->end() || *at != c) startPass_->insert(at, c);
        return;
    }
    pendingStart_.push_back(c);
}

void Engine::Frame(float realDelta) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    Time::frameCount_++;
    Time::unscaledDeltaTime_ = realDelta;
    Time::unscaledTime_ += realDelta;
    float gameDelta = std::min(realDelta, Time::maximumDeltaTime_) * Time::timeScale_;
    Time::deltaTime_ = gameDelta;
    Time::time_ += gameDelta;

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->BeginFrame();

    RunStarts();

    fixedAccumulator_ += gameDelta;
    const double step = Time::fixedDeltaTime_;
    // A tiny tolerance keeps 0.02 + 0.02 + ... from dropping a step to rounding.
    while (fixedAccumulator_ + 1e-7 >= step && step > 0.0) {
        fixedAccumulator_ -= step;
        Time::fixedTime_ += step;
        Time::inFixedStep_ = true;
        RunPass(fixedPass_, [](Component* c) { c->FixedUpdate(); });
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->PhysicsStep(static_cast<float>(step));
        Time::inFixedStep_ = false;
    }
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

    RunPass(updatePass_, [](Component* c) { c->Update(); });

    RunInvokes();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->AfterUpdate();

    RunPass(latePass_, [](Component* c) { c->LateUpdate(); });

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Render();

    // Delayed destroys that fell due this frame join the end-of-frame pass.
    for (size_t i = 0; i < delayedDestroys_.size();) {
        auto& d = delayedDestroys_[i];
        if (!d.target) {
            delayedDestroys_.erase(delayedDestroys_.begin() + i);
        } else if (d.dueTime <= Time::time_) {
            Object* o = d.target.get();
            delayedDestroys_.erase(delayedDestroys_.begin() + i);
            QueueDestroy(o);
        } else {
            ++i;
        }
    }
    ProcessDestroyQueue();
    if (SceneManager::hasPendingLoad()) SceneManager::RunPendingLoad();

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->EndFrame();
}

void Engine::MarkDestroying(GameObject* go) {
    if (!go->destroying_) markedObjects_.push_back(go);
    go->destroying_ = true;
    for (auto& c : go->components_)
        if (!c->destroying_) {
            c->destroying_ = true;
            markedComponents_.push_back(c.get());
        }
    for (Transform* t : go->transform_.children())
        MarkDestroying(t->gameObject());
}

namespace {

// The object as a GameObject, or null for a component. Nothing derives from GameObject, so its
// type is its most-derived type, and its type_info is made once, beside its out-of-line
// destructor: one address compare, where a failed dynamic_cast (or type_info's ==) compares names.
GameObject* AsGameObject(Object* obj) {
    if (&typeid(*obj) == &typeid(GameObject)) return static_cast<GameObject*>(obj);
    return nullptr;
}

}  // namespace

void Engine::QueueDestroy(Object* obj) {
    if (!obj || obj->destroying_) return;
    if (auto* go = AsGameObject(obj)) {
        // Hooks stop at once; memory goes at the end of the frame.
        MarkDestroying(go);
    } else {
        obj->destroying_ = true;
        markedComponents_.push_back(static_cast<Component*>(obj));
    }
    destroyQueue_.push_back(obj);
}

namespace {

void CallDisableAndDestroy(GameObject* go) {
    for (Transform* t : go->transform().children())
        CallDisableAndDestroy(t->gameObject());
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->hasAwoken()) c->OnDestroy();
    }
}

}  // namespace


void Engine::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;
    // OnDestroy may destroy more; keep going until nothing new arrives (bounded against loops).
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        std::vector<Object*> batch;
        batch.swap(destroyQueue_);
        for (Object* o : batch) {
            if (auto* go = AsGameObject(o)) {
                // Disable first, as a whole tree, then destroy.
                std::vector<GameObject*> stack{go};
                while (!stack.empty()) {
                    GameObject* g = stack.back();
                    stack.pop_back();
                    for (auto& c : g->components_)
                        if (c->enabledCalled_) {
                            c->enabledCalled_ = false;
                            c->OnDisable();
                        }
                    for (Transform* t : g->transform_.children())
                        stack.push_back(t->gameObject());
                }
                CallDisableAndDestroy(go);
                for (size_t s = 0; s < systems_.size(); ++s)
                    systems_[s]->OnGameObjectDestroyed(go);
            } else if (auto* c = static_cast<Component*>(o)) {
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                if (c->awoken_) c->OnDestroy();
            }
        }
    }
    // Every component marked as going is freed now, whether it went alone or with its object, in
    // creation order like the list it leaves.
    std::vector<Component*> freed;
    freed.swap(markedComponents_);
    std::sort(freed.begin(), freed.end(),
              [](const Component* a, const Component* b) { return a->registeredAt_ < b->registeredAt_; });
    for (Component* c : freed) {
        for (size_t s = 0; s < systems_.size(); ++s)
            systems_[s]->OnComponentDestroyed(c);
        invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                      [c](const PendingInvoke& p) { return p.target.get() == c; }),
                       invokes_.end());
    }
    // Every list below is in creation order, so is `freed`: each loses its share of it without a
    // look at the components that stay.
    auto self = [](Component* c) { return c; };
    auto created = [](const Component* c) { return c->registeredAt_; };
    if (!detail::RemoveSorted(components_, freed, self, created)) {
        Log::Error("Engine: components marked as going were not all in the live list; searching it");
        std::erase_if(components_, [](Component* c) { return c->destroying_; });
    }
    byType_.RemoveFreed(freed);
    // Each component knows the passes that list it.
    std::vector<Component*> inPass;
    for (HookPass* pass : {&fixedPass_, &updatePass_, &latePass_}) {
        inPass.clear();
        for (Component* c : freed)
            if (c->inPasses_ & pass->inFlag) inPass.push_back(c);
        if (!detail::RemoveSorted(pass->list, inPass, self, created))
            std::erase_if(pass->list, [](Component* c) { return c->destroying_; });
    }
    if (!pendingStart_.empty())
        std::erase_if(pendingStart_, [](Component* c) { return c->destroying_; });
    // Components destroyed on their own leave their live objects' lists; only those objects need
    // looking at. Gather them all first: erasing frees the components.
    std::vector<GameObject*> keepers;
    for (Component* c : freed)
        if (!c->gameObject_->destroying_) keepers.push_back(c->gameObject_);
    std::sort(keepers.begin(), keepers.end());
    keepers.erase(std::unique(keepers.begin(), keepers.end()), keepers.end());
    for (GameObject* go : keepers)
        std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return c->destroying_; });
    // Detach dying roots of subtrees from live parents, then free.
    std::vector<GameObject*> gone;
    gone.swap(markedObjects_);
    std::sort(gone.begin(), gone.end(),
              [](const GameObject* a, const GameObject* b) { return a->registeredAt_ < b->registeredAt_; });
    for (GameObject* go : gone) {
        Transform* p = go->transform_.parent();
        if (p && !p->gameObject()->destroying_) std::erase(p->children_, &go->transform_);
    }
    if (!detail::RemoveSorted(
            objects_, gone, [](const std::unique_ptr<GameObject>& go) { return go.get(); },
            [](const GameObject* go) { return go->registeredAt_; })) {
        Log::Error("Engine: objects marked as going were not all in the live list; searching it");
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->destroying_; });
    }
}

void Engine::NotifyDeactivated(GameObject* go) {
    for (size_t s = 0; s < systems_.size(); ++s)
        systems_[s]->OnDeactivated(go);
}

void Engine::UnloadSceneObjects() {
    for (auto& go : objects_) {
        if (go->destroying_ || go->transform_.parent()) continue;
        if (!go->dontDestroyOnLoad_) QueueDestroy(go.get());
    }
    ProcessDestroyQueue();
    for (size_t s = 0; s < systems_.size(); ++s)
        systems_[s]->OnSceneUnloaded();
}

void Engine::Reset() {
    for (auto& go : objects_)
        if (!go->transform_.parent()) QueueDestroy(go.get());
    ProcessDestroyQueue();
    objects_.clear();
    components_.clear();
    byType_.Clear();
    for (HookPass* pass : {&fixedPass_, &updatePass_, &latePass_})
        pass->list.clear();
    pendingStart_.clear();
    destroyQueue_.clear();
    markedObjects_.clear();
    markedComponents_.clear();
    delayedDestroys_.clear();
    invokes_.clear();
    deferredWake_.clear();
    fixedAccumulator_ = 0.0;
    paused_ = false;
    for (size_t s = 0; s < systems_.size(); ++s)
        systems_[s]->OnSceneUnloaded();
    Time::Reset();
    Application::ResetQuit();
}

void Engine::SetApplicationPaused(bool paused) {
    paused_ = paused;
    Application::paused_ = paused;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->awoken_ && !c->destroying_ && c->gameObject_->activeInHierarchy())
            c->OnApplicationPause(paused);
    }
}

void Engine::SetApplicationFocused(bool focused) {
    Application::focused_ = focused;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->awoken_ && !c->destroying_ && c->gameObject_->activeInHierarchy())
            c->OnApplicationFocus(focused);
    }
}

void Engine::NotifyQuit() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->awoken_ && !c->destroying_) c->OnApplicationQuit();
    }
}

void Engine::AddInvoke(Component* c, std::string_view method, float delay, float repeat) {
    if (!c->invokables_.count(std::string(method))) {
        Log::Error("Invoke: ", c->name(), " has no method named \"", method, "\"");
        return;
    }
    invokes_.push_back(
        {Ref<Component>(c), std::string(method), Time::timeAsDouble() + std::max(0.0f, delay), repeat});
}

void Engine::CancelInvokes(const Component* c, std::string_view method, bool all) {
    std::erase_if(invokes_,
                  [&](const PendingInvoke& p) { return p.target.get() == c && (all || p.method == method); });
}

bool Engine::HasInvoke(const Component* c, std::string_view method, bool any) const {
    for (auto& p : invokes_)
        if (p.target.get() == c && (any || p.method == method)) return true;
    return false;
}

void Engine::RunInvokes() {
    if (invokes_.empty()) return;
    const double now = Time::timeAsDouble();
    // Collect what is due first: a method may invoke or cancel others while running.
    std::vector<PendingInvoke> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (!it->target.alive()) {
            it = invokes_.erase(it);
        } else if (it->dueTime <= now) {
            due.push_back(*it);
            if (it->repeatRate > 0.0f) {
                it->dueTime += it->repeatRate;
                ++it;
            } else {
                it = invokes_.erase(it);
            }
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        Component* c = p.target.get();
        if (!c || c->destroying_) continue;
        auto fn = c->invokables_.find(p.method);
        if (fn != c->invokables_.end()) fn->second();
    }
}

}  // namespace engine
