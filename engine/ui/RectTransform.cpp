/*
 * Works out an element's rectangle and its mappings to parent and canvas from its anchors, pivot,
 * offsets and Transform. The public queries go through Geometry, which returns a remembered result
 * after checking its inputs up the parent chain, or makes it again. A process-wide structure
 * counter invalidates every remembered result when the hierarchy's components change, and a
 * version per element tells children that their parent was made again.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vector2 RectTransform::offsetMin() const {
    // With position 10, size 100 and pivot 0.5, the lower-left offset is 10 - 50 = -40 and the
    // upper-right one is 60.
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot);
}

void RectTransform::setOffsetMin(Vector2 v) {
    // The opposite corner is read before sizeDelta changes, since it is derived from it. Moving
    // the lower offset from -40 to 0 while the upper stays at 60 gives size 60 and, at pivot 0.5,
    // position 30.
    Vector2 keepMax = offsetMax();
    sizeDelta = keepMax - v;
    anchoredPosition = v + Vector2::Scale(sizeDelta, pivot);
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 keepMin = offsetMin();
    sizeDelta = v - keepMin;
    anchoredPosition = keepMin + Vector2::Scale(sizeDelta, pivot);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
    // With left 10, right 20 and pivot 0.5, sizeDelta.x becomes -10 and then -30, and
    // anchoredPosition.x ends at -5.
    setOffsetMin({left, bottom});
    setOffsetMax({-right, -top});
}

namespace {
std::atomic<uint64_t> gStructure{1};
}  // namespace

RectTransform::RectTransform() {
    NoteStructureChange();
}

RectTransform::~RectTransform() {
    NoteStructureChange();
}

void RectTransform::NoteStructureChange() {
    // Relaxed order is enough because the counter orders no other data; readers only compare its
    // value.
    gStructure.fetch_add(1, std::memory_order_relaxed);
}

bool RectTransform::InputsMatch(const Memo& m) const {
    const Transform& t = gameObject()->transform();
    return m.parentTransform == t.parent() && m.anchorMin == anchorMin && m.anchorMax == anchorMax &&
           m.pivot == pivot && m.anchoredPosition == anchoredPosition && m.sizeDelta == sizeDelta &&
           m.scale == t.localScale() && m.rotation == t.localRotation();
}

const RectTransform::Memo& RectTransform::Geometry() const {
    Memo& m = memo_;
    const uint64_t structure = gStructure.load(std::memory_order_relaxed);
    // The structure test comes before any remembered pointer is followed: a destroyed
    // RectTransform raises the counter, so a dangling parent is never asked.
    if (m.version != 0 && m.structure == structure && InputsMatch(m) && !(m.canvas && m.canvas->isDestroying())) {
        if (RectTransform* p = m.parentRt) {
            // Asking the parent checks everything above it in turn.
            if (!p->isDestroying() && p->Geometry().version == m.parentVersion) return m;
        } else if (Canvas* c = m.rootCanvas) {
            // The canvas's size can change without any field of this element changing, so a root
            // compares it on each ask.
            if (!c->isDestroying() && c->OwnCanvasSize() == m.canvasSize) return m;
        } else {
            return m;
        }
    }
    // Made again from scratch.
    const Transform& t = gameObject()->transform();
    m.structure = structure;
    m.anchorMin = anchorMin, m.anchorMax = anchorMax, m.pivot = pivot;
    m.anchoredPosition = anchoredPosition, m.sizeDelta = sizeDelta;
    m.scale = t.localScale(), m.rotation = t.localRotation();
    m.parentTransform = t.parent();
    // Only the direct parent counts. An object without a RectTransform in between breaks the
    // chain, and the element is then laid out as a root or in an empty rectangle.
    m.parentRt = m.parentTransform ? m.parentTransform->gameObject()->GetComponent<RectTransform>() : nullptr;
    Canvas* own = gameObject()->GetComponent<Canvas>();
    // A canvas below a parent rectangle is nested: its object is laid out like any other element.
    m.rootCanvas = !m.parentRt ? own : nullptr;
    if (m.parentRt) {
        // This brings the parent up to date first, so the version stored next belongs to the
        // rectangle used here.
        const Memo& pm = m.parentRt->Geometry();
        m.parentVersion = pm.version;
        m.rect = RectWithin(pm.rect);
        m.toParent = LocalToParentWithin(pm.rect);
        m.toCanvas = pm.toCanvas * m.toParent;
        // The outermost canvas wins; the element's own serves only when nothing above supplies
        // one.
        m.canvas = pm.canvas ? pm.canvas : own;
    } else if (m.rootCanvas) {
        const Vector2 s = m.rootCanvas->OwnCanvasSize();
        m.canvasSize = s;
        // A root takes the canvas's size and ignores its anchors, sizeDelta, scale and rotation.
        // For 800 by 600 at a central pivot, the rectangle starts at (-400, -300) and the
        // translation by (400, 300) puts that corner at the canvas's origin.
        m.rect = {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
        m.toParent = Affine2::Translation(Vector2::Scale(s, pivot));
        m.toCanvas = m.toParent;
        m.canvas = m.rootCanvas;
    } else {
        // On no canvas: laid out in an empty rectangle.
        m.rect = RectWithin(Rect{});
        m.toParent = LocalToParentWithin(Rect{});
        m.toCanvas = m.toParent;
        m.canvas = nullptr;
    }
    // Raised even when the numbers come out the same, so children that remember the old version
    // make theirs again.
    ++m.version;
    return m;
}

RectTransform* RectTransform::parentRectTransform() const {
    return Geometry().parentRt;
}

bool RectTransform::isCanvasRoot() const {
    return Geometry().rootCanvas != nullptr;
}

Rect RectTransform::parentRect() const {
    const Memo& m = Geometry();
    if (m.parentRt) return m.parentRt->Geometry().rect;
    // A root has no parent rectangle, so its own, which is the canvas's, stands in.
    if (m.rootCanvas) return m.rect;
    return {};
}

Rect RectTransform::rect() const {
    return Geometry().rect;
}

Rect RectTransform::RectWithin(const Rect& pr) const {
    // A parent 400 wide with anchors 0.25 to 0.75 and sizeDelta 20 gives 200 + 20 = 220. A
    // sufficiently negative sizeDelta gives a negative size, which is not clamped.
    Vector2 sz = Vector2::Scale(anchorMax - anchorMin, pr.size()) + sizeDelta;
    return {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
}

Affine2 RectTransform::localToParent() const {
    return Geometry().toParent;
}

Affine2 RectTransform::LocalToParentWithin(const Rect& pr) const {
    Vector2 lo = pr.min() + Vector2::Scale(anchorMin, pr.size());
    Vector2 hi = pr.min() + Vector2::Scale(anchorMax, pr.size());
    // For a parent spanning -200 to 200 and anchors 0.25 to 0.75, lo is -100 and hi 100; pivot 0.5
    // lands on 0 before anchoredPosition is added.
    Vector2 at = lo + Vector2::Scale(hi - lo, pivot) + anchoredPosition;
    const Transform& t = gameObject()->transform();
    Vector3 s = t.localScale();
    const Quaternion& q = t.localRotation();
    // Most elements are not turned: skip the angle's trigonometry, with the very numbers it gives
    // for 0 degrees.
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f)
        return {1.0f * s.x, 0.0f * s.x, -0.0f * s.y, 1.0f * s.y, at.x, at.y};
    return Affine2::TRS(at, t.localEulerAngles().z, {s.x, s.y});
}

Affine2 RectTransform::localToCanvas() const {
    return Geometry().toCanvas;
}

std::array<Vector2, 4> RectTransform::GetCanvasCorners() const {
    const Memo& g = Geometry();
    const Rect& r = g.rect;
    const Affine2& m = g.toCanvas;
    return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.xMax(), r.yMin()})};
}

Rect RectTransform::canvasRect() const {
    auto c = GetCanvasCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation can make any corner the extreme one, so all four are compared. A 100 by 100 square
    // turned 45 degrees gets a box about 141 wide.
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsCanvasPoint(Vector2 canvasPoint) const {
    // Testing in local space keeps the hit exact for a turned element, where canvasRect would also
    // take in the empty corners.
    return rect().Contains(CanvasToLocal(canvasPoint));
}

Canvas* RectTransform::canvas() const {
    return Geometry().canvas;
}

// An unknown name changes nothing and returns false. A written value needs no notice, as the next
// geometry query compares the fields.
bool RectTransform::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "anchoredPosition.x")
        anchoredPosition.x = value;
    else if (property == "anchoredPosition.y")
        anchoredPosition.y = value;
    else if (property == "sizeDelta.x")
        sizeDelta.x = value;
    else if (property == "sizeDelta.y")
        sizeDelta.y = value;
    else
        return false;
    return true;
}

std::optional<float> RectTransform::GetAnimatedFloat(std::string_view property) const {
    if (property == "anchoredPosition.x") return anchoredPosition.x;
    if (property == "anchoredPosition.y") return anchoredPosition.y;
    if (property == "sizeDelta.x") return sizeDelta.x;
    if (property == "sizeDelta.y") return sizeDelta.y;
    return std::nullopt;
}

RectTransform& EnsureRectTransform(GameObject* go) {
    if (RectTransform* rt = go->GetComponent<RectTransform>()) return *rt;
    return *go->AddComponent<RectTransform>();
}

RectTransform& CreateUiObject(std::string name, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    return *go->AddComponent<RectTransform>();
}

}  // namespace engine
