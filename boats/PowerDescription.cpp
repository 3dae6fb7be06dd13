#include "boats/PowerDescription.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

void PowerDescription::SetPower(const BoatPower& newPower) {
    power = newPower;
    Refresh();
}

void PowerDescription::Refresh() {
    if (!power) return;
    if (descriptionText) descriptionText->text = power->GetDescription();
    if (!icon || !powerIcon) return;
    if (std::shared_ptr<engine::Texture> sprite = powerIcon(power->type)) icon->sprite = std::move(sprite);
}
