#pragma once
// An endless strip of interface entries (the boat collection's carousel): the component's children
// sit at equal spacing along one axis, a finger drags and flicks the strip, it coasts and slows,
// and settles with the nearest entry at the centre. An entry that leaves one end is moved to the
// other, so the strip never runs out. Entries can be shaped by their distance from the centre
// (offset, tilt, scale, colour), and each wrap may play a sound and a haptic tap.
//
// Motion and layout are integrated once per fixed step, so a drag replays exactly whatever the
// frame rate. Positions are canvas units; the finger is read in canvas units too, so the strip
// follows it one to one at any screen size.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class AudioSource;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

class InfiniScrollRect : public engine::Component, public engine::PointerHandler {
  public:
    enum class ScrollType : int { Horizontal = 0, Vertical = 1 };
    enum class ColoringType : int { Image = 0, CanvasGroup = 1 };

    struct TransformFeatures {
        bool usePosition = false;
        float positionCurveHeight = 100;  // canvas units across the axis at curve value 1
        engine::AnimationCurve positionCurve;
        bool useRotation = false;
        float rotationCurveHeight = 90;  // degrees of tilt at curve value 1
        engine::AnimationCurve rotationCurve;
        bool useScaling = false;
        float scalingCurveHeight = 1;  // scale at curve value 1
        engine::AnimationCurve scalingCurve;
    };
    struct ColoringFeatures {
        ColoringType coloringType = ColoringType::Image;
        bool colorElements = false;
        engine::Color centerColor = engine::Color::white();
        engine::Color farColor = engine::Color(1, 1, 1, 0);
        engine::AnimationCurve curve;  // 0 far .. 1 centre
    };
    struct Sounds {
        engine::Ref<engine::AudioSource> audioSource;
        engine::AudioClipPtr scroll, start, stop, grab, release;  // only scroll is played
    };
    // Haptic tap on a wrap: 0 none, 1 light, 2 medium, 3 heavy.
    struct ScrollVibrations {
        int onScroll = 0;
    };

    struct ListElement {
        engine::Ref<engine::GameObject> gameObject;
        engine::Ref<engine::RectTransform> rectTransform;
        engine::Vector2 position;  // not maintained
        int baseIndex = 0;         // position in the list when it was added
        engine::Ref<engine::Image> image;
        engine::Ref<engine::CanvasGroup> canvasGroup;
    };
    using ElementPtr = std::shared_ptr<ListElement>;

    // --- Settings ---
    bool interactable = true;
    ScrollType scrollType = ScrollType::Horizontal;
    float scrollDamping = 2;        // per second: how fast a coasting strip slows
    float spacing = 100;            // canvas units between neighbouring entries
    float restingThereshold = 50;   // canvas units per second below which the strip rests
    float scrollingSensitivity = 1; // strip movement per unit of finger movement
    float slidingFactor = 100;      // flick speed per unit of (finger step x aspect x step time)
    bool moveToClosestElement = true;
    float moveToClosestPower = 0.02f;   // spring of the pull to the nearest entry
    float moveToClosestDamping = 1;     // per second, near the nearest entry
    float moveToNextPower = 1000;       // canvas units per second squared towards the next entry
    float transformationDistance = 300; // canvas units over which the effect curves run
    TransformFeatures transforming;
    ColoringFeatures coloring;
    engine::AnimationCurve scrollingAnimCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    bool scrollingAnimation = false;  // a scripted spin runs: dragging and settling are off
    float scrollingAnimOffset = 0;
    bool mute = false;  // not consulted
    float audioSpatialBlend = 0;
    Sounds sounds;
    ScrollVibrations vibration;

    // --- State ---
    float scrollValue = 0;
    float scrollSpeed = 0;  // canvas units per second
    bool resting = false;
    std::vector<ElementPtr> listElements;  // display order
    float listWidth = 0;
    bool grabbed = false;
    engine::Vector2 origGrabPos, oldTouchPos, touchPos, touchDelta;
    float preGrabScrollValue = 0;
    bool touching = false;
    ElementPtr closestElement;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;

    void BuildList();
    void AdjustElements(bool useResponse);
    ElementPtr GetClosestElement() const;
    ElementPtr GetElementByBaseIndex(int targetIndex) const;
    ElementPtr GetElement(const engine::GameObject* targetGO) const;
    void JumpToElement(const ElementPtr& targetElement);
    void JumpToElement(int targetIndex);
    // A scripted spin that lands on the entry of that base index: `spinDistance` canvas units of
    // travel over `spinDuration` seconds after `delay`. Ignored while one runs.
    void ScrollToElement(int targetIndex, float spinDuration, float spinDistance, float delay);
    ElementPtr AddElement(engine::RectTransform* newRect);
    void RemoveElement(const engine::GameObject* go);
    void RemoveElement(int index);
    void RemoveElement(const ElementPtr& element);
    void RemoveAllElements();
    void ReorderElement(int oldIndex, int newIndex);
    void SpinList(float val) { scrollSpeed = val; }
    // Start and end a drag from code; `grabPos` in screen pixels.
    void Grab(engine::Vector2 grabPos);
    void Release();

    void LoopForwards(bool useResponse);
    void LoopBackwards(bool useResponse);
    virtual void LoopResponse();
    void ElementEffects(engine::Vector2 newPos, float refPos, ListElement& element);
    void PlaySound(const engine::AudioClipPtr& clip);

    // Wraps since the strip was made; the sound and haptic tap follow each one.
    int wrapCount() const { return wraps_; }

    // The press starts a drag at once, also on an entry that has a button of its own.
    bool HandlesDrag() const override { return true; }
    bool AcceptsPointer() const override { return interactable && !scrollingAnimation; }
    void OnInitializePotentialDrag(const engine::PointerEventData& data) override;

  private:
    float Along(const engine::Vector2& v) const { return scrollType == ScrollType::Horizontal ? v.x : v.y; }
    engine::Vector2 PointerInCanvas(engine::Vector2 screen) const;
    void TrackGrab(float dt);
    void StepSpin(float dt);

    bool built_ = false;
    int wraps_ = 0;
    long long lastSampleFrame_ = -1;
    float sinceSample_ = 0;
    // Scripted spin: the target, the waits left and the curve's progress.
    struct Spin {
        bool pending = false;
        int target = -1;
        float duration = 1, distance = 0, delay = 0;
        float startWait = 0, t = 0;
        bool started = false;
    } spin_;
};
