#include "engine/ui/ModelView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Stages sit this far apart, so one view's camera (which frames its own model closely) never
// sees a neighbour's model on the shared preview layer.
constexpr float kStageSpacing = 200.0f;
constexpr float kStageDepth = -5000.0f;  // world y of every stage: far below any level

std::vector<bool>& Slots() {
    static std::vector<bool> taken;
    return taken;
}

int TakeSlot() {
    auto& s = Slots();
    for (size_t i = 0; i < s.size(); ++i)
        if (!s[i]) {
            s[i] = true;
            return static_cast<int>(i);
        }
    s.push_back(true);
    return static_cast<int>(s.size()) - 1;
}

void FreeSlot(int slot) {
    auto& s = Slots();
    if (slot >= 0 && static_cast<size_t>(slot) < s.size()) s[static_cast<size_t>(slot)] = false;
}

Vector3 StagePosition(int slot) {
    return {static_cast<float>(slot) * kStageSpacing, kStageDepth, 0.0f};
}

void SetLayerInTree(GameObject* go, int layer) {
    go->layer = layer;
    for (Transform* child : go->transform().children())
        SetLayerInTree(child->gameObject(), layer);
}

// Lets the view fit its texture and camera once the frame's screen size is known, just before its
// camera is culled.
class ModelViewRig : public Component {
  public:
    Ref<ModelView> view;
    void OnPreCull() override {
        if (ModelView* v = view.get()) v->PrepareView();
    }
};

}  // namespace

ModelView::~ModelView() {
    FreeSlot(slot_);
}

void ModelView::Awake() {
    slot_ = TakeSlot();
    RawImage* img = GetComponent<RawImage>();
    if (!img) img = gameObject()->AddComponent<RawImage>();
    img->raycastTarget = false;
    image_ = img;

    // Below the view's own object, so hiding or destroying the view takes the stage along.
    GameObject* stage = GameObject::Create("ModelViewStage");
    stage->transform().SetParent(&transform(), false);
    stage_ = stage;
    GameObject* turntable = GameObject::Create("Turntable");
    turntable->transform().SetParent(&stage->transform(), false);
    turntable_ = turntable;
    GameObject* camGo = GameObject::Create("ModelViewCamera");
    camGo->transform().SetParent(&stage->transform(), false);
    Camera* cam = camGo->AddComponent<Camera>();
    cam->cullingMask = 1 << Camera::kPreviewLayer;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->setEnabled(false);  // until there is a model to draw
    camGo->AddComponent<ModelViewRig>()->view = this;
    camera_ = cam;
    // A model handed over while the tree was still being built goes on stage now.
    if (GameObject* waiting = model_.get()) SetModel(waiting);
}

void ModelView::OnDestroy() {
    FreeSlot(slot_);
    slot_ = -1;
}

GameObject* ModelView::SetModel(GameObject* model) {
    if (GameObject* old = model_.get(); old && old != model) Object::Destroy(old);
    model_ = model;
    // With no model the camera rests, and the image shows nothing.
    if (Camera* cam = camera_.get()) cam->setEnabled(model != nullptr);
    if (!model) {
        if (RawImage* img = image_.get()) img->texture = nullptr;
        texture_.reset();
        if (Camera* cam = camera_.get()) cam->targetTexture = nullptr;
    }
    if (!model || !turntable_) return model;
    model->transform().SetParent(&turntable_->transform(), false);
    model->transform().setLocalPosition(Vector3::zero());
    model->transform().setLocalRotation(Quaternion::identity());
    SetLayerInTree(model, Camera::kPreviewLayer);
    needsFit_ = true;
    Fit();
    return model;
}

void ModelView::Fit() {
    GameObject* model = model_.get();
    if (!needsFit_ || !model || !stage_) return;
    Frame();
    // A collapsed interface element (a popup about to open from scale 0) has no space to measure
    // in; wait for it to grow.
    if (stage_->transform().lossyScale().magnitude() < 1e-3f) return;
    // Centre the model on the turntable, so it turns in place rather than swinging round.
    model->transform().setLocalPosition(Vector3::zero());
    bounds_ = ModelBounds();
    model->transform().setLocalPosition(-bounds_.center);
    bounds_.center = Vector3::zero();
    needsFit_ = false;
}

Bounds ModelView::ModelBounds() const {
    Bounds out{};
    bool any = false;
    GameObject* model = model_.get();
    if (!model || !turntable_) return out;
    const Matrix4x4& toTable = turntable_->transform().worldToLocalMatrix();
    for (Renderer* r : model->GetComponentsInChildren<Renderer>()) {
        Bounds b = r->bounds().Transformed(toTable);
        if (!any)
            out = b;
        else
            out.Encapsulate(b);
        any = true;
    }
    if (!any) Log::Warning("ModelView: model \"", model->name, "\" has nothing to draw");
    return out;
}

