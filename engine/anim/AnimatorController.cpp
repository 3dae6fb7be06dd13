/*
 * Builds the data of a state machine through chained calls and checks names and numbers as they
 * arrive. Names are resolved to indices at the moment of the call, so parameters and states have
 * to be added before the transitions that use them. A bad call is logged and still returns a
 * usable object, with -1 standing for an index that could not be resolved. Layers, states and
 * transitions are appended to deques, so references returned earlier stay valid while more content
 * is added.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

const char* ToString(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    // Reached when the value matches no enumerator, as after a cast from a bad integer.
    return "?";
}

// ---- transitions ----------------------------------------------------------------------------------

AnimatorStateTransition& AnimatorStateTransition::AddCondition(std::string_view parameter,
                                                               AnimatorConditionMode mode, float threshold) {
    // Resolves the parameter name to an index and checks that its type suits the mode. When either
    // step fails the condition is still stored, with parameter -1. Dropping it would leave the
    // transition with fewer conditions or none, and it could then fire when it should not.
    AnimatorCondition c;
    c.mode = mode;
    c.threshold = threshold;
    if (!owner_) {
        // A transition handed out for a bad AddTransition call: keep it broken.
        conditions.push_back(c);
        return *this;
    }
    int index = owner_->FindParameter(parameter);
    if (index < 0) {
        Log::Error("AnimatorController '", owner_->name(), "': condition on unknown parameter '", parameter,
                   "'; the transition will never fire");
    } else {
        AnimatorParameterType type = owner_->parameters()[static_cast<size_t>(index)].type;
        bool fits = false;
        switch (mode) {
            case AnimatorConditionMode::If:
                // A trigger can be tested for being set but not for being unset, so If takes both
                // types and IfNot takes bool alone.
                fits = type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool;
                break;
            case AnimatorConditionMode::IfNot:
                fits = type == AnimatorParameterType::Bool;
                break;
            case AnimatorConditionMode::Greater:
            case AnimatorConditionMode::Less:
                fits = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                break;
            case AnimatorConditionMode::Equals:
            case AnimatorConditionMode::NotEqual:
                // Exact comparison is kept to ints; a float parameter has to use Greater or Less.
                fits = type == AnimatorParameterType::Int;
                break;
        }
        if (fits) {
            c.parameter = index;
        } else {
            Log::Error("AnimatorController '", owner_->name(), "': parameter '", parameter, "' is a ",
                       ToString(type), " and cannot be tested that way; the transition will never fire");
        }
    }
    conditions.push_back(c);
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::When(std::string_view p) {
    return AddCondition(p, AnimatorConditionMode::If, 0.0f);
}
AnimatorStateTransition& AnimatorStateTransition::WhenNot(std::string_view p) {
    return AddCondition(p, AnimatorConditionMode::IfNot, 0.0f);
}
AnimatorStateTransition& AnimatorStateTransition::WhenGreater(std::string_view p, float threshold) {
    return AddCondition(p, AnimatorConditionMode::Greater, threshold);
}
AnimatorStateTransition& AnimatorStateTransition::WhenLess(std::string_view p, float threshold) {
    return AddCondition(p, AnimatorConditionMode::Less, threshold);
}
AnimatorStateTransition& AnimatorStateTransition::WhenEquals(std::string_view p, int value) {
    // The int travels in the float threshold, which holds whole numbers exactly up to 16777216 in
    // magnitude.
    return AddCondition(p, AnimatorConditionMode::Equals, static_cast<float>(value));
}
AnimatorStateTransition& AnimatorStateTransition::WhenNotEqual(std::string_view p, int value) {
    return AddCondition(p, AnimatorConditionMode::NotEqual, static_cast<float>(value));
}

AnimatorStateTransition& AnimatorStateTransition::ExitTime(float normalisedTime) {
    // Written as a negated >= so that NaN, which fails the comparison, is caught together with
    // negatives. -0.5, NaN and infinity become 1, while 2.5 passes unchanged because there is no
    // upper limit.
    if (!(normalisedTime >= 0.0f) || std::isinf(normalisedTime)) {
        Log::Warning("Animator transition: exit time ", normalisedTime, " is not a normalised time; using 1");
        normalisedTime = 1.0f;
    }
    // Set for a replaced value too, so a bad number still leaves the transition waiting for the
    // end of one play.
    hasExitTime = true;
    exitTime = normalisedTime;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::Duration(float seconds) {
    // Negative, NaN and infinite durations all become 0; an infinite cross-fade would have no end.
    if (!(seconds >= 0.0f) || std::isinf(seconds)) {
        Log::Warning("Animator transition: duration ", seconds, " s is not a duration; switching at once");
        seconds = 0.0f;
    }
    duration = seconds;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::Offset(float normalisedTime) {
    // The fallback is the start of the destination, so 0 here where ExitTime uses 1.
    if (!(normalisedTime >= 0.0f) || std::isinf(normalisedTime)) {
        Log::Warning("Animator transition: offset ", normalisedTime, " is not a normalised time; using 0");
        normalisedTime = 0.0f;
    }
    offset = normalisedTime;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::CanTransitionToSelf(bool can) {
    canTransitionToSelf = can;
    return *this;
}

// ---- states and layers ----------------------------------------------------------------------------

float AnimatorState::effectiveLength() const {
    // A missing clip and a clip of length 0 both give 1, so the result is above zero and can be
    // divided by. A clip of 2.5 s gives 2.5.
    float len = clip ? clip->length() : 0.0f;
    return len > 0.0f ? len : 1.0f;
}

AnimatorState& AnimatorState::Speed(float s) {
    // Zero and negative speeds pass. NaN and the infinities are replaced because they would spoil
    // a clock multiplied by them.
    if (std::isnan(s) || std::isinf(s)) {
        Log::Warning("Animator state '", name, "': speed ", s, " is not a number; using 1");
        s = 1.0f;
    }
    speed = s;
    return *this;
}

AnimatorState& AnimatorState::Loop(bool l) {
    loop = l;
    return *this;
}

// Searches in the order of adding, so the first of two equal names wins; -1 means no match.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// ---- controller -----------------------------------------------------------------------------------

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
    // The base layer is made here because layer() and AddState fall back on layers_.front(), which
    // is undefined on an empty deque.
    layers_.emplace_back().name = "Base Layer";
}

AnimatorController& AnimatorController::AddParameter(AnimatorParameter p) {
    if (p.name.empty()) {
        Log::Error("AnimatorController '", name_, "': a parameter needs a name; ignored");
        return *this;
    }
    // Refusing a second declaration keeps the type and default that earlier conditions may already
    // have been checked against.
    if (int existing = FindParameter(p.name); existing >= 0) {
        Log::Error("AnimatorController '", name_, "': parameter '", p.name,
                   "' declared twice; keeping the first");
        return *this;
    }
    parameters_.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter({std::move(name), AnimatorParameterType::Trigger});
}
AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}
AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}
AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

// The index is stored in conditions and layer weights. It stays right because parameters_ grows at
// its end and nothing is removed or reordered.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimatorLayer& AnimatorController::layer(int i) const {
    // The range is tested before the cast, as -1 would turn into a huge size_t.
    if (i >= 0 && i < layerCount()) return layers_[static_cast<size_t>(i)];
    Log::Error("AnimatorController '", name_, "': layer ", i, " does not exist; reading the base layer");
    return layers_.front();
}

AnimatorLayer& AnimatorController::AddLayer(std::string name, float weight) {
    AnimatorLayer& l = layers_.emplace_back();
    l.name = std::move(name);
    // NaN is tested first because std::clamp would hand it back unchanged. A weight of 1.7 becomes
    // 1 and -0.2 becomes 0.
    l.weight = std::isnan(weight) ? 1.0f : std::clamp(weight, 0.0f, 1.0f);
    return l;
}

// Shared guard of the building calls. After logging it returns null and the caller picks the
// fallback: the setters change nothing, AddState uses the base layer and the transition calls use
// Broken().
AnimatorLayer* AnimatorController::LayerOrLog(int layer, std::string_view what) {
    if (layer >= 0 && layer < layerCount()) return &layers_[static_cast<size_t>(layer)];
    Log::Error("AnimatorController '", name_, "': ", what, " on layer ", layer,
               ", which does not exist; ignored");
    return nullptr;
}

AnimatorController& AnimatorController::SetLayerWeightParameter(int layer, std::string_view parameter) {
    AnimatorLayer* l = LayerOrLog(layer, "weight parameter");
    if (!l) return *this;
    int index = FindParameter(parameter);
    // The index is tested first, so parameters_ is not read at -1. A refused call also leaves an
    // earlier binding in place.
    if (index < 0 || parameters_[static_cast<size_t>(index)].type != AnimatorParameterType::Float) {
        Log::Error("AnimatorController '", name_, "': layer weight needs a float parameter, '", parameter,
                   "' is none; weight stays ", l->weight);
        return *this;
    }
    l->weightParameter = index;
    return *this;
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                            int layer) {
    AnimatorLayer* l = LayerOrLog(layer, "AddState");
    if (!l) l = &layers_.front();  // keep the returned state usable; it simply lands on the base layer
    // This has to run before the name is moved into the state. A duplicate is still appended and
    // can be set up through the returned reference, though lookups by name find the older one.
    if (l->FindState(name) >= 0)
        Log::Warning("AnimatorController '", name_, "': state '", name, "' added twice on layer ", layer,
                     "; Play and transitions reach the first");
    AnimatorState& s = l->states.emplace_back();
    s.name = std::move(name);
    s.clip = std::move(clip);
    return s;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view state, int layer) {
    AnimatorLayer* l = LayerOrLog(layer, "SetDefaultState");
    if (!l) return *this;
    // The state must already be on this layer. If the lookup fails, the previous default stays,
    // which is index 0 unless it was changed.
    int index = l->FindState(state);
    if (index < 0) {
        Log::Error("AnimatorController '", name_, "': default state '", state, "' does not exist");
        return *this;
    }
    l->defaultState = index;
    return *this;
}

// Gives each bad call a fresh entry, so chained setters write to an object of their own. The null
// owner_ makes AddCondition skip the parameter lookup, and the entry is in no layer's or state's
// list.
AnimatorStateTransition& AnimatorController::Broken() {
    AnimatorStateTransition& t = broken_.emplace_back();
    t.owner_ = nullptr;
    return t;
}

AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                                           int layer) {
    AnimatorLayer* l = LayerOrLog(layer, "AddTransition");
    if (!l) return Broken();
    int src = l->FindState(from);
    if (src < 0) {
        Log::Error("AnimatorController '", name_, "': transition from unknown state '", from, "'; ignored");
        return Broken();
    }
    // The position in this list is the transition's priority, so the order of the AddTransition
    // calls matters.
    AnimatorStateTransition& t = l->states[static_cast<size_t>(src)].transitions.emplace_back();
    t.owner_ = this;
    // An unknown destination leaves the transition in the list with -1. Its owner is set all the
    // same, so conditions chained onto it are still checked and their mistakes logged.
    t.destination = l->FindState(to);
    if (t.destination < 0)
        Log::Error("AnimatorController '", name_, "': transition from '", from, "' to unknown state '", to,
                   "'; it will never fire");
    return t;
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string_view to, int layer) {
    AnimatorLayer* l = LayerOrLog(layer, "AddAnyStateTransition");
    if (!l) return Broken();
    // These belong to the layer and not to a state, so there is no source name to resolve.
    AnimatorStateTransition& t = l->anyStateTransitions.emplace_back();
    t.owner_ = this;
    t.destination = l->FindState(to);
    if (t.destination < 0)
        Log::Error("AnimatorController '", name_, "': any-state transition to unknown state '", to,
                   "'; it will never fire");
    return t;
}

}  // namespace engine
