#pragma once
// The data of a state machine: parameters, layers, states and transitions. One controller is built
// once by content and shared by every Animator that uses it; animators keep their own run-time state.
//
//   auto c = std::make_shared<AnimatorController>("Popup");
//   c->AddTrigger("Open").AddTrigger("Close");
//   c->AddState("Hidden", hiddenClip);           // the first state of a layer is its default
//   c->AddState("Shown", openClip);
//   c->AddTransition("Hidden", "Shown").When("Open");
//   c->AddAnyStateTransition("Hidden").When("Close").Duration(0.1f);
//   c->AddTransition("Shown", "Idle").ExitTime(1.0f);   // when "Shown" has played once
//
// Parameters and states must exist before transitions name them; a bad name is logged and that
// transition (or condition) never fires, so a typo shows up as a log line rather than a crash.
// Careful: a transition with neither a condition nor an exit time fires as soon as its state is
// entered, and one from a state to itself then restarts it every frame.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimatorController;

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

const char* ToString(AnimatorParameterType t);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : uint8_t {
    If,        // trigger set, or bool true
    IfNot,     // bool false
    Greater,   // float or int above threshold
    Less,      // float or int below threshold
    Equals,    // int equal to threshold
    NotEqual,  // int not equal to threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into the controller's parameters; -1: the condition never holds
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    int destination = -1;  // state index in the layer; -1: broken, never fires
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalised time of the source state (1 = the end of one play)
    float duration = 0.0f;             // cross-fade, seconds of the animator's clock; 0 switches at once
    float offset = 0.0f;               // normalised time at which the destination starts
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorStateTransition& When(std::string_view parameter);     // trigger set / bool true
    AnimatorStateTransition& WhenNot(std::string_view parameter);  // bool false
    AnimatorStateTransition& WhenGreater(std::string_view parameter, float threshold);
    AnimatorStateTransition& WhenLess(std::string_view parameter, float threshold);
    AnimatorStateTransition& WhenEquals(std::string_view parameter, int value);
    AnimatorStateTransition& WhenNotEqual(std::string_view parameter, int value);
    AnimatorStateTransition& ExitTime(float normalisedTime);
    AnimatorStateTransition& Duration(float seconds);
    AnimatorStateTransition& Offset(float normalisedTime);
    AnimatorStateTransition& CanTransitionToSelf(bool can = true);

  private:
    friend class AnimatorController;
    AnimatorStateTransition& AddCondition(std::string_view parameter, AnimatorConditionMode mode,
                                          float threshold);
    AnimatorController* owner_ = nullptr;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state holds whatever was set
    float speed = 1.0f;                         // playback rate, 1 = the clip's own; negative plays back
    std::optional<bool> loop;                   // unset: the clip's own loop flag
    std::deque<AnimatorStateTransition> transitions;  // checked in order; the first that holds wins

    bool loops() const { return loop ? *loop : (clip && clip->loop()); }
    // A state without motion still has a clock (one second per normalised unit) so exit times work.
    float effectiveLength() const;

    AnimatorState& Speed(float s);
    AnimatorState& Loop(bool l = true);
};

struct AnimatorLayer {
    std::string name;
    // Layers apply in order; a later layer overrides earlier ones, blended by its weight (0..1).
    float weight = 1.0f;
    int weightParameter = -1;  // a float parameter that sets the weight while it exists
    int defaultState = 0;
    std::deque<AnimatorState> states;  // deque: references stay valid while content adds more
    std::deque<AnimatorStateTransition> anyStateTransitions;

    int FindState(std::string_view stateName) const;
};

class AnimatorController {
  public:
    explicit AnimatorController(std::string name = "");
    // Transitions point back at their controller while content builds them.
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& name() const { return name_; }

    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);

    // Layer 0 ("Base Layer") exists from the start.
    AnimatorLayer& AddLayer(std::string name, float weight = 1.0f);
    // Binds the layer's weight to a float parameter (clamped to 0..1).
    AnimatorController& SetLayerWeightParameter(int layer, std::string_view parameter);

    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr,
                            int layer = 0);
    AnimatorController& SetDefaultState(std::string_view state, int layer = 0);
    AnimatorStateTransition& AddTransition(std::string_view from, std::string_view to, int layer = 0);
    AnimatorStateTransition& AddAnyStateTransition(std::string_view to, int layer = 0);

    int FindParameter(std::string_view name) const;
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // An index out of range is logged and reads the base layer.
    const AnimatorLayer& layer(int i) const;

  private:
    friend struct AnimatorStateTransition;
    AnimatorController& AddParameter(AnimatorParameter p);
    AnimatorLayer* LayerOrLog(int layer, std::string_view what);
    AnimatorStateTransition& Broken();

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorLayer> layers_;
    std::deque<AnimatorStateTransition> broken_;  // handed out for bad calls so chaining stays safe
};

}  // namespace engine
