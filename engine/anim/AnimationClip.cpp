/*
 * Builds clips step by step: the curve overloads that are accepted end in AddBinding, and the
 * event overloads fill an AnimationEvent and hand it to the one AddEvent that checks and inserts
 * it. Each step that can change the clip's length finishes with RefreshLength, so length() can
 * hand back a stored number while animators call it during playback. Events stay sorted by time
 * because RefreshLength and the animator's event search rely on that order. Input that can't be
 * used is logged, then dropped or replaced, and the clip stays usable.
 */
#include "engine/anim/AnimationClip.h"

#include <cxxabi.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

const char* ToString(Prop p) {
    switch (p) {
        case Prop::PositionX:
            return "localPosition.x";
        case Prop::PositionY:
            return "localPosition.y";
        case Prop::PositionZ:
            return "localPosition.z";
        case Prop::ScaleX:
            return "localScale.x";
        case Prop::ScaleY:
            return "localScale.y";
        case Prop::ScaleZ:
            return "localScale.z";
        case Prop::RotationX:
            return "localEulerAngles.x";
        case Prop::RotationY:
            return "localEulerAngles.y";
        case Prop::RotationZ:
            return "localEulerAngles.z";
        case Prop::Active:
            return "active";
        case Prop::Custom:
            return "custom";
    }
    return "?";
}

// The demangler allocates its result with malloc, hence the free after copying it into a string.
// When it fails, the raw name is returned, and freeing the null pointer does nothing.
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return out;
}

AnimationClip::AnimationClip(std::string name, float lengthSeconds, bool loop)
    : name_(std::move(name)), loop_(loop) {
    SetLength(lengthSeconds);
}

AnimationClip& AnimationClip::SetLength(float seconds) {
    // Infinity would pass the ">= 0" test in RefreshLength and become the clip's length, so it's
    // turned into -1 here, which means "take it from the keys".
    if (std::isnan(seconds) || std::isinf(seconds)) {
        Log::Warning("AnimationClip '", name_, "': length ", seconds,
                     " is not a number of seconds; using its keys");
        seconds = -1.0f;
    }
    length_ = seconds;
    RefreshLength();
    return *this;
}

AnimationClip& AnimationClip::SetLoop(bool loop) {
    loop_ = loop;
    return *this;
}

float AnimationClip::length() const {
    return cachedLength_;
}

// An explicit length wins even if keys lie beyond it. Otherwise the latest key or event decides: a
// last key at 0.3 s and an event at 0.5 s give 0.5, and a clip with neither gives 0.
void AnimationClip::RefreshLength() {
    if (length_ >= 0.0f) {
        cachedLength_ = length_;
        return;
    }
    float end = 0.0f;
    // Only the last key of each curve is looked at, which counts on keys being in time order.
    for (const CurveBinding& b : bindings_)
        if (!b.curve.keys().empty()) end = std::max(end, b.curve.keys().back().time);
    if (!events_.empty()) end = std::max(end, events_.back().time);
    cachedLength_ = end;
}

AnimationClip& AnimationClip::AddBinding(CurveBinding b) {
    if (b.curve.keys().empty())
        Log::Warning("AnimationClip '", name_, "': curve for '", b.path, "' ",
                     b.prop == Prop::Custom ? b.property.c_str() : ToString(b.prop),
                     " has no keys; it reads 0");
    bindings_.push_back(std::move(b));
    RefreshLength();
    return *this;
}

AnimationClip& AnimationClip::AddCurve(std::string path, Prop prop, AnimationCurve curve) {
    if (prop == Prop::Custom) {
        Log::Error("AnimationClip '", name_, "': Prop::Custom needs a property name; curve for '", path,
                   "' ignored");
        return *this;
    }
    CurveBinding b;
    b.path = std::move(path);
    b.prop = prop;
    b.curve = std::move(curve);
    return AddBinding(std::move(b));
}

AnimationClip& AnimationClip::AddCurve(std::string path, std::initializer_list<Prop> props,
                                       const AnimationCurve& curve) {
    // Each channel gets its own copy of the curve and its own binding.
    for (Prop p : props)
        AddCurve(path, p, curve);
    return *this;
}

AnimationClip& AnimationClip::AddCurve(std::string path, std::string property, AnimationCurve curve) {
    CurveBinding b;
    b.path = std::move(path);
    b.prop = Prop::Custom;
    b.property = std::move(property);
    b.curve = std::move(curve);
    return AddBinding(std::move(b));
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
    AnimationEvent e;
    e.time = time;
    e.name = std::move(name);
    return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name, int intParameter) {
    AnimationEvent e;
    e.time = time;
    e.name = std::move(name);
    e.intParameter = intParameter;
    return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name, float floatParameter) {
    AnimationEvent e;
    e.time = time;
    e.name = std::move(name);
    e.floatParameter = floatParameter;
    return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name, std::string stringParameter) {
    AnimationEvent e;
    e.time = time;
    e.name = std::move(name);
    e.stringParameter = std::move(stringParameter);
    return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
    // Written as "not >= 0" so that NaN, which fails any comparison, is refused too; it would
    // break the sorted order.
    if (event.name.empty() || !(event.time >= 0.0f) || std::isinf(event.time)) {
        Log::Error("AnimationClip '", name_, "': event '", event.name, "' at ", event.time,
                   " s needs a name and a time of 0 s or more; ignored");
        return *this;
    }
    // These two are filled in at dispatch, on a copy, so whatever the caller left in them is
    // cleared.
    event.animator = nullptr;
    event.stateName = nullptr;
    // upper_bound places the new event after those with the same time, so events that tie fire in
    // the order they were added during forward play.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
    RefreshLength();
    return *this;
}

}  // namespace engine
