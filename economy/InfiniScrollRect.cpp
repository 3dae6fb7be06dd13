/*
 * Scrolls a row or column of UI entries endlessly, with drag, flick, settling and a timed spin to
 * a chosen entry. Entry i of `listElements` lies at spacing * i + scrollValue +
 * scrollingAnimOffset, with 0 as the centre, so input and animation change those two numbers and
 * AdjustElements does the placing. When the strip runs too far, an entry moves to the other end of
 * the list and scrollValue shifts to compensate. FixedUpdate drives it all: spin, layout, then
 * finger or momentum, then the closest entry and the resting flag.
 */
#include "economy/InfiniScrollRect.h"

#include <algorithm>
#include <cmath>

#include "audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::Vector2;

namespace {

// Steps longer than this come from a stalled frame; integrating them would fling the strip.
constexpr float kLongestStep = 0.035f;

// Entries hold handles to objects that may be destroyed elsewhere; both must still be valid before
// the rect is used.
bool Alive(const InfiniScrollRect::ListElement& e) {
    return e.gameObject.alive() && e.rectTransform.alive();
}

}  // namespace

void InfiniScrollRect::Awake() {
    engine::EnsureRectTransform(gameObject());
}

void InfiniScrollRect::Start() {
    // A list that was already filled or built before Start is kept as it is.
    if (listElements.empty() && !built_) BuildList();
}

void InfiniScrollRect::BuildList() {
    built_ = true;
    // Forgets the previous entries without destroying their objects.
    listElements.clear();
    closestElement.reset();
    for (engine::Transform* child : transform().children()) {
        // Entries destroyed this frame are still children until the frame ends.
        if (child->gameObject()->isDestroying()) continue;
        if (auto* rt = child->gameObject()->GetComponent<engine::RectTransform>()) AddElement(rt);
    }
}

InfiniScrollRect::ElementPtr InfiniScrollRect::AddElement(engine::RectTransform* newRect) {
    if (!newRect) return nullptr;
    auto e = std::make_shared<ListElement>();
    e->gameObject = newRect->gameObject();
    e->rectTransform = newRect;
    e->image = newRect->gameObject()->GetComponent<engine::Image>();
    e->canvasGroup = newRect->gameObject()->GetComponent<engine::CanvasGroup>();
    // The entry's number at the time it was added. Wrapping and reordering change its place in the
    // list but not this number, which is what jumps and spins use to find it.
    e->baseIndex = static_cast<int>(listElements.size());
    listElements.push_back(e);
    return e;
}

void InfiniScrollRect::RemoveElement(const engine::GameObject* go) {
    RemoveElement(GetElement(go));
}

// `index` is the current place in the list, which wrapping changes, not the entry's baseIndex.
void InfiniScrollRect::RemoveElement(int index) {
    if (index < 0 || index >= static_cast<int>(listElements.size())) return;
    RemoveElement(listElements[static_cast<size_t>(index)]);
}

// Takes the entry out of the strip but leaves its game object alive, unlike RemoveAllElements. A
// null pointer from a failed lookup does nothing.
void InfiniScrollRect::RemoveElement(const ElementPtr& element) {
    if (!element) return;
    if (closestElement == element) closestElement.reset();
    std::erase(listElements, element);
}

void InfiniScrollRect::RemoveAllElements() {
    for (const ElementPtr& e : listElements)
        if (e && e->gameObject.alive()) engine::Object::Destroy(e->gameObject.get());
    listElements.clear();
    closestElement.reset();
}

// Both indices are places in the current list. Moving 0 to 2 in A, B, C gives B, C, A, because the
// insertion counts places after the entry has been taken out.
void InfiniScrollRect::ReorderElement(int oldIndex, int newIndex) {
    const int n = static_cast<int>(listElements.size());
    if (oldIndex < 0 || oldIndex >= n || newIndex < 0 || newIndex >= n) return;
    ElementPtr e = listElements[static_cast<size_t>(oldIndex)];
    listElements.erase(listElements.begin() + oldIndex);
    listElements.insert(listElements.begin() + newIndex, e);
}

InfiniScrollRect::ElementPtr InfiniScrollRect::GetElementByBaseIndex(int targetIndex) const {
    for (const ElementPtr& e : listElements)
        if (e && e->baseIndex == targetIndex) return e;
    return nullptr;
}

InfiniScrollRect::ElementPtr InfiniScrollRect::GetElement(const engine::GameObject* targetGO) const {
    if (!targetGO) return nullptr;
    for (const ElementPtr& e : listElements)
        if (e && e->gameObject.get() == targetGO) return e;
    return nullptr;
}

