#pragma once
// One row of the console's log: its text, the shading that every second row shows, and a white
// flash that fades out when the row arrives.

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Brindle {

class ConsoleLogEntry : public engine::Component {
  public:
    int index = 0;
    engine::Ref<engine::Text> textField;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> flashImage;

    static constexpr float kFlashAlpha = 0.9f;
    static constexpr float kFlashSpeed = 5.0f;  // of t per second, unscaled

    void Update() override;
    void SetText(const std::string& text);
    void StartFlash();
    // The flash of a line that arrived at `arrivedAt` (unscaled time): only what is left of it.
    void StartFlashFrom(float arrivedAt);
    // Shading for odd positions among the row's siblings.
    void RefreshBackground();
    // The same, its place already known.
    void SetShaded(bool shaded);
    bool flashing() const { return flashT_ < 1.0f; }

  private:
    float flashT_ = 1.0f;
    float flashStart_ = 0.0f;
};

}  // namespace Brindle
