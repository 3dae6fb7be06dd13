#pragma once
// A view into the world. Cameras draw in ascending `depth` (background, world, interface); each
// clears as its clearFlags say, then draws the renderers whose layer is in its cullingMask.
//
// Camera space follows GL: the camera looks down its -z, so worldToCameraMatrix() flips the world's
// forward (+z) axis. Game code never needs that except to build a culling matrix, as
// projection * worldToCameraMatrix does by default.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// Part of the screen a camera draws into, as fractions 0..1 of its width and height.
struct ViewRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class RenderTexture;

// A light that only one camera's pass sees, in place of the scene's sun, ambient and fog: a model
// shown inside the interface keeps one look whatever the weather of the level behind it. A black
// light with white ambient draws the model unlit (its colours as they are).
struct CameraLighting {
    Vector3 direction{0.4f, -0.6f, 0.7f};  // world direction the light travels
    Color color{0.75f, 0.75f, 0.72f, 1.0f};
    Color ambient{0.5f, 0.52f, 0.58f, 1.0f};
};

class Camera : public Component {
  public:
    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView = 60.0f;     // vertical, degrees, 1..179
    float nearClipPlane = 0.3f;    // world units
    float farClipPlane = 1000.0f;  // world units
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Kept for models staged for the interface (ModelView): cameras leave it out unless their mask
    // names it, so a boat shown in a panel never turns up in the world's view as well.
    static constexpr int kPreviewLayer = 31;
    static constexpr int kDefaultCullingMask = ~(1 << kPreviewLayer);

    int cullingMask = kDefaultCullingMask;  // bit per layer; every layer but the preview layer
    // Draws only interface renderers (Renderer::drawsInterface), whatever their layer: the world
    // lies in the same space, and whatever of it fell inside this camera's box would show through.
    bool interfaceOnly = false;
    float depth = 0.0f;
    ViewRect rect;
    // Draws into this texture instead of the screen when set; `rect` is then a part of the
    // texture. Cameras with a target draw before every camera of the screen, so what they draw
    // is ready for the interface and the world of the same frame.
    std::shared_ptr<RenderTexture> targetTexture;
    // Replaces the scene's light for this camera's pass when set.
    std::optional<CameraLighting> ownLighting;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // The volume renderers are culled against (clip space of this matrix); the camera's view
    // frustum unless replaced. The replacement holds until ResetCullingMatrix.
    Matrix4x4 cullingMatrix() const;
    void setCullingMatrix(const Matrix4x4& m) { cullingOverride_ = m; }
    void ResetCullingMatrix() { cullingOverride_.reset(); }

    // Pixels of the view: a part of the screen, or of the target texture.
    int pixelWidth() const;
    int pixelHeight() const;
    int targetWidth() const;
    int targetHeight() const;
    float aspect() const;

    // Screen points are pixels from the bottom left of the screen (of the target texture when
    // there is one); z is the distance in front of
    // the camera in world units (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;  // x, y in 0..1 across the view
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // The ray from the camera through a screen point, as origin and unit direction.
    void ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const;

    // The enabled camera tagged "MainCamera", else null.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

  private:
    std::optional<Matrix4x4> cullingOverride_;
    bool listed_ = false;
};

}  // namespace engine
