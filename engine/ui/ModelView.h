#pragma once
// A live 3D model inside the interface (a boat in the collection, in the special-boat and
// unlocked-boat popups). The view's object gets a RawImage; a camera of its own draws the model
// into a RenderTexture that the image shows, so the model sits between the panels below it and
// whatever the canvas (or a higher one) draws above.
//
//   ModelView* view = card.gameObject()->AddComponent<ModelView>();
//   view->SetModel(boatTemplate->Instantiate());
//
// The model is staged on Camera::kPreviewLayer at a point of its own far below the world, which
// every other camera leaves out; the view's camera draws that layer only, with its own light, and
// turns the model about its up axis in unscaled time (it keeps turning while the game is paused).
// The picture follows the image's size on screen (times resolutionScale). Hiding the view's object hides the
// camera too: nothing is drawn for a screen that is not shown.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"

namespace engine {

class GameObject;
class RawImage;
class RenderTexture;

class ModelView : public Component {
  public:
    float spinSpeed = 40.0f;    // degrees per second about the model's up axis; 0 holds it still
    float yaw = 200.0f;         // degrees the model is turned now (0 shows its back to the camera)
    float pitch = 22.0f;        // degrees the camera looks down on the model, -80..80
    float fieldOfView = 30.0f;  // vertical, degrees
    float padding = 1.08f;      // 1..3: room around the model's bounding sphere
    // The view's clear colour; clear by default so the panel behind shows through.
    Color background = Color::clear();
    CameraLighting lighting;
    // Texture pixels per screen pixel, 1..4: 2 draws the model at twice the size and lets the
    // image's filtering smooth its edges, which a render texture without multisampling needs.
    float resolutionScale = 2.0f;
    // Most pixels the texture gets on a side, whatever the image's size on screen.
    int maxTextureSize = 1024;

    ~ModelView() override;
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Takes the model's object tree: it moves onto the view's stage, every object of it onto the
    // preview layer, and the camera frames its bounds. The model shown before is destroyed; null
    // just clears the view. Inside a build scope the model goes on stage when the view wakes.
    GameObject* SetModel(GameObject* model);
    GameObject* model() const { return model_.get(); }
    Camera* camera() const { return camera_.get(); }
    RawImage* image() const { return image_.get(); }
    // The texture may be larger than the picture: the picture is its bottom-left part, the
    // camera's rect and the image's uvRect.
    const std::shared_ptr<RenderTexture>& texture() const { return texture_; }
    // A texture's sides are multiples of this many pixels.
    static constexpr int kTextureStep = 64;

    // Fits the texture to the image's size on screen and the camera to the model. The view's
    // camera calls it before it culls, once the frame's screen size is known.
    void PrepareView();

  private:
    void Frame();
    void Fit();
    Bounds ModelBounds() const;

    Ref<RawImage> image_;
    Ref<GameObject> stage_, turntable_, model_;
    Ref<Camera> camera_;
    std::shared_ptr<RenderTexture> texture_;
    Bounds bounds_;  // of the model, in the turntable's space
    int slot_ = -1;
    bool needsFit_ = false;
};

}  // namespace engine
