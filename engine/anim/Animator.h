#pragma once
// Plays an AnimatorController on its object tree: keeps the parameters, runs each layer's state
// machine, samples the clips and writes the results, and fires the clips' events.
//
// When it runs: once per frame after Update, sequences and tweens (before LateUpdate), so a trigger
// set in Update shows the new state in the same frame. Game-time animators stand still under
// timeScale 0; interface animators set updateMode = UnscaledTime and keep moving.
//
// Order inside one evaluation, per layer: advance the clock (firing the events crossed), then take
// at most one transition (consuming its triggers; the destination's events at its start time fire
// at once), then sample. A state entered by Play starts at its start time in the next evaluation,
// which fires the events at that time.
//
// Deactivating the object (or disabling the component) returns the animator to its default states
// and parameter values, so a hint or a popup shown again plays from the start; anything set while
// inactive is kept for the next activation. keepStateOnDisable turns that off.
//
// When a transition fires, its destination becomes the current state at once (GetCurrentStateInfo
// reports it, and its transitions are the ones checked); the state it left only fades out.
//
// Events reach listeners registered here, normally by a component of the animated object:
//   void AnimatorEvents::Awake() {
//       if (auto* a = GetComponent<engine::Animator>())
//           a->AddEventListener(this, "PlaySoundFromArray",
//                               [this](const engine::AnimationEvent& e) { PlaySoundFromArray(e.intParameter);
//                               });
//   }
// An event nobody listens for is logged once per name.
//
// Event handlers run after the evaluation has written its values. A handler may call any method here
// (Play, SetTrigger, destroy the object); what it changes takes effect in the next evaluation.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class AnimatorUpdateMode : uint8_t {
    Normal,        // game time: scaled by Time::timeScale
    UnscaledTime,  // real time: interface animators that must move while the game is frozen
};

struct AnimatorStateInfo {
    std::string name;             // empty when the layer has no state
    float normalizedTime = 0.0f;  // not wrapped: 2.25 is a quarter into the third play of a loop
    float length = 0.0f;          // seconds of one play of the state's clip (0 without a clip)
    float speed = 1.0f;           // the state's own rate
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
  public:
    using EventHandler = std::function<void(const AnimationEvent&)>;
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // Replacing the controller starts afresh: default states, default parameter values.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    float speed = 1.0f;  // multiplies every state's rate; 0 freezes clips (transitions still run)
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    // Parameters. An unknown name or a call of the wrong kind is logged once per name and ignored;
    // getters then read false / 0.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // True while a trigger is set and no transition has used it yet.
    bool IsTriggerSet(std::string_view name) const;

    // Jumps to a state at once, dropping any cross-fade. layer -1 searches the layers in order.
    // normalizedTime (0 = start, 1 = end of one play) picks the start point; kKeepTime keeps the time
    // of a state that is already playing and starts any other state from 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    // True while the previous state of the layer is still fading out.
    bool IsInTransition(int layer = 0) const;
    int layerCount() const;
    // Overrides the controller's weight (0..1) until the next reset.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Events. A listener with an owner is dropped once that component is destroyed; give the
    // component that handles the event, normally one on this animator's own object.
    int AddEventListener(std::string eventName, EventHandler handler);
    int AddEventListener(Component* owner, std::string eventName, EventHandler handler);
    void RemoveEventListener(int id);
    void RemoveEventListeners(const Component* owner);

    // Advances by `seconds` now (the animator's speed applies). The frame loop calls this itself;
    // tools and benchmarks may call it directly.
    void Evaluate(float seconds);
    // Finds every bound target again, for content that rebuilt children under the animator.
    void Rebind();

    void Awake() override;
    void OnDisable() override;

