/*
 * Drives eased value changes and delayed calls from one process-wide runner. The static Tween
 * calls add a state to it and return a builder that holds only the id, so each setter looks the
 * state up again and does nothing once the tween has ended. After each update the runner takes its
 * live states through delay, begin, apply and complete. Finishing and cancelling just set a flag,
 * and Sweep frees the flagged states once the list is no longer being walked.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace engine {

// Progress is clamped first, so callers may pass values outside 0..1. InOutQuad joins two
// parabolas at the middle: 0.25 gives 0.125 and 0.75 gives 0.875.
float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutBack: {
            // Overshoots by about 10% before settling.
            const float s = 1.70158f;
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        // The mirror of OutBack: it dips below 0 before it rises, giving about -0.088 at t = 0.5.
        case Ease::InBack: {
            const float s = 1.70158f;
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::InOutSine:
            return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
    }
    return t;
}

namespace {

// The callbacks, clock and options of one tween. A set `cancelled` means the state is dead for
// whatever reason, normal completion included, and waits for Sweep.
struct TweenState {
    TweenId id = 0;
    Ref<GameObject> owner;
    std::function<void()> begin;       // reads start values once the delay is over
    std::function<void(float)> apply;  // eased progress 0..1 (OutBack goes past 1)
    std::function<void()> complete;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Linear;
    bool realTime = false;
    bool begun = false;
    bool cancelled = false;
    bool pingPong = false;
    // Runs still to come after the current one; a negative count is never used up.
    int repeat = 0;
    // Runs already finished; with pingPong the odd ones play backwards.
    int cycle = 0;
};

class TweenRunner final : public EngineSystem {
  public:
    // The second static registers the runner with the engine exactly once, on the first call.
    static TweenRunner& Get() {
        static TweenRunner r;
        static bool registered = (Engine::Get().AddSystem(&r), true);
        (void)registered;
        return r;
    }

    int order() const override { return 110; }

    // The reference stays good when live_ grows, because the vector moves only the owning pointers
    // and not the states. Capacity is a warning threshold, not a limit.
    TweenState& Add(GameObject* owner) {
        if (static_cast<int>(live_.size()) >= capacity_ && !warned_) {
            warned_ = true;
            Log::Warning("Tween: more than ", capacity_, " tweens at once; raise Tween::Init");
        }
        auto st = std::make_unique<TweenState>();
        st->id = nextId_++;
        st->owner = Ref<GameObject>(owner);
        TweenState& ref = *st;
        index_[st->id] = st.get();
        live_.push_back(std::move(st));
        return ref;
    }

    // Cancelled states can linger until the next Sweep, so they are reported here as not found.
    TweenState* Find(TweenId id) {
        auto it = index_.find(id);
        return it == index_.end() || it->second->cancelled ? nullptr : it->second;
    }

    void AfterUpdate() override {
        // The count is taken before the loop, so tweens that callbacks add during this pass get
        // their first step next frame. The list must not shrink meanwhile, which is why ticking_
        // holds back Sweep.
        size_t count = live_.size();
        ticking_ = true;
        for (size_t i = 0; i < count; ++i) {
            TweenState& t = *live_[i];
            if (t.cancelled) continue;
            // A tween whose owner has gone ends without its complete callback.
            if (!t.owner.alive()) {
                t.cancelled = true;
                continue;
            }
            Step(t, t.realTime ? Time::unscaledDeltaTime() : Time::deltaTime());
        }
        ticking_ = false;
        Sweep();
    }

    // Moves one tween on by dt, calling out to its callbacks. These may add or cancel tweens, this
    // one included, since nothing is freed until the pass is over.
    void Step(TweenState& t, float dt) {
        if (t.delay > 0.0f) {
            t.delay -= dt;
            if (t.delay > 0.0f) return;
            // With 0.25 of delay left and a dt of 0.5, the delay ends at -0.25 and the tween
            // itself advances by 0.25.
            dt = -t.delay;  // the rest of the frame counts towards the tween
            t.delay = 0.0f;
        }
        if (!t.begun) {
            // This is not reset for repeats, so every run reuses the start values read by the
            // first.
            t.begun = true;
            if (t.begin) t.begin();
        }
        t.elapsed += dt;
        // A duration of zero counts as finished at once, which also avoids dividing by it.
        float p = t.duration > 0.0f ? std::min(1.0f, t.elapsed / t.duration) : 1.0f;
        // The mirroring is done before easing, so a backward run retraces the same curve.
        float shown = (t.pingPong && (t.cycle % 2 == 1)) ? 1.0f - p : p;
        if (t.apply) t.apply(Evaluate(t.ease, shown));
        // The apply callback may have cancelled this tween; it then neither repeats nor completes.
        if (p < 1.0f || t.cancelled) return;
        // A repeat of 2 therefore gives three runs in all, and complete is called only after the
        // last. The next run begins with the next frame's step.
        if (t.repeat != 0) {
            if (t.repeat > 0) t.repeat--;
            t.cycle++;
            t.elapsed = 0.0f;
            return;
        }
        t.cancelled = true;  // finished: drop before calling out, so the callback may start new tweens
        if (t.complete) t.complete();
    }

    // Stops the tween where it stands: no final apply and no complete call. During a tick the
    // state is only flagged, because a callback of that very tween may be running.
    bool Cancel(TweenId id) {
        TweenState* t = Find(id);
        if (!t) return false;
        t->cancelled = true;
        if (!ticking_) Sweep();
        return true;
    }

    // Counts only tweens that were still live, so a second call for the same owner returns 0
    // unless new ones were added.
    int Cancel(const GameObject* owner) {
        int n = 0;
        for (auto& t : live_)
            if (!t->cancelled && t->owner.get() == owner) {
                t->cancelled = true;
                ++n;
            }
        if (!ticking_) Sweep();
        return n;
    }

    void CancelAll() {
        for (auto& t : live_)
            t->cancelled = true;
        if (!ticking_) Sweep();
    }

    bool Any(const GameObject* owner) const {
        for (auto& t : live_)
            if (!t->cancelled && t->owner.get() == owner) return true;
        return false;
    }

    void OnGameObjectDestroyed(GameObject* go) override { Cancel(go); }
    void OnSceneUnloaded() override {}

    // Walks the list instead of taking its size, as flagged states may still be in it.
    int Count() const {
        int n = 0;
        for (auto& t : live_)
            if (!t->cancelled) ++n;
        return n;
    }

    // Raises or lowers the warning threshold, with a minimum of 1, and lets the warning be logged
    // again. Live tweens are kept.
    void Reserve(int capacity) {
        capacity_ = std::max(capacity, 1);
        live_.reserve(capacity_);
        index_.reserve(capacity_);
        warned_ = false;
    }
    int capacity() const { return capacity_; }

  private:
    // Drops the id from the index while the state still exists, so index_ never keeps a pointer to
    // a freed state. Must not run while AfterUpdate is walking live_.
    void Sweep() {
        std::erase_if(live_, [this](const std::unique_ptr<TweenState>& t) {
            if (!t->cancelled) return false;
            index_.erase(t->id);
            return true;
        });
    }

    std::vector<std::unique_ptr<TweenState>> live_;
    // Non-owning lookup into live_; both must gain and lose entries together.
    std::unordered_map<TweenId, TweenState*> index_;
    TweenId nextId_ = 1;
    int capacity_ = 400;
    bool warned_ = false;
    bool ticking_ = false;
};

// Captures both ends by value, so the start is fixed when the tween is made. From 2 to 6, a
// progress of 0.25 sets 3; progress outside 0..1 carries on past the ends.
template <class T, class Set>
TweenBuilder MakeLerp(GameObject* owner, const T& from, const T& to, float duration, Set set) {
    TweenState& t = TweenRunner::Get().Add(owner);
    t.duration = duration;
    t.apply = [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); };
    return TweenBuilder(t.id);
}

// A tween of one of the owner's transform vectors, starting from its value when the tween begins.
TweenBuilder MakeTransformTween(GameObject* owner, const Vector3& to, float duration,
                                const Vector3& (Transform::*get)() const, void (Transform::*set)(const Vector3&)) {
    TweenState& t = TweenRunner::Get().Add(owner);
    t.duration = duration;
    // Shared between the two callbacks: begin fills it in and apply reads it on every step.
    auto from = std::make_shared<Vector3>();
    Ref<GameObject> ref(owner);
    t.begin = [from, ref, get] {
        if (ref) *from = (ref->transform().*get)();
    };
    t.apply = [from, to, ref, set](float k) {
        // The owner is checked again here because it may have gone since begin ran.
        if (ref) (ref->transform().*set)(*from + (to - *from) * k);
    };
    return TweenBuilder(t.id);
}

}  // namespace

TweenBuilder Tween::Value(GameObject* owner, float from, float to, float duration,
                          std::function<void(float)> set) {
    return MakeLerp(owner, from, to, duration, std::move(set));
}

TweenBuilder Tween::Value(GameObject* owner, const Color& from, const Color& to, float duration,
                          std::function<void(const Color&)> set) {
    return MakeLerp(owner, from, to, duration, std::move(set));
}

TweenBuilder Tween::Value(GameObject* owner, const Vector3& from, const Vector3& to, float duration,
                          std::function<void(const Vector3&)> set) {
    return MakeLerp(owner, from, to, duration, std::move(set));
}

TweenBuilder Tween::Value(GameObject* owner, const Vector2& from, const Vector2& to, float duration,
                          std::function<void(const Vector2&)> set) {
    return MakeLerp(owner, from, to, duration, std::move(set));
}

TweenBuilder Tween::Run(GameObject* owner, float duration, std::function<void()> begin,
                        std::function<void(float)> apply) {
    TweenState& t = TweenRunner::Get().Add(owner);
    t.duration = duration;
    t.begin = std::move(begin);
    t.apply = std::move(apply);
    return TweenBuilder(t.id);
}

TweenBuilder Tween::Scale(GameObject* owner, const Vector3& to, float duration) {
    return MakeTransformTween(owner, to, duration, &Transform::localScale, &Transform::setLocalScale);
}

TweenBuilder Tween::MoveLocal(GameObject* owner, const Vector3& to, float duration) {
    return MakeTransformTween(owner, to, duration, &Transform::localPosition, &Transform::setLocalPosition);
}

// Uses a tween with no apply and no duration, so the step that uses up the delay also completes
// it. A delay of 0 still waits for the next tick rather than calling at once.
TweenBuilder Tween::DelayedCall(GameObject* owner, float delay, std::function<void()> call) {
    TweenState& t = TweenRunner::Get().Add(owner);
    t.delay = std::max(0.0f, delay);
    t.duration = 0.0f;
    t.complete = std::move(call);
    return TweenBuilder(t.id);
}

bool Tween::Cancel(TweenId id) {
    return TweenRunner::Get().Cancel(id);
}
int Tween::Cancel(const GameObject* owner) {
    return TweenRunner::Get().Cancel(owner);
}
void Tween::CancelAll() {
    TweenRunner::Get().CancelAll();
}
bool Tween::IsTweening(TweenId id) {
    return TweenRunner::Get().Find(id) != nullptr;
}
bool Tween::IsTweening(const GameObject* owner) {
    return TweenRunner::Get().Any(owner);
}
int Tween::RunningCount() {
    return TweenRunner::Get().Count();
}
void Tween::Init(int capacity) {
    TweenRunner::Get().Reserve(capacity);
}
int Tween::capacity() {
    return TweenRunner::Get().capacity();
}

TweenBuilder& TweenBuilder::SetEase(Ease e) {
    if (TweenState* t = TweenRunner::Get().Find(id_)) t->ease = e;
    return *this;
}
// A negative delay is treated as none.
TweenBuilder& TweenBuilder::SetDelay(float s) {
    if (TweenState* t = TweenRunner::Get().Find(id_)) t->delay = std::max(0.0f, s);
    return *this;
}
TweenBuilder& TweenBuilder::SetUseRealTime(bool realTime) {
    if (TweenState* t = TweenRunner::Get().Find(id_)) t->realTime = realTime;
    return *this;
}
TweenBuilder& TweenBuilder::SetOnComplete(std::function<void()> fn) {
    if (TweenState* t = TweenRunner::Get().Find(id_)) t->complete = std::move(fn);
    return *this;
}
// The count is of runs after the first, so 0 plays once.
TweenBuilder& TweenBuilder::SetRepeat(int count) {
    if (TweenState* t = TweenRunner::Get().Find(id_)) t->repeat = count;
    return *this;
}
TweenBuilder& TweenBuilder::SetPingPong(bool p) {
    if (TweenState* t = TweenRunner::Get().Find(id_)) t->pingPong = p;
    return *this;
}

}  // namespace engine
