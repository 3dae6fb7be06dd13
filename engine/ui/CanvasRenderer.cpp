#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

constexpr float kOverlayDistance = 100.0f;  // world units from the camera to the canvas plane

Ref<Camera>& OverlaySlot() {
    static Ref<Camera> camera;
    return camera;
}

// Keeps the overlay camera's view at one world unit per pixel, whatever the window does.
class OverlayCameraRig : public Component {
  public:
    void OnPreCull() override {
        Camera* cam = GetComponent<Camera>();
        if (!cam) return;
        float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        cam->orthographic = true;
        cam->orthographicSize = h * 0.5f;
        cam->nearClipPlane = 1.0f;
        cam->farClipPlane = kOverlayDistance * 2.0f;
        transform().setPosition({w * 0.5f, h * 0.5f, -kOverlayDistance});
        transform().setRotation(Quaternion::identity());
    }
};

// One material per atlas page, shared by every canvas. The page's texture is the page's own
// pixels; the renderer uploads it again whenever a new glyph or sprite moves its version on.
const std::shared_ptr<Material>& MaterialFor(const AtlasPage* page) {
    static std::unordered_map<int, std::shared_ptr<Material>> cache;
    std::shared_ptr<Material>& material = cache[page->id()];
    if (!material) {
        material = Material::Create("Wakeflip/Sprite");
        material->setRenderQueue(RenderQueue::Overlay);
        material->setMainTexture(page->texture());
    }
    return material;
}

// One material per texture a RawImage shows. The material holds its texture, so an entry not drawn
// for a few frames is dropped: a texture the interface no longer shows is not kept alive here.
const std::shared_ptr<Material>& MaterialFor(const std::shared_ptr<Texture>& texture) {
    struct Entry {
        std::shared_ptr<Material> material;
        int64_t lastFrame = 0;
    };
    static std::unordered_map<const Texture*, Entry> cache;
    const int64_t frame = Time::frameCount();
    std::erase_if(cache, [&](const auto& kv) { return frame - kv.second.lastFrame > 2; });
    Entry& e = cache[texture.get()];
    if (!e.material) {
        e.material = Material::Create("Wakeflip/Sprite");
        e.material->setRenderQueue(RenderQueue::Overlay);
        e.material->setMainTexture(texture);
    }
    e.lastFrame = frame;
    return e.material;
}

}  // namespace

Camera* CanvasRenderer::overlayCamera() {
    return OverlaySlot().get();
}

Camera* CanvasRenderer::EnsureOverlayCamera() {
    Ref<Camera>& slot = OverlaySlot();
    if (slot.alive()) return slot.get();
    GameObject* go = GameObject::Create("UiOverlayCamera");
    go->AddComponent<OverlayCameraRig>();
    Camera* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::Depth;
    cam->depth = kOverlayDepth;
    cam->orthographic = true;
    // Its box is a screen's worth of world units by the world's origin, where the race starts.
    cam->interfaceOnly = true;
    Object::DontDestroyOnLoad(go);
    slot = cam;
    return cam;
}

bool CanvasRenderer::Prepare(const Camera& camera, RenderDraw& out) {
    if (&camera != overlayCamera()) return false;
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->drawsApart()) return false;
    // The place in the canvases' draw order, not the raw sortOrder: among equal sort orders the
    // renderer would fall back to distance, and a nested canvas must still draw after its root.
    auto order = Canvas::CanvasesInDrawOrder();
    sortingOrder = static_cast<int>(std::find(order.begin(), order.end(), canvas) - order.begin());

    ui_.Clear();
    canvas->BuildDrawList(ui_);
    if (ui_.commands.empty()) return false;

    mesh_.Clear();
    mesh_.vertices.reserve(ui_.vertices.size());
    mesh_.colors.reserve(ui_.vertices.size());
    mesh_.uv.reserve(ui_.vertices.size());
    for (const UiVertex& v : ui_.vertices) {
        mesh_.vertices.push_back({v.position.x, v.position.y, 0.0f});
        mesh_.colors.push_back(v.color);
        mesh_.uv.push_back(v.uv);
    }
    mesh_.indices = ui_.indices;
    std::vector<std::shared_ptr<Material>> materials;
    for (const UiDrawCommand& cmd : ui_.commands) {
        mesh_.subMeshes.push_back({cmd.firstIndex, cmd.indexCount});
        if (cmd.texture) {
            materials.push_back(MaterialFor(cmd.texture));
        } else if (cmd.page) {
            materials.push_back(MaterialFor(cmd.page));
        } else {
            static std::shared_ptr<Material> plain = [] {
                auto m = Material::Create("Wakeflip/Sprite");
                m->setRenderQueue(RenderQueue::Overlay);
                return m;
            }();
            materials.push_back(plain);
        }
    }
    mesh_.Apply();
    setSharedMaterials(std::move(materials));

    out.mesh = &mesh_;
    out.model = Matrix4x4::identity();
    out.worldBounds = mesh_.bounds();
    return true;
}

}  // namespace engine