void ModelView::LateUpdate() {
    yaw = std::fmod(yaw + spinSpeed * Time::unscaledDeltaTime(), 360.0f);
    if (turntable_) turntable_->transform().setLocalRotation(Quaternion::Euler(0, yaw, 0));
}

void ModelView::Frame() {
    GameObject* stage = stage_.get();
    if (!stage) return;
    // The view's object is an interface element whose Transform carries only its scale and spin, so
    // the stage is pinned to its own spot of the world; a scale (a popup opening) shrinks the model
    // and the camera's distance alike and leaves the picture as it is.
    stage->transform().setPosition(StagePosition(std::max(slot_, 0)));
    stage->transform().setRotation(Quaternion::identity());
}

void ModelView::PrepareView() {
    Camera* cam = camera_.get();
    RawImage* img = image_.get();
    RectTransform* rt = GetComponent<RectTransform>();
    if (!cam || !img || !rt) return;
    Frame();
    Fit();

    // The texture matches the image's pixels on screen, so it is sampled about one to one.
    Canvas* canvas = rt->canvas();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    Vector2 size = rt->canvasRect().size() * scale * std::clamp(resolutionScale, 1.0f, 4.0f);
    const int limit = std::clamp(maxTextureSize, 16, RenderTexture::kMaxSize);
    int w = std::clamp(static_cast<int>(std::lround(size.x)), 1, limit);
    int h = std::clamp(static_cast<int>(std::lround(size.y)), 1, limit);
    // A card that grows or shrinks a little every frame (a carousel, a popup opening) keeps its
    // texture and draws into a corner of it; a new framebuffer each frame would be made, cleared
    // and thrown away for every step of the animation.
    const auto roundUp = [limit](int n) { return std::min(limit, (n + kTextureStep - 1) / kTextureStep * kTextureStep); };
    const int fitW = roundUp(w), fitH = roundUp(h);
    const bool fits = texture_ && texture_->width() >= w && texture_->height() >= h;
    // Twice the pixels a new one would take: it has shrunk for good, give the memory back.
    const bool roomy = texture_ && static_cast<long>(texture_->width()) * texture_->height() > 2L * fitW * fitH;
    if (!fits || roomy) {
        texture_ = RenderTexture::Create(fitW, fitH, background);
        texture_->name = "ModelView " + gameObject()->name;
    }
    const float usedW = static_cast<float>(w) / static_cast<float>(texture_->width());
    const float usedH = static_cast<float>(h) / static_cast<float>(texture_->height());
    cam->targetTexture = texture_;
    cam->rect = ViewRect{0.0f, 0.0f, usedW, usedH};
    img->texture = texture_;
    img->uvRect = Rect{0.0f, 0.0f, usedW, usedH};
    cam->backgroundColor = background;
    cam->ownLighting = lighting;
    cam->fieldOfView = std::clamp(fieldOfView, 1.0f, 170.0f);

    // Turning, the model sweeps a cylinder about its up axis. Far enough back that the cylinder's
    // width fits the view's width and its height (seen from `pitch` above) the view's height.
    const float pad = std::clamp(padding, 1.0f, 3.0f);
    const float across = std::max(std::hypot(bounds_.extents.x, bounds_.extents.z), 0.01f) * pad;
    const float tall = std::max(bounds_.extents.y, 0.01f) * pad;
    const float p = std::clamp(pitch, -80.0f, 80.0f) * Mathf::Deg2Rad;
    const float halfV = cam->fieldOfView * 0.5f * Mathf::Deg2Rad;
    const float halfH = std::atan(std::tan(halfV) * cam->aspect());
    const float seenHeight = tall * std::cos(p) + across * std::fabs(std::sin(p));
    const float distance =
        std::max(across / std::sin(halfH), seenHeight / std::tan(halfV) + across * std::cos(p));
    const float radius = std::hypot(across, tall);
    const Quaternion look = Quaternion::Euler(std::clamp(pitch, -80.0f, 80.0f), 0, 0);
    // In the stage's space, so a scaled stage scales the camera's distance with the model.
    Transform& ct = cam->transform();
    ct.setLocalRotation(look);
    ct.setLocalPosition(-(look * Vector3::forward()) * distance);
    const float s = std::max(stage_->transform().lossyScale().y, 1e-3f);
    cam->nearClipPlane = std::max(0.01f, (distance - radius * 1.5f) * s);
    cam->farClipPlane = std::max(cam->nearClipPlane * 2.0f, (distance + radius * 1.5f) * s);
}

}  // namespace engine
