/*
 * Keeps the list of enabled cameras and does the arithmetic between world, view and pixels. World
 * points go through worldToCameraMatrix and projectionMatrix to viewport fractions, then through
 * rect and the target's size to pixels; the reverse functions undo those steps in the opposite
 * order. Matrices are rebuilt from the transform and fields at each call, so a changed field takes
 * effect at once. The list holds plain pointers, which OnDisable or the destructor takes out.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
std::vector<Camera*>& List() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

Camera::~Camera() {
    // Covers a camera destroyed while still enabled, whose pointer would otherwise stay in the
    // list and dangle.
    if (listed_) std::erase(List(), this);
}
void Camera::OnEnable() {
    if (!listed_) List().push_back(this);
    listed_ = true;
}
void Camera::OnDisable() {
    if (listed_) std::erase(List(), this);
    listed_ = false;
}
const std::vector<Camera*>& Camera::allCameras() {
    // The live list, not a copy: enabling or disabling a camera inside a loop over it invalidates
    // the loop's iterators.
    return List();
}

Camera* Camera::main() {
    for (Camera* c : List())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The camera's pose is a rotation and a translation, so its inverse is the rotation's
    // transpose and the turned-back translation (no general inverse), and the z flip is a sign.
    const Transform& t = transform();
    const Matrix4x4 r = Matrix4x4::Rotate(t.rotation());
    const Vector3 p = t.position();
    Matrix4x4 out;
    for (int row = 0; row < 3; ++row) {
        const float sign = row == 2 ? -1.0f : 1.0f;
        // Reading r by column gives its transpose; row 2 becomes minus the camera's forward axis.
        const float a = r(0, row), b = r(1, row), c = r(2, row);
        out(row, 0) = sign * a;
        out(row, 1) = sign * b;
        out(row, 2) = sign * c;
        out(row, 3) = -sign * (a * p.x + b * p.y + c * p.z);
    }
    return out;
}

Matrix4x4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near so the depth range is never zero: near 0.3 with far 0.1 gives far
    // 0.3003.
    float f = std::max(farClipPlane, n * 1.001f);
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-4f), w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect(), n, f);
}

Matrix4x4 Camera::cullingMatrix() const {
    return cullingOverride_ ? *cullingOverride_ : projectionMatrix() * worldToCameraMatrix();
}

int Camera::targetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::targetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}
int Camera::pixelWidth() const {
    // Rounded, and at least 1 so aspect() cannot divide by zero when the target or rect has no
    // size.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(targetWidth()) * rect.width)));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(targetHeight()) * rect.height)));
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // GL's -1..1 becomes 0..1, and view z is negated because it is negative in front of the
    // camera.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {rect.x * static_cast<float>(targetWidth()) + v.x * static_cast<float>(pixelWidth()),
            rect.y * static_cast<float>(targetHeight()) + v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    // Back through the projection at the near plane, then out along the ray to distance z.
    Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).inverse();
    float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    Vector3 nearP = inv.MultiplyPoint({nx, ny, -1.0f});
    Vector3 farP = inv.MultiplyPoint({nx, ny, 1.0f});
    Vector3 fwd = transform().forward();
    float dn = Vector3::Dot(nearP - transform().position(), fwd);
    float df = Vector3::Dot(farP - transform().position(), fwd);
    // Depth grows linearly along the near-to-far line in both projections: with dn 0.3, df 1000
    // and z 10, k is 9.7 / 999.7, about 0.0097. A z outside that span extrapolates along the same
    // line.
    float k = std::fabs(df - dn) > 1e-12f ? (vp.z - dn) / (df - dn) : 0.0f;
    return nearP + (farP - nearP) * k;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    float vx = (s.x - rect.x * static_cast<float>(targetWidth())) / static_cast<float>(pixelWidth());
    float vy = (s.y - rect.y * static_cast<float>(targetHeight())) / static_cast<float>(pixelHeight());
    return ViewportToWorldPoint({vx, vy, s.z});
}

void Camera::ScreenPointToRay(const Vector2& s, Vector3& origin, Vector3& direction) const {
    // From the near plane, so a ray from an orthographic camera starts where that view begins.
    origin = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
    direction = (ScreenToWorldPoint({s.x, s.y, nearClipPlane + 1.0f}) - origin).normalized();
}

}  // namespace engine
