#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

namespace {
float* Channel(Color& c, std::string_view property) {
    if (property == "color.r") return &c.r;
    if (property == "color.g") return &c.g;
    if (property == "color.b") return &c.b;
    if (property == "color.a") return &c.a;
    return nullptr;
}
}  // namespace

bool Graphic::SetAnimatedFloat(std::string_view property, float value) {
    float* ch = Channel(color, property);
    if (!ch) return false;
    *ch = value;
    return true;
}

std::optional<float> Graphic::GetAnimatedFloat(std::string_view property) const {
    Color copy = color;
    if (float* ch = Channel(copy, property)) return *ch;
    return std::nullopt;
}

}  // namespace engine
