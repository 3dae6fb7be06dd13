#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot);
}

void RectTransform::setOffsetMin(Vector2 v) {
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
    setOffsetMin({left, bottom});
    setOffsetMax({-right, -top});
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = gameObject()->transform().parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::isCanvasRoot() const {
    return !parentRectTransform() && gameObject()->GetComponent<Canvas>() != nullptr;
}

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) {
        Vector2 s = c->canvasSize();
        return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }
    return {};
}

Rect RectTransform::rect() const {
    if (isCanvasRoot()) return parentRect();
    return RectWithin(parentRect());
}

Rect RectTransform::RectWithin(const Rect& pr) const {
    Vector2 sz = Vector2::Scale(anchorMax - anchorMin, pr.size()) + sizeDelta;
    return {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
}

Affine2 RectTransform::localToParent() const {
    if (isCanvasRoot()) {
        Vector2 s = gameObject()->GetComponent<Canvas>()->canvasSize();
        return Affine2::Translation(Vector2::Scale(s, pivot));
    }
    return LocalToParentWithin(parentRect());
}

Affine2 RectTransform::LocalToParentWithin(const Rect& pr) const {
    Vector2 lo = pr.min() + Vector2::Scale(anchorMin, pr.size());
    Vector2 hi = pr.min() + Vector2::Scale(anchorMax, pr.size());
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
    Affine2 m = localToParent();
    for (RectTransform* p = parentRectTransform(); p; p = p->parentRectTransform())
        m = p->localToParent() * m;
    return m;
}

std::array<Vector2, 4> RectTransform::GetCanvasCorners() const {
    Rect r = rect();
    Affine2 m = localToCanvas();
    return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.xMax(), r.yMin()})};
}

Rect RectTransform::canvasRect() const {
    auto c = GetCanvasCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsCanvasPoint(Vector2 canvasPoint) const {
    return rect().Contains(CanvasToLocal(canvasPoint));
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &gameObject()->transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!go->GetComponent<RectTransform>()) break;
        if (Canvas* c = go->GetComponent<Canvas>()) found = c;
    }
    return found;
}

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
