#pragma once
// The interface layout of one object, beside its engine::Transform. Positions are in canvas units
// (the canvas's reference resolution, y up). The object's Transform adds a rotation about the view
// axis (its z angle) and a scale (x, y) about the pivot, so animations that scale or spin a Transform
// move interface elements too; its position is not used.
//
// Layout, in the parent's rectangle:
//   anchor box = parent rect spanning anchorMin..anchorMax (0..1 of the parent's size)
//   size       = anchor box size + sizeDelta
//   pivot      = lerp(anchor box min, max, pivot) + anchoredPosition
// Sibling order in the Transform is draw order: later siblings draw on top and are hit first.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/Animatable.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;

class RectTransform final : public Component, public Animatable {
  public:
    Vector2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent's size
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};          // 0..1 of the own size
    Vector2 anchoredPosition{};         // canvas units from the anchor reference point to the pivot
    Vector2 sizeDelta{100.0f, 100.0f};  // canvas units added to the anchor box's size

    // Distances of the lower-left and upper-right corners from the anchor box's corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);

    // Fills the parent with the given margins (canvas units; positive moves the edge inwards).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // The rectangle in the object's own space (origin at the pivot).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The parent's rectangle in the parent's own space; the canvas for a root.
    Rect parentRect() const;
    // Maps the object's own space into its parent's and into the canvas.
    Affine2 localToParent() const;
    // rect() and localToParent() of an element that is not a canvas root, given its parent's
    // rect(): a walk down the tree has that at hand instead of asking every ancestor again.
    Rect RectWithin(const Rect& parentRect) const;
    Affine2 LocalToParentWithin(const Rect& parentRect) const;
    Affine2 localToCanvas() const;
    // Lower-left, upper-left, upper-right, lower-right, in canvas units.
    std::array<Vector2, 4> GetCanvasCorners() const;
    // The bounding box of the corners, in canvas units.
    Rect canvasRect() const;
    bool ContainsCanvasPoint(Vector2 canvasPoint) const;
    Vector2 CanvasToLocal(Vector2 canvasPoint) const { return localToCanvas().Inverse().Apply(canvasPoint); }

    // The root canvas this element is drawn on, or null outside any canvas.
    Canvas* canvas() const;
    RectTransform* parentRectTransform() const;
    bool isCanvasRoot() const;

    // Animated properties: "anchoredPosition.x", "anchoredPosition.y", "sizeDelta.x", "sizeDelta.y".
    bool SetAnimatedFloat(std::string_view property, float value) override;
    std::optional<float> GetAnimatedFloat(std::string_view property) const override;

    RectTransform();
    ~RectTransform() override;
    // A RectTransform or a Canvas came or went somewhere: every remembered geometry is looked at
    // afresh (which parent holds a rectangle, which canvas is on top).
    static void NoteStructureChange();

  private:
    // The geometry above, remembered with everything it was made from. The layout fields are
    // plain fields that anything may write, so nothing is told of a change: each ask compares
    // the inputs (own fields, the Transform's parent, scale and rotation, the parent's geometry
    // by its version, the canvas's size at a root) and makes the geometry again when one differs.
    // That is a climb of comparisons instead of a climb of lookups and products, and a parent
    // asked again by each of its children answers at once.
    struct Memo {
        uint64_t version = 0;  // 0: never made
        uint64_t structure = 0;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector3 scale;
        Quaternion rotation;
        const Transform* parentTransform = nullptr;
        RectTransform* parentRt = nullptr;
        uint64_t parentVersion = 0;
        Canvas* rootCanvas = nullptr;  // set on a canvas root: its own canvas
        Vector2 canvasSize;            // a root's canvas size when made
        Canvas* canvas = nullptr;      // what canvas() answers
        Rect rect;
        Affine2 toParent, toCanvas;
    };
    const Memo& Geometry() const;
    bool InputsMatch(const Memo& m) const;
    mutable Memo memo_;
};

// The RectTransform of an object, added with default values when missing.
RectTransform& EnsureRectTransform(GameObject* go);
// A new interface object under `parent` (keeping local values), with a RectTransform.
RectTransform& CreateUiObject(std::string name, GameObject* parent);

}  // namespace engine
