/*
 * Moves the cursor bar on every Place call, even while hidden, because blinking only switches the
 * image.
 */
#include "ui/debug/UnderLine.h"

#include "engine/core/GameObject.h"

namespace Brindle::UI {

void UnderLine::Place(float x, bool visible) {
    x_ = x;
    if (auto* rt = GetComponent<engine::RectTransform>()) {
        rt->anchoredPosition.x = x;
        rt->sizeDelta.x = width;
    }
    if (image) image->setEnabled(visible);
}

}  // namespace Brindle::UI
