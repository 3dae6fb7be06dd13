#pragma once
// Base of everything a canvas draws (Image, Text). A graphic with raycastTarget set is also what
// the pointer hits.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/Animatable.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RectTransform;

struct GraphicContext {
    Affine2 toPixels;    // the graphic's own space into screen pixels
    float alpha = 1.0f;  // from the canvas groups above
    // Screen pixels per canvas unit, without the elements' own scale: text rasterises at this size,
    // so a pulsing score scales its quads instead of making new glyph bitmaps every frame.
    float canvasScale = 1.0f;
};

class Graphic : public Component, public Animatable {
  public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Multiplies color; widgets set it for their pressed and disabled looks, so an animated or
    // authored colour is never overwritten by a state change.
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    Color finalColor(float groupAlpha) const {
        Color c = color * tint;
        c.a *= groupAlpha;
        return c;
    }

    virtual void Populate(UiMesh& mesh, const GraphicContext& ctx) = 0;

    // Animated properties: "color.r", "color.g", "color.b", "color.a".
    bool SetAnimatedFloat(std::string_view property, float value) override;
    std::optional<float> GetAnimatedFloat(std::string_view property) const override;

    // Every graphic switched on now (its OnEnable ran, its OnDisable not since), in no order: the
    // few of a race's display, where walking every interface tree would meet mostly switched-off
    // screens. A subclass that overrides OnEnable or OnDisable must call Graphic's.
    static const std::vector<Graphic*>& switchedOn();
    void OnEnable() override;
    void OnDisable() override;
    ~Graphic() override;

  private:
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    std::size_t listedAt_ = kNotListed;  // place in switchedOn()
};

}  // namespace engine
