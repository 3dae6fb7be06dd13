#pragma once
// A component that animation clips can drive beyond the built-in Transform and active-state targets.
//
// A clip binding names a child path, a component kind and a property string ("anchoredPosition.x",
// "alpha", "color.a"). The Animator finds the first component of that kind on the target object that
// also derives from Animatable and hands it the sampled value each frame. Components opt in by
// inheriting from both engine::Component and engine::Animatable:
//
//   class CanvasGroup : public engine::Component, public engine::Animatable { ... };
//
// Property names are the component's own contract; keep them stable once content uses them.

#include <optional>
#include <string_view>

namespace engine {

class Animatable {
  public:
    virtual ~Animatable() = default;

    // Applies an animated value. Returns false when the property is unknown to this component, so the
    // animator can log the bad binding once and stop sending it.
    virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;

    // Current value of a property, or nullopt when unknown. The animator reads it once when it binds a
    // curve (the value a partly weighted layer blends from), and to find which Animatable component of
    // an object owns a property when a clip names no component kind.
    virtual std::optional<float> GetAnimatedFloat(std::string_view property) const = 0;
};

}  // namespace engine
