/*
 * Keeps a copy of one power and shows its text and icon; until SetPower has run, Refresh changes
 * nothing.
 */
#include "boats/PowerDescription.h"

#include "boats/PowerIcons.h"
#include "core/The.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

void PowerDescription::SetPower(const BoatPower& newPower) {
    power = newPower;
    Refresh();
}

void PowerDescription::Refresh() {
    if (!power) return;
    // Set ahead of the icon checks, so the text updates even without an icon table.
    if (descriptionText) descriptionText->text = power->GetDescription();
    const PowerIcons* icons = The::powerIcons.get();
    if (!icon || !icons) return;
    if (std::shared_ptr<engine::Texture> sprite = icons->PowerIcon(power->type)) icon->sprite = std::move(sprite);
}
