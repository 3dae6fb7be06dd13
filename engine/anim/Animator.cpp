/*
 * Runs an AnimatorController's state machine on one object tree. Evaluate steps the layers' play
 * heads and transitions, samples their curves into one pose, writes that pose to the objects and
 * only then calls the listeners of the events passed on the way. Parameters and layer state are
 * built on first use by EnsureRuntime, so calls made before Awake work. Curve targets are looked
 * up once per clip and kept; bindingsVersion_ rises when they may have changed, which is how the
 * per-layer sample memo learns that it is stale.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/detail/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// A tiny looping clip under a long frame would otherwise fire the same event dozens of times.
constexpr size_t kMaxEventsPerStep = 64;
// Events sit at float times; a state entered at a double time counts them as "at the start" within this.
constexpr double kEntryTolerance = 1e-5;

// Floor rather than a remainder keeps the result in range for negative times as well: with a
// length of 0.5, both 1.3 and -0.2 give 0.3.
double Wrap(double t, double length) {
    return t - std::floor(t / length) * length;
}

// Where in its clip a state's play head is, in seconds.
double ClipTime(const AnimatorState& state, double time) {
    double len = state.clip ? state.clip->length() : 0.0;
    // A state without a clip, or with one of no length, sits at 0; this also keeps Wrap from
    // dividing by zero.
    if (len <= 0.0) return 0.0;
    if (state.loops()) return Wrap(time, len);
    // The head of a state that doesn't loop may run on past the end, so the last pose is held here
    // by clamping.
    return std::clamp(time, 0.0, len);
}

bool IsTransformProp(Prop p) {
    // Depends on the order of Prop: the nine transform channels come first, Active and Custom
    // after them.
    return p <= Prop::RotationZ;
}

float ReadBuiltIn(const GameObject& go, Prop p) {
    const Transform& t = go.transform();
    switch (p) {
        case Prop::PositionX:
            return t.localPosition().x;
        case Prop::PositionY:
            return t.localPosition().y;
        case Prop::PositionZ:
            return t.localPosition().z;
        case Prop::ScaleX:
            return t.localScale().x;
        case Prop::ScaleY:
            return t.localScale().y;
        case Prop::ScaleZ:
            return t.localScale().z;
        case Prop::RotationX:
            return t.localEulerAngles().x;
        case Prop::RotationY:
            return t.localEulerAngles().y;
        case Prop::RotationZ:
            return t.localEulerAngles().z;
        case Prop::Active:
            return go.activeSelf() ? 1.0f : 0.0f;
        case Prop::Custom:
            break;
    }
    return 0.0f;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {}

Animator::~Animator() = default;

// boundMemo_ points into bound_, so the two are emptied together. The new controller starts with
// default parameters and default states; nothing carries over from the old one.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    bound_.clear();
    boundMemo_ = {};
    ++bindingsVersion_;
    runtimeReady_ = false;
    EnsureRuntime();
}

std::string Animator::Describe() const {
    std::string s = "Animator on '";
    s += gameObject() ? gameObject()->name : std::string("?");
    s += "'";
    if (controller_) s += " (controller '" + controller_->name() + "')";
    return s;
}

// insert reports whether the key is new, so each key logs a single time for this animator, even
// when the call repeats every frame.
void Animator::LogOnce(const std::string& key, const std::string& line) const {
    if (logged_.insert(key).second) Log::Warning(line);
}

bool Animator::EnsureRuntime() const {
    if (!controller_) return false;
    if (!runtimeReady_) ResetRuntime();
    return true;
}

// Puts parameters, current states, fades and layer weights back to what the controller defines.
// Curve targets in bound_ are left alone, since they don't depend on the playback position.
void Animator::ResetRuntime() const {
    runtimeReady_ = true;
    params_.assign(controller_->parameters().size(), ParamValue{});
    for (size_t i = 0; i < params_.size(); ++i) {
        const AnimatorParameter& p = controller_->parameters()[i];
        params_[i].f = p.defaultFloat;
        params_[i].i = p.defaultInt;
        // Only a Bool takes its default flag; a Trigger starts unset whatever its defaultBool
        // says.
        params_[i].b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    }
    layers_.assign(static_cast<size_t>(controller_->layerCount()), LayerRun{});
    for (int i = 0; i < controller_->layerCount(); ++i) {
        const AnimatorLayer& layer = controller_->layer(i);
        LayerRun& run = layers_[static_cast<size_t>(i)];
        // Points into the controller, which controller_ keeps alive for as long as the layer runs
        // refer to it.
        run.def = &layer;
        int count = static_cast<int>(layer.states.size());
        // A layer without states gets -1, which the stepping and sampling code checks for; a
        // default outside the list is moved to the nearest state.
        run.current.state = count == 0 ? -1 : std::clamp(layer.defaultState, 0, count - 1);
        run.weight = layer.weight;
    }
}

void Animator::Awake() {
    // The flag keeps this animator from being added to the system twice should Awake run again.
    if (!registered_) {
        registered_ = true;
        detail::AnimatorSystem::Get().Add(this);
    }
    EnsureRuntime();
}

// Unless told to keep its state, a disabled animator is reset at once, so it resumes from its
// default states, and parameters set before the disabling are lost.
void Animator::OnDisable() {
    if (!keepStateOnDisable && controller_) ResetRuntime();
}

// ---- parameters -----------------------------------------------------------------------------------

int Animator::Param(std::string_view name, AnimatorParameterType type, const char* call) const {
    // Common gate of the parameter calls: returns an index into params_, or -1 after logging when
    // there is no controller, no such name or another type. Setters then do nothing and getters
    // report false or 0.
    if (!EnsureRuntime()) {
        LogOnce("no-controller",
                Describe() + ": " + call + "(\"" + std::string(name) + "\") without a controller; ignored");
        return -1;
    }
    int index = controller_->FindParameter(name);
    if (index < 0) {
        LogOnce("param:" + std::string(name),
                Describe() + ": " + call + "(\"" + std::string(name) + "\"): no such parameter; ignored");
        return -1;
    }
    AnimatorParameterType actual = controller_->parameters()[static_cast<size_t>(index)].type;
    if (actual != type) {
        LogOnce("type:" + std::string(name), Describe() + ": " + call + "(\"" + std::string(name) +
                                                 "\"): the parameter is a " + ToString(actual) + "; ignored");
        return -1;
    }
    return index;
}

// The flag stays up until a transition that tests it is taken or ResetTrigger clears it, so a
// trigger set early waits for a state that listens to it.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        params_[static_cast<size_t>(i)].b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        params_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
void Animator::SetFloat(std::string_view name, float value) {
    int i = Param(name, AnimatorParameterType::Float, "SetFloat");
    if (i < 0) return;
    // With NaN stored, both Greater and Less would fail until the next valid value, so the old
    // value stays.
    if (std::isnan(value)) {
        LogOnce("nan:" + std::string(name),
                Describe() + ": SetFloat(\"" + std::string(name) + "\") with NaN; keeping the old value");
        return;
    }
    params_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Param(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        params_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// ---- states ---------------------------------------------------------------------------------------

int Animator::layerCount() const {
    return controller_ ? controller_->layerCount() : 0;
}

// Jumps to a state without a fade. Layer -1 takes the first layer that has a state of that name;
// normalizedTime counts in clip lengths.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!EnsureRuntime()) {
        LogOnce("no-controller",
                Describe() + ": Play(\"" + std::string(stateName) + "\") without a controller; ignored");
        return;
    }
    int layerIndex = -1, state = -1;
    if (layer == -1) {
        for (int l = 0; l < controller_->layerCount() && state < 0; ++l) {
            state = controller_->layer(l).FindState(stateName);
            if (state >= 0) layerIndex = l;
        }
    } else if (layer >= 0 && layer < controller_->layerCount()) {
        layerIndex = layer;
        state = controller_->layer(layer).FindState(stateName);
    } else {
        LogOnce("layer:" + std::to_string(layer),
                Describe() + ": Play on layer " + std::to_string(layer) + ", which does not exist; ignored");
        return;
    }
    if (state < 0) {
        LogOnce("state:" + std::string(stateName),
                Describe() + ": Play(\"" + std::string(stateName) + "\"): no such state; ignored");
        return;
    }
    LayerRun& run = layers_[static_cast<size_t>(layerIndex)];
    const AnimatorState& st = controller_->layer(layerIndex).states[static_cast<size_t>(state)];
    double start = 0.0;
    // Negative infinity means "be in this state": a running fade is cut off, but if the state is
    // already current its play head is left where it is. A different state starts at 0.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        run.previous.state = -1;
        if (run.current.state == state) return;
    } else if (std::isnan(normalizedTime) || std::isinf(normalizedTime)) {
        LogOnce("play-time", Describe() + ": Play(\"" + std::string(stateName) +
                                 "\") with a normalised time that is not a number; starting at 0");
    } else {
        // With an effective length of 0.4 s, 0.5 starts at 0.2 s. A negative start is kept for a
        // loop, where -0.25 becomes -0.1 s and samples at 0.3 s, and is raised to 0 otherwise.
        start = static_cast<double>(normalizedTime) * st.effectiveLength();
        if (!st.loops()) start = std::max(start, 0.0);
    }
    run.current = {state, start};
    run.previous.state = -1;
    run.fadeElapsed = run.fadeDuration = 0.0f;
    // The next StepLayer then fires the events at the start time and doesn't advance the head, so
    // the starting pose itself is shown for one step.
    run.entering = true;
    // Objects may have been destroyed since this clip last played, so its dead targets are marked
    // for a new lookup.
    RefreshBindings(st);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!EnsureRuntime()) {
        LogOnce("no-controller", Describe() + ": GetCurrentStateInfo without a controller; reads no state");
        return info;
    }
    if (layer < 0 || layer >= controller_->layerCount()) {
        LogOnce("info-layer:" + std::to_string(layer),
                Describe() + ": GetCurrentStateInfo(" + std::to_string(layer) + "): no such layer");
        return info;
    }
    // During a fade this describes the incoming state, because Enter makes that one current
    // straight away.
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    if (run.current.state < 0) return info;
    const AnimatorState& st = controller_->layer(layer).states[static_cast<size_t>(run.current.state)];
    info.name = st.name;
    // Not limited to 1: a head at 0.9 s in a 0.4 s state reads 2.25, whether or not the state
    // loops.
    info.normalizedTime = static_cast<float>(run.current.time / st.effectiveLength());
    info.length = st.clip ? st.clip->length() : 0.0f;
    info.speed = st.speed;
    info.loop = st.loops();
    return info;
}

bool Animator::IsInTransition(int layer) const {
    if (!EnsureRuntime() || layer < 0 || layer >= controller_->layerCount()) return false;
    return layers_[static_cast<size_t>(layer)].previous.state >= 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!EnsureRuntime() || layer < 0 || layer >= controller_->layerCount()) {
        LogOnce("weight-layer:" + std::to_string(layer),
                Describe() + ": SetLayerWeight(" + std::to_string(layer) + "): no such layer; ignored");
        return;
    }
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    // NaN keeps the weight held so far. The override flag is raised in any case, and from then on
    // the layer's weight parameter is ignored until the runtime is reset.
    run.weight = std::isnan(weight) ? run.weight : std::clamp(weight, 0.0f, 1.0f);
    run.weightOverridden = true;
}

float Animator::GetLayerWeight(int layer) const {
    if (!EnsureRuntime() || layer < 0 || layer >= controller_->layerCount()) return 0.0f;
    return LayerWeight(layers_[static_cast<size_t>(layer)]);
}

// Three sources in order: a weight set by call, then the layer's weight parameter, then the
// layer's fixed weight. Only the parameter needs clamping here, as SetLayerWeight clamps its own.
float Animator::LayerWeight(const LayerRun& run) const {
    if (!run.weightOverridden && run.def->weightParameter >= 0)
        return std::clamp(params_[static_cast<size_t>(run.def->weightParameter)].f, 0.0f, 1.0f);
    return run.weight;
}

// ---- events ---------------------------------------------------------------------------------------

int Animator::AddEventListener(std::string eventName, EventHandler handler) {
    return AddEventListener(nullptr, std::move(eventName), std::move(handler));
}

// Returns the id for RemoveEventListener, or 0 when the request is refused. Listeners with an
// owner stop being called once that owner is gone.
int Animator::AddEventListener(Component* owner, std::string eventName, EventHandler handler) {
    if (!handler || eventName.empty()) {
        Log::Warning(Describe(), ": AddEventListener needs an event name and a handler; ignored");
        return 0;
    }
    int id = nextListenerId_++;
    // Whether there was an owner is stored apart from the Ref, because a Ref whose target has died
    // also reads as null and would pass for a listener without an owner.
    listeners_.push_back(
        {id, std::move(eventName), owner != nullptr, Ref<Component>(owner), std::move(handler)});
    return id;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Animator::RemoveEventListeners(const Component* owner) {
    // Listeners registered without an owner are left in place; those can be removed by id.
    std::erase_if(listeners_, [owner](const Listener& l) { return l.owned && l.owner.get() == owner; });
}

void Animator::Dispatch() {
    if (pending_.empty()) return;
    std::vector<Pending> batch;
    // Taking the whole queue first lets a handler call Evaluate: the inner call fills and empties
    // pending_ while this loop goes on over its own batch.
    batch.swap(pending_);
    std::vector<EventHandler> handlers;
    for (Pending& p : batch) {
        p.event.animator = this;
        // Points into the batch, which is why the name is valid only while the handler runs.
        p.event.stateName = &p.stateName;
        // Copied first: a handler may add or remove listeners.
        handlers.clear();
        for (const Listener& l : listeners_)
            if (l.name == p.event.name && (!l.owned || l.owner.alive())) handlers.push_back(l.handler);
        if (handlers.empty())
            LogOnce("event:" + p.event.name, Describe() + ": event '" + p.event.name + "' of state '" +
                                                 p.stateName + "' has no listener");
        for (const EventHandler& h : handlers)
            h(p.event);
    }
    // Dead owners' listeners are removed after all handlers have run, not while the list is being
    // searched.
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
}

// Queues the events that the head passes between two times, in playback order. Forward steps take
// times after "from" up to and including "to", and backward steps mirror that, so neighbouring
// steps don't fire an event twice.
void Animator::CollectEvents(const AnimatorState& state, double from, double to, bool entry) {
    if (!state.clip || state.clip->events().empty()) return;
    const std::vector<AnimationEvent>& events = state.clip->events();
    const double len = state.clip->length();
    auto push = [&](const AnimationEvent& e) { pending_.push_back({e, state.name}); };

    // A normal step leaves out its own starting time, so without this pass an event at time 0 of a
    // freshly entered state would be missed. The tolerance absorbs the gap between an event time
    // stored as float and a start computed as double.
    if (entry) {
        double at = ClipTime(state, from);
        for (const AnimationEvent& e : events)
            if (std::abs(static_cast<double>(e.time) - at) <= kEntryTolerance) push(e);
        return;
    }
    if (to == from) return;

    if (!state.loops() || len <= 0.0) {
        // Clamping both ends silences a head that runs on after the end. In a 1 s clip, a step
        // from 0.9 to 1.1 becomes 0.9 to 1 and fires an event at 1; the next, 1.1 to 1.2, becomes
        // 1 to 1 and fires nothing.
        double a = std::clamp(from, 0.0, std::max(len, 0.0)), b = std::clamp(to, 0.0, std::max(len, 0.0));
        if (b > a) {
            for (const AnimationEvent& e : events)
                if (e.time > a && e.time <= b) push(e);
        } else if (b < a) {
            // Playing backwards meets the later events first, so the sorted list is walked from
            // its end.
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (it->time >= b && it->time < a) push(*it);
        }
        return;
    }

    // A looping clip: every crossing of te + k * len counts, in the order playback meets them.
    struct Crossing {
        double at;
        size_t index;
    };
    std::vector<Crossing> crossings;
    const bool forward = to > from;
    for (size_t i = 0; i < events.size(); ++i) {
        double te = events[i].time;
        double kMin, kMax;
        if (forward) {
            // kMin and kMax are the first and last passes on which this event is met. With a
            // length of 1, an event at 0.25 and a step from 0.2 to 2.3, they are 0 and 2, so it
            // fires at 0.25, 1.25 and 2.25.
            kMin = std::floor((from - te) / len) + 1.0;
            kMax = std::floor((to - te) / len);
        } else {
            // Backwards the bounds swap sides: from 1.25 to 0.25 the same event gets 0 and 0,
            // firing at 0.25 but not again at 1.25, where the step began.
            kMin = std::ceil((to - te) / len);
            kMax = std::ceil((from - te) / len) - 1.0;
        }
        // Each event offers at most the cap, nearest first, so the cut below keeps the earliest overall.
        for (size_t n = 0; n <= kMaxEventsPerStep && kMin + static_cast<double>(n) <= kMax; ++n) {
            double k = forward ? kMin + static_cast<double>(n) : kMax - static_cast<double>(n);
            crossings.push_back({te + k * len, i});
        }
    }
    // Crossings were gathered event by event, so they are sorted into playback order; the stable
    // sort keeps the clip's order for events that coincide.
    std::stable_sort(crossings.begin(), crossings.end(), [forward](const Crossing& x, const Crossing& y) {
        return forward ? x.at < y.at : x.at > y.at;
    });
    // The loop above allows each event one crossing more than the cap, so even a single event that
    // floods makes the list too long and gets reported here.
    if (crossings.size() > kMaxEventsPerStep) {
        crossings.resize(kMaxEventsPerStep);
        LogOnce("event-flood:" + state.name,
                Describe() + ": state '" + state.name +
                    "' loops faster than its events can follow; some were dropped");
    }
    for (const Crossing& c : crossings)
        push(events[c.index]);
}

// ---- evaluation -----------------------------------------------------------------------------------

void Animator::Evaluate(float seconds) {
    // Writing the pose can activate objects, whose hooks may call back into this animator; a
    // nested pass would overwrite the pose and scratch lists still in use.
    if (evaluating_) {
        LogOnce("reentry", Describe() + ": Evaluate called from inside its own evaluation; ignored");
        return;
    }
    if (!EnsureRuntime()) return;
    if (!std::isfinite(seconds)) {
        LogOnce("bad-dt", Describe() + ": asked to advance by a time that is not a number; holding still");
        seconds = 0.0f;
    }
    // A speed that isn't finite stands still. A step of 0 still tests transitions and writes the
    // pose.
    float rate = std::isfinite(speed) ? speed : 0.0f;
    float dt = seconds * rate;

    evaluating_ = true;
    pending_.clear();
    const int layers = static_cast<int>(layers_.size());
    // The layers step first and are sampled afterwards, so parameters used as layer weights are
    // read once transitions are settled.
    for (int l = 0; l < layers; ++l)
        StepLayer(l, dt);
    pose_.clear();
    for (int l = 0; l < layers; ++l)
        SampleLayer(l, pose_);
    Apply(pose_);
    // Lowered before Dispatch so that event handlers may themselves call Evaluate.
    evaluating_ = false;
    Dispatch();
}

void Animator::AdvanceHead(const AnimatorState& state, PlayHead& head, float dt, bool fire) {
    double from = head.time;
    double to = from + static_cast<double>(dt) * state.speed;
    // Only the lower end is limited here. Letting the time grow past the clip's end is what allows
    // an exit time above 1 to be reached by a state that doesn't loop.
    if (!state.loops()) to = std::max(to, 0.0);
    head.time = to;
    if (fire) CollectEvents(state, from, to, false);
}

// True when all conditions and the exit time, if there is one, are met. A transition with neither
// holds at once.
bool Animator::Holds(const AnimatorStateTransition& t, const AnimatorState& from, const PlayHead& head,
                     double prevNormalized) const {
    for (const AnimatorCondition& c : t.conditions) {
        // A condition that isn't tied to a parameter can't be met, so the whole transition is
        // blocked.
        if (c.parameter < 0) return false;
        const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
        bool isInt =
            controller_->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = isInt ? v.i > c.threshold : v.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = isInt ? v.i < c.threshold : v.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Compares whole numbers: the threshold loses its fraction, so 2.9 tests for 2.
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime) {
        // Take a loop with exit time 0.75. A step from 0.7 to 0.8 opens it because it began before
        // 0.75; 1.7 to 1.8 opens it again, as the floors of 0.95 and 1.05 differ; 1.8 to 1.9
        // doesn't, since both floors are 1.
        double now = head.time / from.effectiveLength();
        double e = t.exitTime;
        if (now < e) return false;
        // A loop offers its exit once per pass; a clip that has ended keeps it open.
        if (from.loops() && !(prevNormalized < e || std::floor(now - e) > std::floor(prevNormalized - e)))
            return false;
    }
    return true;
}

// Lowers just the triggers that the taken transition tested; others stay set. This takes effect at
// once, so a later layer in the same step no longer sees a trigger that an earlier layer used.
void Animator::Consume(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.parameter >= 0 && controller_->parameters()[static_cast<size_t>(c.parameter)].type ==
                                    AnimatorParameterType::Trigger)
            params_[static_cast<size_t>(c.parameter)].b = false;
}

// Advances one layer by one step and takes at most one transition. Events of the time just played
// are queued before those of the state being entered, so listeners hear them in that order.
void Animator::StepLayer(int layerIndex, float dt) {
    LayerRun& run = layers_[static_cast<size_t>(layerIndex)];
    if (run.current.state < 0) return;
    const AnimatorLayer& layer = *run.def;
    const AnimatorState& cur = layer.states[static_cast<size_t>(run.current.state)];
    const double len = cur.effectiveLength();

    // Must be read before the head moves; Holds compares it with the new position to see whether a
    // loop has just passed its exit time.
    double prevNormalized = run.current.time / len;
    if (run.entering) {
        run.entering = false;
        CollectEvents(cur, run.current.time, run.current.time, true);
    } else {
        AdvanceHead(cur, run.current, dt, true);
    }
    // The outgoing state keeps playing and firing its events during the fade. The fade counts the
    // size of the step, so it also finishes when the animator runs backwards.
    if (run.previous.state >= 0) {
        AdvanceHead(layer.states[static_cast<size_t>(run.previous.state)], run.previous, dt, true);
        run.fadeElapsed += std::abs(dt);
        if (run.fadeElapsed >= run.fadeDuration) run.previous.state = -1;
    }

    const AnimatorStateTransition* chosen = nullptr;
    for (const AnimatorStateTransition& t : layer.anyStateTransitions) {
        // A transition from any state into the current one would otherwise restart it on each step
        // while its conditions hold, hence the explicit permission.
        if (t.destination < 0 || (t.destination == run.current.state && !t.canTransitionToSelf)) continue;
        if (Holds(t, cur, run.current, prevNormalized)) {
            chosen = &t;
            break;
        }
    }
    // The state's own transitions are tried only when no any-state transition applied; within each
    // list the first match wins.
    if (!chosen)
        for (const AnimatorStateTransition& t : cur.transitions)
            if (t.destination >= 0 && Holds(t, cur, run.current, prevNormalized)) {
                chosen = &t;
                break;
            }
    if (!chosen) return;
    Consume(*chosen);
    const AnimatorState& dst = layer.states[static_cast<size_t>(chosen->destination)];
    // The offset is a fraction of the destination's length: 0.5 of a 0.4 s state starts it at 0.2
    // s.
    Enter(layerIndex, chosen->destination, chosen->offset * dst.effectiveLength(), chosen->duration);
}

// Makes a state current as part of a transition, fading from the old one when a fade time is
// given. Unlike Play, it may leave a previous state running.
void Animator::Enter(int layerIndex, int state, double startTime, float fade) {
    LayerRun& run = layers_[static_cast<size_t>(layerIndex)];
    const AnimatorState& st = run.def->states[static_cast<size_t>(state)];
    if (fade > 0.0f && run.current.state >= 0) {
        // Only one outgoing state is kept. If a fade is interrupted, the state that was fading in
        // becomes the outgoing one and the older one is dropped.
        run.previous = run.current;
        run.fadeElapsed = 0.0f;
        run.fadeDuration = fade;
    } else {
        run.previous.state = -1;
    }
    run.current = {state, st.loops() ? startTime : std::max(startTime, 0.0)};
    // The entry events are queued right here, so the next step must advance normally rather than
    // fire them again.
    run.entering = false;
    RefreshBindings(st);
    CollectEvents(st, run.current.time, run.current.time, true);
}

// ---- sampling -------------------------------------------------------------------------------------

namespace {
// Two pose entries compete when they write the same channel of the same object. Custom ones must
// also match in component and property name, since one object can carry several animatable
// components.
template <class PoseValueT>
bool SameTarget(const PoseValueT& a, const PoseValueT& b) {
    if (a.go != b.go || a.prop != b.prop) return false;
    if (a.prop != Prop::Custom) return true;
    return a.bound->animatable == b.bound->animatable && *a.property == *b.property;
}
// Returns a pointer into the list, valid only until something is appended to it.
template <class PoseValueT>
PoseValueT* FindSame(std::vector<PoseValueT>& in, const PoseValueT& v) {
    for (PoseValueT& p : in)
        if (SameTarget(p, v)) return &p;
    return nullptr;
}
}  // namespace

// Gives the targets of a clip's curves, one per binding and in the same order. New entries start
// out not yet looked up.
std::vector<Animator::Bound>& Animator::BindingsFor(const AnimationClip& clip) {
    std::vector<Bound>* found = nullptr;
    // A few recently used clips are checked here before the map. The stored pointers need the map
    // to leave its entries where they are.
    for (const BoundMemo& m : boundMemo_)
        if (m.clip == &clip) found = m.bounds;
    if (!found) {
        found = &bound_[&clip];
        // Slots are reused in turn, so the oldest entry gives way.
        boundMemo_[boundMemoNext_++ % boundMemo_.size()] = {&clip, found};
    }
    std::vector<Bound>& v = *found;
    if (v.size() != clip.bindings().size()) v.resize(clip.bindings().size());
    return v;
}

// Runs when a state is entered. Curves whose target is gone are marked for another lookup, and so
// are those that found none before, so an object added later is picked up on the next entry.
void Animator::RefreshBindings(const AnimatorState& state) {
    if (!state.clip) return;
    auto it = bound_.find(state.clip.get());
    if (it == bound_.end()) return;
    const std::vector<CurveBinding>& defs = state.clip->bindings();
    for (size_t i = 0; i < it->second.size() && i < defs.size(); ++i) {
        Bound& b = it->second[i];
        // Curves not yet looked up need no mark, and broken ones stay off because their component
        // has refused the property.
        if (!b.attempted || b.broken) continue;
        bool gone = !b.target.alive() || (defs[i].prop == Prop::Custom && !b.component.alive());
        if (gone) {
            b.attempted = false;
            ++bindingsVersion_;
        }
    }
}

// Looks up the object and component that one curve drives, and reads the value the property has
// now. Failure leaves the target empty, which SampleState skips.
void Animator::Resolve(const AnimationClip& clip, size_t index, Bound& b) {
    const CurveBinding& def = clip.bindings()[index];
    ++bindingsVersion_;
    // Set before the search so that a failed lookup isn't repeated each frame.
    b.attempted = true;
    b.target.reset();
    b.component.reset();
    b.animatable = nullptr;
    Transform* t = def.path.empty() ? &transform() : transform().Find(def.path);
    if (!t || t->gameObject()->isDestroying()) {
        if (!b.logged)
            Log::Warning(Describe(), ": clip '", clip.name(), "' animates '", def.path,
                         "', which is not below it; that curve is skipped");
        b.logged = true;
        return;
    }
    GameObject* go = t->gameObject();
    if (def.prop != Prop::Custom) {
        // The rest value is what a partly weighted layer blends from when no layer below drives
        // this property.
        b.rest = ReadBuiltIn(*go, def.prop);
        b.target = go;
        return;
    }
    Component* comp = nullptr;
    Animatable* anim = nullptr;
    if (def.findComponent) {
        comp = def.findComponent(*go);
        anim = dynamic_cast<Animatable*>(comp);
    } else {
        for (const auto& c : go->components()) {
            if (c->isDestroying()) continue;
            auto* a = dynamic_cast<Animatable*>(c.get());
            // Tests whether a value came back at all, so a property that currently reads 0 still
            // counts as known.
            if (a && a->GetAnimatedFloat(def.property)) {
                comp = c.get();
                anim = a;
                break;
            }
        }
    }
    if (!anim) {
        if (!b.logged)
            Log::Warning(Describe(), ": clip '", clip.name(), "' animates '", def.property, "' of ",
                         def.kindName.empty() ? std::string("an animatable component") : def.kindName,
                         " on '", def.path.empty() ? go->name : def.path,
                         "', which has none; that curve is skipped");
        b.logged = true;
        return;
    }
    // A component of the right kind that doesn't know the property gets 0 here; the curve is
    // switched off later, if Apply's write is refused.
    b.rest = anim->GetAnimatedFloat(def.property).value_or(0.0f);
    b.component = comp;
    b.animatable = anim;
    b.target = go;
}

// Appends one value per usable curve at the given time, looking up targets on first use. The
// entries point into the clip and its bindings, so they are only good while both stay in place.
void Animator::SampleState(const AnimatorState& state, double time, std::vector<PoseValue>& out) {
    if (!state.clip) return;
    const AnimationClip& clip = *state.clip;
    std::vector<Bound>& bounds = BindingsFor(clip);
    const float t = static_cast<float>(ClipTime(state, time));
    const std::vector<CurveBinding>& defs = clip.bindings();
    for (size_t i = 0; i < defs.size(); ++i) {
        Bound& b = bounds[i];
        if (!b.attempted) Resolve(clip, i, b);
        if (b.broken || !b.target.alive()) continue;
        if (defs[i].prop == Prop::Custom && !b.component.alive()) continue;
        float v = defs[i].curve.Evaluate(t);
        // Skipping NaN leaves the property to other layers or at its present value.
        if (std::isnan(v)) continue;
        out.push_back({b.target.get(), defs[i].prop, &defs[i].property, &b, v});
    }
}

// Samples the current state, reusing the last result while the head stands still, as in a finished
// clip that holds its last pose.
void Animator::SampleCurrent(LayerRun& run, std::vector<PoseValue>& out) {
    const AnimatorState& state = run.def->states[static_cast<size_t>(run.current.state)];
    if (!state.clip) return;
    const std::vector<CurveBinding>& defs = state.clip->bindings();
    const auto t = static_cast<float>(ClipTime(state, run.current.time));
    SampleMemo& m = run.memo;
    // The same state, clip time, binding version and curve list would give the same values.
    // Comparing the clip time, not the head's, makes a head running on past the end count as
    // still.
    const bool still = m.state == run.current.state && m.clipTime == t && m.bindings == bindingsVersion_ &&
                       m.defs == defs.data() && m.defCount == defs.size();
    // For a clip ending at 0.3 s, the first frame there notes the time, the second samples again
    // and stores the values, and the third is the first to reuse them.
    if (still && m.valid) {
        // Only a target that went since can make the full pass give less.
        bool allThere = true;
        for (const PoseValue& v : m.values) {
            const Bound& b = *v.bound;
            if (b.broken || !b.target.alive() || (v.prop == Prop::Custom && !b.component.alive())) {
                allThere = false;
                break;
            }
        }
        if (allThere) {
            out.insert(out.end(), m.values.begin(), m.values.end());
            return;
        }
    }
    // The list may already hold entries, so the start is noted and only this state's own values go
    // into the memo.
    const size_t first = out.size();
    // This may look up targets and raise bindingsVersion_, so the version is compared once more
    // before the result counts as reusable.
    SampleState(state, run.current.time, out);
    // Kept only once the time has stood still for a frame, so clips that play pay no copy.
    m.valid = still && m.bindings == bindingsVersion_;
    if (m.valid) m.values.assign(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    m.state = run.current.state;
    m.clipTime = t;
    m.bindings = bindingsVersion_;
    m.defs = defs.data();
    m.defCount = defs.size();
}

// Adds one layer to the pose. Its current and outgoing states are mixed first, then the result is
// laid over the layers below by its weight.
void Animator::SampleLayer(int layerIndex, std::vector<PoseValue>& out) {
    LayerRun& run = layers_[static_cast<size_t>(layerIndex)];
    if (run.current.state < 0) return;
    const AnimatorLayer& layer = *run.def;
    float weight = LayerWeight(run);
    // A layer without weight writes nothing, yet StepLayer has still moved it and queued its
    // events.
    if (weight <= 0.0f) return;

    layerPose_.clear();
    SampleCurrent(run, layerPose_);
    if (run.previous.state >= 0 && run.fadeDuration > 0.0f) {
        fadePose_.clear();
        SampleState(layer.states[static_cast<size_t>(run.previous.state)], run.previous.time, fadePose_);
        float f = std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f);
        // Fixes the range of the current state's own entries, so values appended below from the
        // outgoing state aren't taken for them.
        size_t own = layerPose_.size();
        for (const PoseValue& q : fadePose_) {
            PoseValue* p = nullptr;
            // Halfway through a fade from 10 to 20 this gives 15. A property that only the new
            // state drives isn't mixed and takes its full value from the first fade step.
            for (size_t i = 0; i < own; ++i)
                if (SameTarget(layerPose_[i], q)) p = &layerPose_[i];
            // A property only the old state drives keeps its value until the fade ends.
            if (p)
                p->value = Mathf::LerpUnclamped(q.value, p->value, f);
            else
                layerPose_.push_back(q);
        }
    }
    if (out.empty() && weight >= 1.0f) {
        // The first layer at full weight: the pose is this layer's, once no target is driven twice
        // (a later curve on the same target wins at the first one's place).
        bool twice = false;
        // Compares each pair; a duplicate sends the pose through the merging loop below, which
        // keeps one entry per target.
        for (size_t i = 0; i < layerPose_.size() && !twice; ++i)
            for (size_t j = i + 1; j < layerPose_.size() && !twice; ++j)
                twice = SameTarget(layerPose_[i], layerPose_[j]);
        if (!twice) {
            // Hands the finished list over without copying, and the emptied one comes back for the
            // next layer to use.
            out.swap(layerPose_);
            return;
        }
    }
    for (const PoseValue& v : layerPose_) {
        PoseValue* below = FindSame(out, v);
        // With 2 from the layers below, 6 from this one and a weight of 0.25, the result is 3.
        // When nothing below drives the property, the rest value takes the place of the 2.
        float base = below ? below->value : v.bound->rest;
        float value = weight >= 1.0f ? v.value : Mathf::LerpUnclamped(base, v.value, weight);
        if (below) {
            below->value = value;
        } else {
            out.push_back(v);
            out.back().value = value;
        }
    }
}

// Writes the pose in three rounds: custom properties, then transforms, then activation. Transform
// channels are gathered per object first, so three position curves cause one write rather than
// three.
void Animator::Apply(const std::vector<PoseValue>& pose) {
    writes_.clear();
    for (const PoseValue& p : pose) {
        if (IsTransformProp(p.prop)) {
            TransformWrite* w = nullptr;
            for (TransformWrite& x : writes_)
                if (x.go == p.go) w = &x;
            if (!w) {
                writes_.push_back({p.go, {}, 0});
                w = &writes_.back();
            }
            // The Prop number doubles as array slot and mask bit: position 0 to 2, scale 3 to 5,
            // rotation 6 to 8.
            int slot = static_cast<int>(p.prop);
            w->value[slot] = p.value;
            w->mask = static_cast<uint16_t>(w->mask | (1u << slot));
        } else if (p.prop == Prop::Custom) {
            if (!p.bound->animatable->SetAnimatedFloat(*p.property, p.value)) {
                // The refusal is remembered in the binding, so later passes skip this curve
                // instead of logging it each frame.
                p.bound->broken = true;
                ++bindingsVersion_;
                Log::Warning(Describe(), ": '", p.go->name, "' does not take the animated property '",
                             *p.property, "'; that curve is skipped");
            }
        }
    }
    for (const TransformWrite& w : writes_) {
        Transform& t = w.go->transform();
        // Replaces only the animated axes of a vector and tells whether any of them differed, so
        // axes without a curve keep their value and an unchanged transform isn't set again.
        auto apply3 = [&](int first, Vector3 v) {
            bool changed = false;
            for (int k = 0; k < 3; ++k)
                if (w.mask & (1u << (first + k)) && v[k] != w.value[first + k]) {
                    v[k] = w.value[first + k];
                    changed = true;
                }
            return std::pair{changed, v};
        };
        // The masks select the three groups of slots: 0x7 is bits 0 to 2, 0x38 bits 3 to 5 and
        // 0x1C0 bits 6 to 8.
        if (w.mask & 0x7u)
            if (auto [changed, v] = apply3(0, t.localPosition()); changed) t.setLocalPosition(v);
        if (w.mask & 0x38u)
            if (auto [changed, v] = apply3(3, t.localScale()); changed) t.setLocalScale(v);
        if (w.mask & 0x1C0u) {
            // Reading euler angles back from a quaternion can pick another of its equal decompositions;
            // start from what was written last so an unanimated axis does not jump.
            EulerMemo* memo = nullptr;
            for (EulerMemo& m : eulerMemo_)
                if (m.go.get() == w.go) memo = &m;
            // The remembered angles count only while the rotation is still the one written here;
            // if something else has turned the object, they are read afresh.
            Vector3 base = memo && memo->written == t.localRotation() ? memo->euler : t.localEulerAngles();
            auto [changed, e] = apply3(6, base);
            // Without a memo the rotation is written even if no axis changed, so that one exists
            // for the next frame.
            if (changed || !memo) {
                Quaternion q = Quaternion::Euler(e);
                t.setLocalRotation(q);
                if (!memo) {
                    // Entries of destroyed objects are cleared out only once the list has grown
                    // past 32, and only when a new one is about to be added.
                    if (eulerMemo_.size() > 32)
                        std::erase_if(eulerMemo_, [](const EulerMemo& m) { return !m.go; });
                    // Stores the rotation as the transform returns it, not q, so the equality test
                    // next frame compares like with like.
                    eulerMemo_.push_back({Ref<GameObject>(w.go), e, t.localRotation()});
                } else {
                    memo->euler = e;
                    memo->written = t.localRotation();
                }
            }
        }
    }
    // Activation last: it runs other components' hooks, which may read the values written above.
    for (const PoseValue& p : pose)
        if (p.prop == Prop::Active) {
            // Blended values matter here: an object at rest active (1) under a layer that switches
            // it off (0) with weight 0.25 gets 0.75 and stays active.
            bool on = p.value > 0.5f;
            // Calling SetActive only on a change keeps activation hooks from being triggered again
            // each frame.
            if (p.go->activeSelf() != on) p.go->SetActive(on);
        }
}

// Makes the next sampling look up each path again, for use after the object tree has changed. The
// lists themselves are kept, so the pointers in boundMemo_ stay valid, and a curve whose failure
// was already logged isn't logged again.
void Animator::Rebind() {
    ++bindingsVersion_;
    for (auto& [clip, bounds] : bound_)
        for (Bound& b : bounds)
            b.attempted = false;
    eulerMemo_.clear();
}

}  // namespace engine
