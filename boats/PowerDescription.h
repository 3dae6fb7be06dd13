#pragma once
// One line of a boat's power list in menus: the power's text and its icon. The icon comes from the
// shop's table, The::powerIcons.
// Labels and icons are the engine's text and sprite renderers until the interface widgets land.

#include <memory>
#include <optional>

#include "boats/BoatPower.h"
#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
class TextMesh;
class Texture;
}  // namespace engine

class PowerDescription : public engine::Component {
  public:
    engine::TextMesh* descriptionText = nullptr;
    engine::SpriteRenderer* icon = nullptr;

    void SetPower(const BoatPower& newPower);
    void Refresh();
    const std::optional<BoatPower>& shownPower() const { return power; }

  private:
    std::optional<BoatPower> power;
};