  private:
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct PlayHead {
        int state = -1;
        double time = 0.0;  // seconds into the state, not wrapped
    };
    struct Bound {
        bool attempted = false;
        bool logged = false;
        bool broken = false;  // the target refused the property; not sent again
        Ref<GameObject> target;
        Ref<Component> component;
        Animatable* animatable = nullptr;
        float rest = 0.0f;  // the value before this animator first wrote it; base of partial layers
    };
    struct PoseValue {
        GameObject* go;
        Prop prop;
        const std::string* property;  // Custom only
        Bound* bound;
        float value;
    };
    // What the current state's clip gave at one clip time: while the state, that time and the
    // bindings stand still (a clip that has ended holds its last frame; a state waits), the same
    // values come out again without the curves being read.
    struct SampleMemo {
        int state = -1;
        float clipTime = 0.0f;
        uint32_t bindings = 0;                     // bindingsVersion_ when taken
        const CurveBinding* defs = nullptr;        // the clip's curves then, and how many
        size_t defCount = 0;
        bool valid = false;
        std::vector<PoseValue> values;
    };
    struct LayerRun {
        PlayHead current;
        PlayHead previous;  // fading out when state >= 0
        bool entering = true;
        float fadeElapsed = 0.0f, fadeDuration = 0.0f;
        float weight = 1.0f;
        bool weightOverridden = false;
        // The controller's layer: its states stay where they are (a deque), and every evaluation
        // reads it several times.
        const AnimatorLayer* def = nullptr;
        SampleMemo memo;
    };
    struct Pending {
        AnimationEvent event;
        std::string stateName;
    };
    struct Listener {
        int id;
        std::string name;
        bool owned;
        Ref<Component> owner;
        EventHandler handler;
    };
    struct TransformWrite {
        GameObject* go;
        float value[9];  // position xyz, scale xyz, euler xyz
        uint16_t mask;
    };
    struct EulerMemo {
        Ref<GameObject> go;
        Vector3 euler;
        Quaternion written;
    };

    bool EnsureRuntime() const;
    void ResetRuntime() const;
    int Param(std::string_view name, AnimatorParameterType type, const char* call) const;
    void StepLayer(int layerIndex, float dt);
    void AdvanceHead(const AnimatorState& state, PlayHead& head, float dt, bool fire);
    void Enter(int layerIndex, int state, double startTime, float fade);
    void RefreshBindings(const AnimatorState& state);
    bool Holds(const AnimatorStateTransition& t, const AnimatorState& from, const PlayHead& head,
               double prevNormalized) const;
    void Consume(const AnimatorStateTransition& t);
    void CollectEvents(const AnimatorState& state, double from, double to, bool entry);
    void SampleLayer(int layerIndex, std::vector<PoseValue>& out);
    void SampleState(const AnimatorState& state, double time, std::vector<PoseValue>& out);
    // SampleState for the current state, through the layer's memo.
    void SampleCurrent(LayerRun& run, std::vector<PoseValue>& out);
    float LayerWeight(const LayerRun& run) const;
    std::vector<Bound>& BindingsFor(const AnimationClip& clip);
    void Resolve(const AnimationClip& clip, size_t index, Bound& bound);
    void Apply(const std::vector<PoseValue>& pose);
    void Dispatch();
    void LogOnce(const std::string& key, const std::string& line) const;
    std::string Describe() const;

    std::shared_ptr<const AnimatorController> controller_;
    mutable bool runtimeReady_ = false;
    mutable std::vector<ParamValue> params_;
    mutable std::vector<LayerRun> layers_;
    std::unordered_map<const AnimationClip*, std::vector<Bound>> bound_;
    // The last few clips sampled and their bindings (the map's values stay put): an animator
    // samples one or two clips a frame, and the map lookup was a fifth of its sampling.
    struct BoundMemo {
        const AnimationClip* clip = nullptr;
        std::vector<Bound>* bounds = nullptr;
    };
    std::array<BoundMemo, 4> boundMemo_{};
    // Bumped whenever a binding is resolved, dropped or found broken: a memo taken before then
    // may name other targets.
    uint32_t bindingsVersion_ = 0;
    uint8_t boundMemoNext_ = 0;
    std::vector<PoseValue> pose_, layerPose_, fadePose_;
    std::vector<Pending> pending_;
    std::vector<Listener> listeners_;
    std::vector<EulerMemo> eulerMemo_;
    std::vector<TransformWrite> writes_;
    mutable std::unordered_set<std::string> logged_;
    int nextListenerId_ = 1;
    bool evaluating_ = false;
    bool registered_ = false;
};

}  // namespace engine
