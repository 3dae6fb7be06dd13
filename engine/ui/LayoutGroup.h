#pragma once
// Lays an element's active children out in a column, a row or a grid, in sibling order. The group
// takes over its children's anchors (the parent's upper-left corner), positions and, where it says
// so, sizes; a child keeps its own size otherwise. With fitContent the group's own rectangle grows or
// shrinks along its main axis to hold what it lays out: the content of a scrolling list.
//
// Layout runs in LateUpdate, before drawing and the next frame's pointer; code that has just built a
// screen and reads positions at once calls Rebuild. Groups nested inside the children are laid out
// first, so a list of rows that size themselves measures right.

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/render/TextMesh.h"  // TextAnchor

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;  // canvas units
};

class LayoutGroup : public Component {
  public:
    Padding padding;
    float spacing = 0.0f;                               // canvas units between neighbours
    TextAnchor childAlignment = TextAnchor::UpperLeft;  // where the block sits when it has room
    bool fitContent = false;

    // Lays the children (and groups below them) out now.
    void Rebuild();
    void LateUpdate() override { Rebuild(); }

  protected:
    struct Slot {
        RectTransform* rt;
        Vector2 size;
    };
    // Places each child; `inner` is the group's rectangle less the padding, in its own space.
    // Returns the extent the children need along the main axis, padding included.
    virtual float Arrange(RectTransform& self, std::vector<Slot>& kids) = 0;
    virtual bool verticalMain() const = 0;
    // Puts a child's lower-left corner at `corner` of the group's own space with the given size.
    static void Put(RectTransform& self, RectTransform& child, Vector2 corner, Vector2 size);
};

// Top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
  public:
    bool stretchWidth = false;  // children take the full inner width

  protected:
    float Arrange(RectTransform& self, std::vector<Slot>& kids) override;
    bool verticalMain() const override { return true; }
};

// Left to right.
class HorizontalLayoutGroup : public LayoutGroup {
  public:
    bool stretchHeight = false;  // children take the full inner height

  protected:
    float Arrange(RectTransform& self, std::vector<Slot>& kids) override;
    bool verticalMain() const override { return false; }
};

// Rows of equal cells, left to right, then top to bottom; fitContent sizes its height.
class GridLayoutGroup : public LayoutGroup {
  public:
    Vector2 cellSize{100.0f, 100.0f};  // canvas units; every child is given this size
    Vector2 cellSpacing{0.0f, 0.0f};   // between columns and between rows
    int columns = 0;                   // 0: as many as fit the width (at least one)

    // Columns used at the current width.
    int columnCount() const;

  protected:
    float Arrange(RectTransform& self, std::vector<Slot>& kids) override;
    bool verticalMain() const override { return true; }
};

}  // namespace engine
