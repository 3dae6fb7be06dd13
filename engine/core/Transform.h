#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the ordered children.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner) { ++changeCount_; }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::Euler(e)); }

    // World pose.
    Vector3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void setForward(const Vector3& f) { setRotation(Quaternion::LookRotation(f)); }

    // Cached; any pose change here or above marks it stale.
    const Matrix4x4& localToWorldMatrix() const {
        if (worldDirty_) RebuildWorld();
        return world_;
    }
    // Cached beside the forward matrix: children placed in world space ask for it every step.
    const Matrix4x4& worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& eulerDeg, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float deg);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    // Direct child by name, or a path "a/b/c" down the tree; inactive children included.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Set whenever the pose changes (here or above); whoever cares clears it. Reads and assigns
    // as a bool.
    class ChangedFlag {
      public:
        ChangedFlag(const ChangedFlag&) = delete;
        operator bool() const { return on_; }
        ChangedFlag& operator=(bool on) {
            if (on_ && !on) owner_->Unmark();
            on_ = on;
            return *this;
        }
        ChangedFlag& operator=(const ChangedFlag& other) { return *this = other.on_; }

      private:
        friend class Transform;
        explicit ChangedFlag(Transform* owner) : owner_(owner) {}
        Transform* owner_;
        bool on_ = true;
    };
    ChangedFlag hasChanged{this};
    // Counts every transform made and every pose change anywhere: while it stands still, no
    // hasChanged flag can have been set, so a consumer may skip its walk over them.
    static uint64_t changeCount() { return changeCount_; }

  private:
    friend class GameObject;
    friend class Engine;
    void MarkChanged();
    void RebuildWorld() const;
    // This one's flags were cleared: neither it nor anything above can vouch for its subtree.
    void Unmark() {
        for (Transform* t = this; t && t->subtreeMarked_; t = t->parent_)
            t->subtreeMarked_ = false;
    }

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4x4 world_;
    mutable Matrix4x4 worldInverse_;
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;  // world_ was remade since worldInverse_ was taken
    // This transform and everything below it have hasChanged and worldDirty_ set: a pose change
    // here need not walk the subtree again. A boat that physics places every step, then a script
    // moves and turns, would walk its whole model three times a step. Cleared, all the way up,
    // whenever a flag below is cleared, so a marked transform has only marked ones below it. A new
    // transform is flagged and has no children.
    mutable bool subtreeMarked_ = true;
    // Where this transform last stood among its siblings; checked before it is trusted. A list
    // that lays out its rows by sibling index asks for every row each time one is added.
    mutable int siblingHint_ = 0;
    static inline uint64_t changeCount_ = 0;
};

}  // namespace engine
