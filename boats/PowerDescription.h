#pragma once
// One line of a boat's power list in menus: the power's text and its icon. The icon table belongs to
// the shop, which sits above the boats, so the shop hands its lookup in through `powerIcon`.
// Labels and icons are the engine's text and sprite renderers until the interface widgets land.

#include <functional>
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
    // The sprite of the first icon-table entry for that type; null when none matches.
    static inline std::function<std::shared_ptr<engine::Texture>(BoatPower::Type)> powerIcon;

    engine::TextMesh* descriptionText = nullptr;
    engine::SpriteRenderer* icon = nullptr;

    void SetPower(const BoatPower& newPower);
    void Refresh();
    const std::optional<BoatPower>& shownPower() const { return power; }

  private:
    std::optional<BoatPower> power;
};
