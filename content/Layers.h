#pragma once
// The object layers of every scene the game builds, in one place: the track pieces, the test course,
// the boats and the sky all take their numbers from here, and ApplyLayers gives GameLogic the masks
// the boats probe with.

class GameLogic;

namespace content {

inline constexpr int kWaterLayer = 4;  // water surfaces a boat floats on (and a wreck sinks in)
inline constexpr int kTrackLayer = 8;  // solid track: ramps, walls, obstacles
inline constexpr int kBoatLayer = 9;   // every racer's hull and markers
inline constexpr int kSkyLayer = 12;   // only the background camera draws it

// Names the layers and sets GameLogic's water mask and its mask of what a boat stands on or hits.
void ApplyLayers(GameLogic& logic);

}  // namespace content
