#pragma once
// Routes the primary pointer to the interface: finds every element under a screen point (topmost
// first), delivers presses, drags and releases, and keeps the selection focus that the keyboard or
// gamepad's submit key acts on; the arrow keys move that focus to the nearest widget in their
// direction. One per scene; it reads engine::Input every frame in Update.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem : public Component {
  public:
    float dragThreshold = 10.0f;  // pixels the pointer moves before a press turns into a drag

    // The enabled event system, or null.
    static EventSystem* current();

    // Every raycast target under the point, topmost first: higher sortOrder canvases first, then
    // later-drawn elements first. Skips inactive objects and subtrees whose canvas group does not
    // block raycasts.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // !RaycastAll(screenPoint).empty(), without walking the interface where no live raycast
    // target lies under the point: asked on every physics step while a race's throttle is held,
    // when most of the interface is switched off and the rest shows but lets the pointer through.
    static bool AnyRaycastTargetUnder(Vector2 screenPoint);
    // Where a finger would touch to press `rt`: the screen point (pixels from the lower-left) at
    // its middle. Nullopt when it is on no canvas, off the screen, or something else (a popup, a
    // blocker) would take the touch there first.
    static std::optional<Vector2> ScreenPointOf(const RectTransform& rt);
    // Whether the pointer is over any raycast target now (game code skips world taps then).
    static bool IsPointerOverGameObject();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }
    // The object that holds the current press, or null.
    GameObject* pressedGameObject() const;
    bool dragging() const { return data_.dragging; }

    ~EventSystem() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Press(Vector2 pos);
    void Move(Vector2 pos);
    void Release(Vector2 pos);
    void CancelPress();
    void Navigate(Vector2 direction);

    PointerEventData data_;
    Ref<Component> press_, drag_;
    Ref<GameObject> selected_;
    bool pressActive_ = false;
};

}  // namespace engine
