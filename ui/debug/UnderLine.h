#pragma once
// The blinking cursor under the console's input line: a thin bar that the console places under
// the character at the cursor and switches on and off five times a second.

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Brindle::UI {

class UnderLine : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    float width = 16.0f;  // canvas units, the width of one character

    // x in canvas units from the left of the input line; `visible` is this frame's blink phase.
    void Place(float x, bool visible);
    bool shown() const { return image && image->enabled(); }
    float x() const { return x_; }

  private:
    float x_ = 0.0f;
};

}  // namespace Brindle::UI
