#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

namespace {
std::vector<Graphic*>& SwitchedOn() {
    static std::vector<Graphic*> list;
    return list;
}
}  // namespace

const std::vector<Graphic*>& Graphic::switchedOn() {
    return SwitchedOn();
}

void Graphic::OnEnable() {
    if (listedAt_ != kNotListed) return;
    std::vector<Graphic*>& list = SwitchedOn();
    listedAt_ = list.size();
    list.push_back(this);
}

void Graphic::OnDisable() {
    if (listedAt_ == kNotListed) return;
    // The last one takes the leaver's place: a screen switched off takes each of its graphics
    // out in constant time.
    std::vector<Graphic*>& list = SwitchedOn();
    Graphic* last = list.back();
    list[listedAt_] = last;
    last->listedAt_ = listedAt_;
    list.pop_back();
    listedAt_ = kNotListed;
}

// An engine reset frees objects without switching them off first.
Graphic::~Graphic() {
    OnDisable();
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
