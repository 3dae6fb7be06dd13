#pragma once
// The collectibles as object templates: the coins, the fuel can, the mystery box, the coin shapes
// the coin arcs place, and ready-made coin rows and arcs for track pieces. Each template is built
// once and shared for the process; its copies are fresh objects.
//
// Placing in a piece: `content::collectibles::CoinRow(5)->Instantiate(pos, rot, piece)` with `pos`
// on the water; rows, arcs and slaloms hold their coins 1.2 above their origin (a boat's deck), a
// row runs along its local +z, an arc rises along +z and comes back down `length` further on. A
// single coin's, can's or box's origin is its centre: place it about 1.2 above the water.
// A mystery-box spot starts hidden; the piece lists it in its mysteryBoxes and shows it (or not)
// when it starts (MysteryBox::PlaceOnPiece).

#include <memory>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "track/CoinSpawner.h"

namespace content::collectibles {

// Coin looks: the round gold coin and the star-shaped one the coin shapes use.
enum class CoinLook { Round = 0, Star = 1 };

// A single coin, worth 3 (1 at earnings level 1), with its sparkle. `Round` is the generator's
// coinPrefab.
engine::TemplatePtr Coin(CoinLook look = CoinLook::Round);
// A fuel can with its own burst.
engine::TemplatePtr FuelCan();
// A hidden mystery-box spot; the piece's start decides whether it shows.
engine::TemplatePtr MysteryBoxSpot();
// The box model a spot makes as its child.
engine::TemplatePtr MysteryBoxModel();

// The coin shapes of the coin arcs (at least two distinct names).
const std::vector<CoinSpawner::TemplatePtr>& CoinShapes();

// `count` coins in a straight line along local +z, `spacing` units apart (1..30 coins).
engine::TemplatePtr CoinRow(int count, float spacing = 4.0f);
// `count` coins on a parabola along local +z: from the origin, rising to `height`, back to zero at
// `length` (2..30 coins).
engine::TemplatePtr CoinArcRow(int count, float length, float height);
// A row that weaves across the track: `count` coins along +z with x following a sine of
// amplitude `sway` over one full period.
engine::TemplatePtr CoinSlalom(int count, float spacing, float sway);

// The effects made where a coin, a fuel can and a box are taken (GameEffect templates).
engine::TemplatePtr CoinCollectEffect();
engine::TemplatePtr FuelCollectEffect();
engine::TemplatePtr BoxCollectEffect();

}  // namespace content::collectibles