// Measures from the positions of the last layout, so changes to scrollValue since then do not
// count yet. On a tie the entry earlier in the list wins.
InfiniScrollRect::ElementPtr InfiniScrollRect::GetClosestElement() const {
    ElementPtr best;
    float bestDistance = 0;
    for (const ElementPtr& e : listElements) {
        if (!e || !Alive(*e)) continue;
        const float d = std::fabs(Along(e->rectTransform->anchoredPosition));
        if (!best || d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

void InfiniScrollRect::JumpToElement(const ElementPtr& targetElement) {
    if (!targetElement || !targetElement->rectTransform) return;
    scrollSpeed = 0;
    // Shifts the whole strip by the entry's distance from the centre: one lying at 300 with
    // scrollValue 50 gives -250, and the next layout puts it at 0.
    scrollValue -= Along(targetElement->rectTransform->anchoredPosition);
}

void InfiniScrollRect::JumpToElement(int targetIndex) {
    if (ElementPtr e = GetElementByBaseIndex(targetIndex)) JumpToElement(e);
}

// Brings the last entry to the front. The others each move up one index, and taking one spacing
// off scrollValue cancels that, so only the moved entry changes place, by the full list width.
void InfiniScrollRect::LoopForwards(bool useResponse) {
    if (listElements.size() < 2) return;
    ElementPtr last = listElements.back();
    listElements.pop_back();
    listElements.insert(listElements.begin(), last);
    scrollValue -= spacing;
    // TrackGrab recomputes scrollValue from this number, so without the same shift a wrap during a
    // drag would be undone on the next step.
    preGrabScrollValue -= spacing;
    ++wraps_;
    if (useResponse) LoopResponse();
}

// The mirror of LoopForwards: the first entry goes to the end and one spacing is added, so the
// rest stay where they are.
void InfiniScrollRect::LoopBackwards(bool useResponse) {
    if (listElements.size() < 2) return;
    ElementPtr first = listElements.front();
    listElements.erase(listElements.begin());
    listElements.push_back(first);
    scrollValue += spacing;
    preGrabScrollValue += spacing;
    ++wraps_;
    if (useResponse) LoopResponse();
}

void InfiniScrollRect::LoopResponse() {
    if (sounds.scroll) PlaySound(sounds.scroll);
    // Strengths 1 to 3 map to impact values 0 to 2, larger ones count as 3, and 0 or less gives no
    // vibration.
    if (vibration.onScroll >= 1)
        engine::Haptics::Impact(static_cast<engine::HapticImpact>(std::min(vibration.onScroll, 3) - 1));
}

void InfiniScrollRect::PlaySound(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (engine::AudioSource* src = sounds.audioSource.get()) {
        src->clip = clip;
        src->Play();
        return;
    }
    Audio::PlayClipAt(clip, transform().position(), 1.0f, audioSpatialBlend);
}

// Places one entry and styles it by its distance from the centre.
void InfiniScrollRect::ElementEffects(Vector2 newPos, float refPos, ListElement& element) {
    const float span = std::max(transformationDistance, 1e-3f);
    // Maps the distance to curve time: 0.5 at the centre, 0 and 1 at half the span to either side.
    // With a span of 400, an entry at 100 gets (200 + 100) / 400 = 0.75. Entries further out give
    // times beyond 0..1.
    const float t = (span * 0.5f + refPos) / span;
    engine::RectTransform* rt = element.rectTransform.get();
    if (!rt) return;
    const bool horizontal = scrollType == ScrollType::Horizontal;
    if (transforming.usePosition) {
        const float across = transforming.positionCurve.Evaluate(t) * transforming.positionCurveHeight;
        (horizontal ? newPos.y : newPos.x) = across;
    }
    rt->anchoredPosition = newPos;
    if (transforming.useRotation)
        rt->transform().setLocalRotation(
            engine::Quaternion::Euler(0, 0, transforming.rotationCurve.Evaluate(t) * transforming.rotationCurveHeight));
    if (transforming.useScaling) {
        const float s = transforming.scalingCurve.Evaluate(t) * transforming.scalingCurveHeight;
        rt->transform().setLocalScale({s, s, s});
    }
    if (coloring.colorElements) {
        const float k = coloring.curve.Evaluate(t);
        if (coloring.coloringType == ColoringType::Image) {
            if (engine::Image* img = element.image.get())
                img->color = engine::Color::Lerp(coloring.farColor, coloring.centerColor, k);
        } else if (engine::CanvasGroup* g = element.canvasGroup.get()) {
            // A canvas group can only fade as a whole, so just the alpha of the two colours is
            // used.
            g->alpha = engine::Mathf::Lerp(coloring.farColor.a, coloring.centerColor.a, k);
        }
    }
}

// Drops dead entries, wraps, places the rest and then adjusts scrollSpeed for settling. The
// cleaning comes first because the layout below dereferences every entry's rect.
void InfiniScrollRect::AdjustElements(bool useResponse) {
    // Entries destroyed from outside leave the list here.
    std::erase_if(listElements, [](const ElementPtr& e) { return !e || !Alive(*e); });
    if (closestElement && !Alive(*closestElement)) closestElement.reset();
    const size_t n = listElements.size();
    listWidth = spacing * static_cast<float>(n);
    if (n == 0) return;

    // Wrap first, so every entry is laid out where it belongs in this very step; an entry moved to
    // the far end never shows for a step beyond the near one.
    auto along = [&](size_t i) { return spacing * static_cast<float>(i) + scrollValue + scrollingAnimOffset; };
    // With five entries spaced 100 apart, the last one wraps on reaching 250 and reappears at
    // -250. The second loop tests for strictly less than -250, so that entry is not sent straight
    // back. The guard ends the loop after n turns, even with one entry, where wrapping does
    // nothing.
    for (size_t guard = 0; guard < n && along(n - 1) >= listWidth * 0.5f; ++guard)
        LoopForwards(useResponse);
    for (size_t guard = 0; guard < n && along(0) < -listWidth * 0.5f; ++guard)
        LoopBackwards(useResponse);

    for (size_t i = 0; i < n; ++i) {
        ListElement& e = *listElements[i];
        const float p = along(i);
        Vector2 pos = e.rectTransform->anchoredPosition;
        (scrollType == ScrollType::Horizontal ? pos.x : pos.y) = p;
        ElementEffects(pos, p, e);
    }

    ElementPtr closest = GetClosestElement();
    // A spin or a finger is setting the position at this point, so settling must not change the
    // speed as well.
    if (!moveToClosestElement || scrollingAnimation || grabbed || !closest) return;
    // Settling: a strip still heading away from the centre entry is pushed on to the next one;
    // otherwise it is damped and pulled onto the nearest, harder the nearer it is.
    const float dt = engine::Time::fixedDeltaTime();
    const float d = closest->rectTransform->anchoredPosition.x;
    // Zero at a full spacing and growing towards the centre. With a spacing of 100 and d = 30 it
    // is 70, so the speed loses 30 * 70 * moveToClosestPower * dt.
    const float pull = std::max(0.0f, spacing - std::fabs(d));
    float v = scrollSpeed;
    // With a spacing of 100 and positive speed, an entry at 25 is pushed onward, while one at 15
    // is damped and drawn back.
    if (v > 0 && d > 0.2f * spacing)
        v += moveToNextPower * dt;
    else if (v < 0 && d < -0.2f * spacing)
        v -= moveToNextPower * dt;
    else
        v -= v * moveToClosestDamping * dt;
    scrollSpeed = v - d * pull * moveToClosestPower * dt;
}

Vector2 InfiniScrollRect::PointerInCanvas(Vector2 screen) const {
    const engine::RectTransform* rt = GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    return canvas ? canvas->ScreenToCanvas(screen) : screen;
}

// Records the pointer and scrollValue at the moment of the press; TrackGrab measures the whole
// drag from this pair. Refused during a spin, which would otherwise compete with the finger.
void InfiniScrollRect::Grab(Vector2 grabPos) {
    if (!interactable || scrollingAnimation) return;
    scrollSpeed = 0;
    grabbed = touching = true;
    origGrabPos = oldTouchPos = touchPos = PointerInCanvas(grabPos);
    touchDelta = {};
    preGrabScrollValue = scrollValue;
    lastSampleFrame_ = engine::Time::frameCount();
    sinceSample_ = 0;
}

// Leaves scrollSpeed alone, so the strip coasts on with whatever TrackGrab sampled last.
void InfiniScrollRect::Release() {
    grabbed = touching = false;
}

void InfiniScrollRect::OnInitializePotentialDrag(const engine::PointerEventData& data) {
    Grab(data.position);
}

void InfiniScrollRect::TrackGrab(float dt) {
    if (!engine::Input::GetMouseButton(0)) {
        // The flick keeps the speed of the last steps the finger moved in.
        Release();
        return;
    }
    sinceSample_ += dt;
    // The pointer moves once per frame while steps run zero, one or more times per frame: the speed
    // is sampled only when a new frame brought a new position, and spread over the steps since.
    if (engine::Time::frameCount() != lastSampleFrame_) {
        lastSampleFrame_ = engine::Time::frameCount();
        oldTouchPos = touchPos;
        touchPos = PointerInCanvas(engine::Input::mousePosition());
        const float aspect = engine::Screen::height() > 0
                                 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height())
                                 : 1.0f;
        // The movement is scaled to one step's share: if two steps of 0.02 passed since the last
        // sample, dt / sinceSample_ is 0.5 and half of it counts. The floor of 1e-6 prevents a
        // division by zero.
        touchDelta = (touchPos - oldTouchPos) * (dt / std::max(sinceSample_, 1e-6f)) * aspect * dt;
        sinceSample_ = 0;
        scrollSpeed = slidingFactor * Along(touchDelta);
    }
    // Computed from the start of the grab instead of summed step by step, so rounding does not
    // build up. With sensitivity 1, a grab at 100 and a pointer at 130 put the strip 30 beyond
    // where it was.
    scrollValue = preGrabScrollValue + scrollingSensitivity * (Along(touchPos) - Along(origGrabPos));
}

// Only stores the request; StepSpin carries it out from FixedUpdate. A call made while another
// spin is waiting or running is ignored.
void InfiniScrollRect::ScrollToElement(int targetIndex, float spinDuration, float spinDistance, float delay) {
    if (spin_.pending || scrollingAnimation) return;
    spin_ = Spin{};
    spin_.pending = true;
    spin_.target = targetIndex;
    // StepSpin divides by the duration, so zero or a negative value is raised to a millisecond.
    spin_.duration = std::max(spinDuration, 1e-3f);
    spin_.distance = spinDistance;
    spin_.delay = delay;
    spin_.startWait = 0.1f;
}

// Goes through the start wait, the jump, the delay and the run, one stage per step.
void InfiniScrollRect::StepSpin(float dt) {
    if (!spin_.pending) return;
    if (!spin_.started) {
        spin_.startWait -= dt;
        if (spin_.startWait > 0) return;
        spin_.started = true;
        scrollingAnimation = true;
        Release();
        scrollSpeed = 0;
        // The strip is centred on the target at once, then the offset displaces it by the spin
        // distance. The run only has to bring that offset back to 0 to land on the target, however
        // many wraps happen on the way.
        JumpToElement(spin_.target);
        scrollingAnimOffset = spin_.distance;
        return;
    }
    if (spin_.delay > 0) {
        spin_.delay -= dt;
        return;
    }
    // Progress runs from 0 to 1: a duration of 2 with steps of 0.02 adds 0.01 each time, about 100
    // steps.
    spin_.t += dt / spin_.duration;
    if (spin_.t < 1) {
        scrollingAnimOffset = engine::Mathf::Lerp(spin_.distance, 0.0f, scrollingAnimCurve.Evaluate(spin_.t));
        return;
    }
    // Set outright, so the strip ends on the target even if the curve does not finish at 1.
    scrollingAnimOffset = 0;
    scrollingAnimation = false;
    spin_ = Spin{};
}

void InfiniScrollRect::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    StepSpin(dt);
    // Wraps make sound and vibration only above this speed. Jumps and spins set scrollSpeed to 0,
    // so their wraps are silent.
    AdjustElements(std::fabs(scrollSpeed) > 0.5f);
    if (!scrollingAnimation && dt < kLongestStep) {
        if (grabbed && interactable)
            TrackGrab(dt);
        else {
            // Reached when `interactable` is switched off in the middle of a drag.
            if (grabbed) Release();
            scrollValue += scrollSpeed * dt;
            // Takes off a share of the speed each step: 1000 with damping 2 and a step of 0.02
            // becomes 960.
            scrollSpeed -= scrollSpeed * scrollDamping * dt;
        }
    }
    closestElement = GetClosestElement();
    // With no entry left, `resting` keeps its previous value.
    if (!closestElement) return;
    resting = std::fabs(scrollSpeed) < restingThereshold;
    // With settling on, a slow strip counts as resting only once its closest entry is within half
    // a spacing of the centre.
    if (moveToClosestElement)
        resting = resting && closestElement->rectTransform->anchoredPosition.magnitude() < spacing * 0.5f;
}

// Stops the strip both on pausing and on resuming, as the argument is ignored.
void InfiniScrollRect::OnApplicationPause(bool) {
    scrollSpeed = 0;
}
