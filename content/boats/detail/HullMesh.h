#pragma once
// Flat-shaded hull shapes for the boat models: a hull lofted through cross-sections along z, and
// primitives appended with a pose and a colour. Everything lands in one mesh per detail level, so a
// boat costs one draw call plus its fans.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"

namespace content::boats_detail {

// One cross-section of a hull: half the beam at the deck, the deck and chine heights and the keel
// depth, all in model units (waterline y = 0, bow towards +z).
struct Station {
    float z, halfWidth, deckY, chineY, keelY;
};

// Sides from deck to chine in `side`, chine to keel in `bottom`, the deck in `deck`; both ends
// capped. Stations run from stern to bow.
void AppendHull(engine::Mesh& m, const std::vector<Station>& stations, const engine::Color& deck,
                const engine::Color& side, const engine::Color& bottom);

// Appends a primitive (made white) moved by position/rotation/scale and painted `color`.
void AppendPart(engine::Mesh& m, const engine::Mesh& part, const engine::Vector3& position,
                const engine::Color& color, const engine::Vector3& euler = {},
                const engine::Vector3& scale = engine::Vector3::one());

// One flat-shaded triangle whose front faces along `outward`.
void AppendTriangle(engine::Mesh& m, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                    const engine::Color& color, const engine::Vector3& outward);

}  // namespace content::boats_detail
