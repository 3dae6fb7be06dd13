#pragma once
// The grip along the bottom edge of the console panel: pressing it starts a drag-resize.

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "ui/debug/Console.h"

namespace Brindle::UI {

class ConsoleResizeHandle : public engine::Component, public engine::PointerHandler {
  public:
    engine::Ref<Console> console;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const engine::PointerEventData&) override {
        if (console) console->GrabToResize();
    }
};

}  // namespace Brindle::UI
