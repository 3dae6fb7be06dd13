#pragma once
// Moving between the spaces the interface meets: the 3D world seen through a camera, the screen,
// and canvases of different scales. A coin picked up on the water flies from where the player saw
// it to the counter: WorldToCanvasPoint gives its start, CanvasPositionOf the counter's place, and
// AnchoredPositionAt turns both into positions for the flying icon's own parent.

#include <optional>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

// Where a world point shows on a canvas, in canvas units from its lower-left corner; nullopt when the
// point is behind the camera (it shows nowhere).
std::optional<Vector2> WorldToCanvasPoint(const Camera& camera, const Vector3& world, const Canvas& canvas);
// The same screen spot in another canvas's units (canvases may differ in reference size and match).
Vector2 CanvasToCanvasPoint(Vector2 point, const Canvas& from, const Canvas& to);
// The canvas point (canvas units from its lower-left corner) of an element's pivot.
Vector2 CanvasPositionOf(const RectTransform& rt);
// The anchoredPosition that puts rt's pivot on a point of its canvas, given its parent and anchors
// as they are now. Rotated or scaled parents are taken into account.
Vector2 AnchoredPositionAt(const RectTransform& rt, Vector2 canvasPoint);

}  // namespace engine
