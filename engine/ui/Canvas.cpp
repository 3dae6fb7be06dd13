#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/CanvasWalk.h"

namespace engine {

namespace {
Vector2 gScreen{1080.0f, 1920.0f};
}

Canvas* Canvas::Create(std::string name, int sortOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    return c;
}

void Canvas::SetScreenSize(Vector2 pixels) {
    if (!(pixels.x >= 1.0f) || !(pixels.y >= 1.0f)) {
        Log::Warning("Canvas: screen size ", pixels.x, "x", pixels.y, " is not usable; taking at least 1x1");
        pixels = {std::max(1.0f, std::isfinite(pixels.x) ? pixels.x : 1.0f),
                  std::max(1.0f, std::isfinite(pixels.y) ? pixels.y : 1.0f)};
    }
    gScreen = pixels;
}

Vector2 Canvas::screenSize() {
    return gScreen;
}

float Canvas::scaleFactor() const {
    Vector2 ref{std::max(referenceResolution.x, 1.0f), std::max(referenceResolution.y, 1.0f)};
    float logW = std::log2(gScreen.x / ref.x), logH = std::log2(gScreen.y / ref.y);
    return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

Vector2 Canvas::canvasSize() const {
    return gScreen / scaleFactor();
}

RectTransform* Canvas::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    RectTransform* rt = rectTransform();
    return rt && rt->isCanvasRoot();
}

void Canvas::BuildDrawList(UiMesh& mesh) const {
    RectTransform* root = rectTransform();
    if (!root) return;
    mesh.sortOrder = sortOrder;
    float scale = scaleFactor();
    Affine2 toPixels{scale, 0, 0, scale, 0, 0};
    detail::WalkState start;
    start.toCanvas = root->localToParent();
    detail::WalkTree(*root, start, [&](RectTransform& rt, const detail::WalkState& st) {
        if (st.alpha <= 0.0f) return;
        mesh.clipping = st.clipped;
        if (st.clipped) {
            mesh.clipMinX = st.clip.xMin() * scale;
            mesh.clipMinY = st.clip.yMin() * scale;
            mesh.clipMaxX = st.clip.xMax() * scale;
            mesh.clipMaxY = st.clip.yMax() * scale;
        }
        for (Graphic* g : rt.gameObject()->GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            g->Populate(mesh, {toPixels * st.toCanvas, st.alpha});
        }
    });
    mesh.clipping = false;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Engine::Get().FindObjectsOfType<Canvas>())
        if (c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

}  // namespace engine
