/*
 * Creates UI canvases, works out their scale from the screen size, turns their object trees into
 * meshes and decides the order in which they are drawn. A nested canvas takes its scale and size
 * from its root, so both share one coordinate space. It gets a draw list entry of its own only
 * when it overrides sorting.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/CanvasWalk.h"

namespace engine {

Canvas* Canvas::Create(std::string name, int sortOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    go->AddComponent<CanvasRenderer>();
    CanvasRenderer::EnsureOverlayCamera();
    return c;
}

// Stretched over its parent and set to override sorting, so that its sortOrder takes effect apart
// from the root's.
Canvas* Canvas::CreateNested(GameObject* parent, std::string name, int sortOrder) {
    RectTransform& rt = CreateUiObject(std::move(name), parent);
    rt.Stretch();
    GameObject* go = rt.gameObject();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    c->overrideSorting = true;
    go->AddComponent<CanvasRenderer>();
    CanvasRenderer::EnsureOverlayCamera();
    return c;
}

// Falls back to this canvas when it has no rect transform or no canvas is found for it, so the
// result is never null.
const Canvas* Canvas::rootCanvas() const {
    RectTransform* rt = rectTransform();
    if (!rt) return this;
    Canvas* outer = rt->canvas();
    return outer ? outer : this;
}

// A nested canvas without overrideSorting gets no place of its own in the draw order.
bool Canvas::drawsApart() const {
    if (isRootCanvas()) return true;
    return overrideSorting && rootCanvas() != this;
}

// Kept to at least 1 x 1, because the scale takes the logarithm of these sizes.
Vector2 Canvas::screenSize() {
    return {static_cast<float>(std::max(1, Screen::width())),
            static_cast<float>(std::max(1, Screen::height()))};
}

namespace {
// Blends the width and height ratios as logarithms, so that doubling one and halving the other
// cancel out. With a 1000 x 1000 reference, a 2000 x 500 screen and a match of 0.5, the logs are 1
// and -1, and the scale is 1.
float OwnScaleFactor(const Canvas& c) {
    Vector2 ref{std::max(c.referenceResolution.x, 1.0f), std::max(c.referenceResolution.y, 1.0f)};
    Vector2 screen = Canvas::screenSize();
    float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
    return std::exp2(Mathf::Lerp(logW, logH, c.matchWidthOrHeight));
}
}  // namespace

Canvas::Canvas() {
    RectTransform::NoteStructureChange();
}

Canvas::~Canvas() {
    RectTransform::NoteStructureChange();
}

float Canvas::scaleFactor() const {
    if (const Canvas* root = rootCanvas(); root != this) return root->scaleFactor();
    return OwnScaleFactor(*this);
}

Vector2 Canvas::canvasSize() const {
    if (const Canvas* root = rootCanvas(); root != this) return root->canvasSize();
    return OwnCanvasSize();
}

// The screen measured in canvas units: at a scale of 2, 1920 x 1080 pixels become 960 x 540.
Vector2 Canvas::OwnCanvasSize() const {
    return screenSize() / OwnScaleFactor(*this);
}

RectTransform* Canvas::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    RectTransform* rt = rectTransform();
    return rt && rt->isCanvasRoot();
}

// Walks the tree below this canvas and lets each enabled graphic add its geometry, converted to
// pixels. Without a rect transform the mesh is left untouched.
void Canvas::BuildDrawList(UiMesh& mesh) const {
    RectTransform* root = rectTransform();
    if (!root) return;
    mesh.sortOrder = sortOrder;
    float scale = scaleFactor();
    Affine2 toPixels{scale, 0, 0, scale, 0, 0};
    // Starting from the state above this canvas lets a nested one take on what its ancestors set.
    detail::WalkState start = detail::StateAbove(*root);
    detail::WalkTree(*root, start, [&](RectTransform& rt, const detail::WalkState& st) {
        if (st.alpha <= 0.0f) return;
        // Set anew for each object, before its graphics populate the mesh, so one object's
        // clipping does not carry over to the next.
        mesh.clipping = st.clipped;
        if (st.clipped) {
            // Clip rectangles are kept in canvas units, while the mesh wants pixels.
            mesh.clipMinX = st.clip.xMin() * scale;
            mesh.clipMinY = st.clip.yMin() * scale;
            mesh.clipMaxX = st.clip.xMax() * scale;
            mesh.clipMaxY = st.clip.yMax() * scale;
        }
        for (Graphic* g : rt.gameObject()->GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            g->Populate(mesh, {toPixels * st.toCanvas, st.alpha, scale});
        }
    });
    // Keeps the last object's clipping from applying to whatever is added to the mesh later.
    mesh.clipping = false;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Engine::Get().FindObjectsOfType<Canvas>())
        if (c->isRootCanvas()) out.push_back(c);
    // A stable sort keeps canvases of equal sortOrder in the order they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// Sorts by sortOrder across all roots, so a nested canvas can be drawn above a different root.
// With roots A and B at 0 and a canvas at 5 nested in A, the order is A, B, nested.
std::vector<Canvas*> Canvas::CanvasesInDrawOrder() {
    // Every renderer asks this each frame: one pass over the canvases and a sort, no tree walks.
    struct Entry {
        Canvas* canvas;
        int sortOrder;
        size_t rootRank;  // the root's place among the roots
        bool nested;
        // The position in the search result, counted for skipped canvases too. As the last
        // tie-break it leaves no two entries equal, so the unstable sort below still has one
        // possible outcome.
        size_t created;
    };
    std::vector<Canvas*> roots = RootCanvasesInDrawOrder();
    std::vector<Entry> all;
    size_t created = 0;
    for (Canvas* c : Engine::Get().FindObjectsOfType<Canvas>()) {
        ++created;
        if (!c->drawsApart()) continue;
        const Canvas* root = c->rootCanvas();
        size_t rank = static_cast<size_t>(std::find(roots.begin(), roots.end(), root) - roots.begin());
        if (rank == roots.size()) continue;  // under an inactive root: not drawn
        all.push_back({c, c->sortOrder, rank, root != c, created});
    }
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        if (a.rootRank != b.rootRank) return a.rootRank < b.rootRank;
        // At equal order a root comes before its own nested canvases, which therefore appear on
        // top of it.
        if (a.nested != b.nested) return !a.nested;
        return a.created < b.created;
    });
    std::vector<Canvas*> out;
    out.reserve(all.size());
    for (const Entry& e : all)
        out.push_back(e.canvas);
    return out;
}

}  // namespace engine
