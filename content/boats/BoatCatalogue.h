#pragma once
// The game's boat models as object templates, and the landing boosts by flip count. GameLogic's
// scene set-up takes both: `shipSkins = BoatCatalogue()`, `perfectBoostValues = PerfectBoostValues()`.

#include <memory>
#include <vector>

#include "content/boats/BoatModelData.h"
#include "core/ShipSkinEntry.h"
#include "engine/core/ObjectTemplate.h"

namespace content {

using BoatTemplate = engine::TemplateOf<BoatModelData>;

// Every model template in shop order; built once and shared for the process.
const std::vector<std::shared_ptr<const BoatTemplate>>& BoatTemplates();

// The catalogue records (shop data and powers, no graphics), one per template, in the same order.
// Each record builds its full model through ShipSkin::Instantiate. Fresh records on every call, so
// run-time flags such as tryShip start clear with each scene.
std::vector<ShipSkinEntry> BoatCatalogue();

// The record of one model, as the shop reads it without building anything.
std::shared_ptr<ShipSkin> MakeShipSkinRecord(const std::shared_ptr<const BoatTemplate>& tmpl);

// Landing boost by completed flips (index = flips, the last entry for more). Multiplied by the
// flip-boost value (10 at upgrade level 1) and by 10, so 0.1 adds 10 to a drive of about 42.
std::vector<float> PerfectBoostValues();

}  // namespace content
