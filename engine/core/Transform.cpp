/*
 * Stores each pose relative to its parent and works out world values on demand. Setters write
 * local values and flag the subtree through MarkChanged(); the matrix getters then rebuild just
 * what is stale, parents first. World-space setters convert through the parent and end in the same
 * local values. Parent and child links are two-sided, and SetParent() keeps both sides in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::MarkChanged() {
    // Counted even when the walk below is skipped, because consumers rely on the count to notice a
    // change.
    ++changeCount_;
    if (subtreeMarked_) return;
    hasChanged.on_ = true;
    worldDirty_ = true;
    for (Transform* c : children_)
        c->MarkChanged();
    // Set last: the mark promises that everything below is flagged, which holds only after the
    // loop.
    subtreeMarked_ = true;
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkChanged();
}

void Transform::setLocalRotation(const Quaternion& q) {
    // Kept at unit length so that repeated products, as in Rotate(), do not drift.
    localRotation_ = q.normalized();
    MarkChanged();
}

void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkChanged();
}

void Transform::setPosition(const Vector3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    Quaternion r = localRotation_;
    // Each ancestor multiplies on the left because its rotation applies after the child's. Scale
    // never enters, unlike in the world matrix.
    for (Transform* t = parent_; t; t = t->parent_)
        r = t->localRotation_ * r;
    return r;
}

void Transform::setRotation(const Quaternion& q) {
    // Takes the parent's turn back out: under a parent at 90 degrees about y, a world turn of 120
    // is stored as 30.
    setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // Both local values depend only on the parent, so one walk down the subtree marks them both.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    MarkChanged();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* t = parent_; t; t = t->parent_)
        s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::RebuildWorld() const {
    // A parent's matrix is cached too, so a deep tree costs one product per level once.
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
    // Any transform above that vouched for this one was dirty, and so has just been remade
    // and unmarked itself.
    subtreeMarked_ = false;
    // Only flagged here; the inversion waits until someone asks for it.
    inverseDirty_ = true;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    // Must come before the test below, since a rebuild is what sets inverseDirty_. Testing first
    // could return the inverse of an old matrix.
    const Matrix4x4& world = localToWorldMatrix();
    if (inverseDirty_) {
        worldInverse_ = world.inverse();
        inverseDirty_ = false;
    }
    return worldInverse_;
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
    // A local offset is rotated but not scaled, so a step of 1 covers one world unit under any
    // scale.
    setPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(const Vector3& eulerDeg, bool worldSpace) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float deg) {
    Quaternion q = Quaternion::AngleAxis(deg, axis);
    // Swings the offset from the point, then the next line turns the transform by the same amount.
    // About the origin, 90 degrees around y takes (1, 0, 0) to (0, 0, -1).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 f = worldTarget - position();
    // A target at this very position gives no direction, so the rotation is kept.
    if (f.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(f, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// A transform counts as its own child, so SetParent() also refuses to make it its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose is read before the links change, since these getters go through parent_.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->Unmark();  // the subtree that joins may not be flagged
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 is stored as 3. A zero parent scale cannot
        // be divided out, so the world value is stored as it is.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    } else {
        MarkChanged();
    }
    // The active state depends on the ancestors, so it is worked out again under the new parent; a
    // root has nothing above to switch it off.
    gameObject_->RefreshActive(parent_ ? parent_->gameObject_->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[i];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    const auto n = static_cast<int>(s.size());
    if (siblingHint_ < n && s[siblingHint_] == this) return siblingHint_;
    // The siblings moved: note every one's place in one pass, so the next asks are answered at once.
    int found = n;
    for (int i = 0; i < n; ++i) {
        s[i]->siblingHint_ = i;
        if (s[i] == this) found = i;
    }
    return found;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // Clamped after the removal, when the list is one shorter: among three siblings, an index of 3
    // becomes 2 and appends.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

// Among children of the same name the first wins, and a later one is not tried if the rest of the
// path fails. An empty path gives null, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
    // SetParent() erases from children_, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* c : copy)
        c->SetParent(nullptr, true);
}

}  // namespace engine
