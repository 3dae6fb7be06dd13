#pragma once
// Curves over time bound to properties of an object tree, plus named events. Clips are authored in
// code and shared (std::shared_ptr<const AnimationClip>) between every animator that plays them.
//
//   auto open = std::make_shared<AnimationClip>("Open", 0.3f);
//   open->AddCurve("Panel", Prop::ScaleX, AnimationCurve::EaseInOut(0, 0, 0.3f, 1))
//       .AddCurve<CanvasGroup>("", "alpha", AnimationCurve::Linear(0, 0, 0.2f, 1))
//       .AddEvent(0.0f, "PlaySound");
//
// A binding's path is relative to the animator's own object: "" is the object itself, "Panel/Icon"
// a grandchild, found by name (inactive children included).

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/anim/Animatable.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"

namespace engine {

// Properties the animator writes itself. Everything else is a Custom property of an Animatable.
enum class Prop : uint8_t {
    PositionX,
    PositionY,
    PositionZ,  // Transform local position
    ScaleX,
    ScaleY,
    ScaleZ,  // Transform local scale
    RotationX,
    RotationY,
    RotationZ,  // Transform local euler angles, degrees
    Active,     // GameObject active: curve value > 0.5 is active
    Custom,
};

const char* ToString(Prop p);
// "engine::CanvasGroup" rather than the compiler's mangled form, for log lines.
std::string ReadableTypeName(const std::type_info& type);

struct CurveBinding {
    std::string path;
    Prop prop = Prop::Custom;
    std::string property;  // Custom only: "anchoredPosition.x", "alpha", "color.a"
    std::string kindName;  // Custom only: component kind for log lines; empty = any Animatable
    // Custom only: finds the receiving component on the target object; empty = the first Animatable
    // component there that reports the property.
    std::function<Component*(const GameObject&)> findComponent;
    AnimationCurve curve;
};

class AnimationClip {
  public:
    // A negative length takes the clip's length from its last key or event.
    explicit AnimationClip(std::string name = "", float lengthSeconds = -1.0f, bool loop = false);

    const std::string& name() const { return name_; }
    float length() const;  // seconds, >= 0
    bool loop() const { return loop_; }
    AnimationClip& SetLength(float seconds);
    AnimationClip& SetLoop(bool loop = true);

    AnimationClip& AddCurve(std::string path, Prop prop, AnimationCurve curve);
    // One curve for several channels, as a uniform scale pulse wants.
    AnimationClip& AddCurve(std::string path, std::initializer_list<Prop> props, const AnimationCurve& curve);
    // A property of the first component of kind T on the target that is also an Animatable.
    template <class T>
    AnimationClip& AddCurve(std::string path, std::string property, AnimationCurve curve);
    // A property of whichever Animatable component on the target knows it.
    AnimationClip& AddCurve(std::string path, std::string property, AnimationCurve curve);

    AnimationClip& AddEvent(float time, std::string name);
    AnimationClip& AddEvent(float time, std::string name, int intParameter);
    AnimationClip& AddEvent(float time, std::string name, float floatParameter);
    AnimationClip& AddEvent(float time, std::string name, std::string stringParameter);
    AnimationClip& AddEvent(AnimationEvent event);

    const std::vector<CurveBinding>& bindings() const { return bindings_; }
    // Sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }

  private:
    AnimationClip& AddBinding(CurveBinding b);
    void RefreshLength();

    std::string name_;
    float length_ = -1.0f;       // as given; negative: from the keys
    float cachedLength_ = 0.0f;  // what length() reports
    bool loop_ = false;
    std::vector<CurveBinding> bindings_;
    std::vector<AnimationEvent> events_;
};

template <class T>
AnimationClip& AnimationClip::AddCurve(std::string path, std::string property, AnimationCurve curve) {
    static_assert(std::is_base_of_v<Component, T>, "the component kind must be an engine::Component");
    static_assert(std::is_base_of_v<Animatable, T>, "the component kind must implement engine::Animatable");
    CurveBinding b;
    b.path = std::move(path);
    b.prop = Prop::Custom;
    b.property = std::move(property);
    b.kindName = ReadableTypeName(typeid(T));
    b.findComponent = [](const GameObject& go) -> Component* { return go.GetComponent<T>(); };
    b.curve = std::move(curve);
    return AddBinding(std::move(b));
}

}  // namespace engine
