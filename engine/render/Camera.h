#pragma once
// A view into the world. Cameras draw in ascending `depth` (background, world, interface); each
// clears as its clearFlags say, then draws the renderers whose layer is in its cullingMask.
//
// Camera space follows GL: the camera looks down its -z, so worldToCameraMatrix() flips the world's
// forward (+z) axis. Game code never needs that except to build a culling matrix, as
// projection * worldToCameraMatrix does by default.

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
    int cullingMask = -1;  // bit per layer; all by default
    float depth = 0.0f;
    ViewRect rect;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // The volume renderers are culled against (clip space of this matrix); the camera's view
    // frustum unless replaced. The replacement holds until ResetCullingMatrix.
    Matrix4x4 cullingMatrix() const;
    void setCullingMatrix(const Matrix4x4& m) { cullingOverride_ = m; }
    void ResetCullingMatrix() { cullingOverride_.reset(); }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Screen points are pixels from the bottom left of the screen; z is the distance in front of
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
