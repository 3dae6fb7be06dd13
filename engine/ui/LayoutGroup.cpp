/*
 * Places an element's children by rewriting their anchors, sizes and positions. Rebuild lays out
 * nested groups first, gathers the children with their sizes and hands them to the subclass's
 * Arrange, which places each through Put and returns the extent needed along the main axis. With
 * fitContent, Rebuild then resizes the group to that extent and arranges again. In the group's
 * space y points up, so rows are counted down from yMax.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Row and Col need TextAnchor's values to run row by row from 0, three to a row: 5 gives row 1,
// column 2.
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
}
int Col(TextAnchor a) {
    return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}
// Where a block of `used` sits in `room` starting at `start`: 0 at the start, 1 centred, 2 at the end.
float Align(int where, float start, float room, float used) {
    // Room 200 and used 140 give offsets of 0, 30 and 60. A block larger than its room gets a
    // negative offset when centred or at the end, and overhangs.
    return start + (room - used) * 0.5f * static_cast<float>(where);
}
}  // namespace

void LayoutGroup::Put(RectTransform& self, RectTransform& child, Vector2 corner, Vector2 size) {
    Rect pr = self.rect();
    // With both anchors on one point, sizeDelta is the child's whole size and anchoredPosition is
    // its pivot's offset from the parent's upper-left corner.
    child.anchorMin = child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = size;
    Vector2 pivotAt = corner + Vector2::Scale(size, child.pivot);
    child.anchoredPosition = pivotAt - Vector2{pr.xMin(), pr.yMax()};
}

void LayoutGroup::Rebuild() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<Slot> kids;
    for (Transform* t : transform().children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf() || go->isDestroying()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        // Must come before the child's size is read below, since a nested group with fitContent
        // changes its own size here.
        for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
            if (g->enabled()) g->Rebuild();
        kids.push_back({rt, rt->size()});
    }
    float need = Arrange(*self, kids);
    if (!fitContent) return;
    // Grow along the main axis about the pivot's far side, so a list anchored at its top grows down.
    Rect r = self->rect();
    if (verticalMain()) {
        float grow = need - r.height;
        if (std::fabs(grow) < 1e-4f) return;
        // Resizing spreads about the pivot: with pivot.y at 0.5 and grow at 20 the top would rise
        // by 10, so the position drops by 10.
        self->sizeDelta.y += grow;
        // Keep the top edge where it was.
        self->anchoredPosition.y -= grow * (1.0f - self->pivot.y);
    } else {
        float grow = need - r.width;
        if (std::fabs(grow) < 1e-4f) return;
        self->sizeDelta.x += grow;
        // Keep the left edge where it was.
        self->anchoredPosition.x += grow * self->pivot.x;
    }
    // Places the children against the resized rectangle, reusing the sizes measured above.
    Arrange(*self, kids);
}

float VerticalLayoutGroup::Arrange(RectTransform& self, std::vector<Slot>& kids) {
    Rect r = self.rect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    float used = 0.0f;
    for (size_t i = 0; i < kids.size(); ++i)
        used += kids[i].size.y + (i ? spacing : 0.0f);
    // From the top: upper alignment starts at the top, lower pushes the block down.
    float top = r.yMax() - padding.top - Align(Row(childAlignment), 0.0f, innerH, used);
    // A fitted group takes its height from the block, so there is no spare room for row alignment
    // to share out.
    if (fitContent) top = r.yMax() - padding.top;
    for (Slot& k : kids) {
        Vector2 size{stretchWidth ? innerW : k.size.x, k.size.y};
        float x = Align(Col(childAlignment), r.xMin() + padding.left, innerW, size.x);
        Put(self, *k.rt, {x, top - size.y}, size);
        top -= size.y + spacing;
    }
    return used + padding.top + padding.bottom;
}

float HorizontalLayoutGroup::Arrange(RectTransform& self, std::vector<Slot>& kids) {
    Rect r = self.rect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    float used = 0.0f;
    for (size_t i = 0; i < kids.size(); ++i)
        used += kids[i].size.x + (i ? spacing : 0.0f);
    float x = fitContent ? r.xMin() + padding.left
                         : Align(Col(childAlignment), r.xMin() + padding.left, innerW, used);
    for (Slot& k : kids) {
        // The row is aligned across as one block, but each child is aligned in height by itself.
        Vector2 size{k.size.x, stretchHeight ? innerH : k.size.y};
        // Rows count from the top: upper puts the child against the top padding.
        float y = r.yMax() - padding.top - Align(Row(childAlignment), 0.0f, innerH, size.y) - size.y;
        Put(self, *k.rt, {x, y}, size);
        x += size.x + spacing;
    }
    return used + padding.left + padding.right;
}

int GridLayoutGroup::columnCount() const {
    if (columns > 0) return columns;
    RectTransform* self = GetComponent<RectTransform>();
    float innerW = self ? self->rect().width - padding.left - padding.right : 0.0f;
    // n columns have only n - 1 gaps, so one gap is added to the width before dividing: 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small term keeps float rounding from
    // losing a column that fits exactly.
    return std::max(
        1, static_cast<int>(std::floor((innerW + cellSpacing.x) / (cellSize.x + cellSpacing.x) + 1e-4f)));
}

float GridLayoutGroup::Arrange(RectTransform& self, std::vector<Slot>& kids) {
    Rect r = self.rect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    int cols = columnCount();
    int n = static_cast<int>(kids.size());
    int rows = (n + cols - 1) / cols;
    // A single short row is aligned by the cells it fills: 2 children in 3 columns make a block 2
    // cells wide.
    int usedCols = std::min(cols, std::max(n, 1));
    float blockW = usedCols * cellSize.x + (usedCols - 1) * cellSpacing.x;
    float blockH = rows > 0 ? rows * cellSize.y + (rows - 1) * cellSpacing.y : 0.0f;
    float left = Align(Col(childAlignment), r.xMin() + padding.left, innerW, blockW);
    float top =
        r.yMax() - padding.top - (fitContent ? 0.0f : Align(Row(childAlignment), 0.0f, innerH, blockH));
    for (int i = 0; i < n; ++i) {
        int c = i % cols, row = i / cols;
        Vector2 corner{left + c * (cellSize.x + cellSpacing.x),
                       top - row * (cellSize.y + cellSpacing.y) - cellSize.y};
        Put(self, *kids[i].rt, corner, cellSize);
    }
    return blockH + padding.top + padding.bottom;
}

}  // namespace engine
