#pragma once
// Building blocks the piece templates share: the water strip with its lane ropes, ramp markers,
// obstacle spots, coins and mystery-box spots. Positions are local to the piece root, whose origin
// is where the piece starts; +z runs down the track.

#include <memory>
#include <string>

#include "boats/TrackContact.h"
#include "engine/core/Color.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Vector3.h"
#include "track/RampSpawner.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
}  // namespace engine
class TrackScript;

namespace content::pieces_detail {

// Half the width of the racing lane between the ropes, world units.
constexpr float kLaneHalfWidth = 9.0f;
// Half the width of the water surface (reaches under the shores).
constexpr float kWaterHalfWidth = 22.0f;

// The piece's water: a strip `length` long on y = 0 with its collider, set as the piece's rend and
// meshCollider. With `waveHeight` > 0 the strip carries a swell of that height (world units) whose
// crest stands at `waveZ`; the piece's wave scaling then raises it from flat.
engine::GameObject* AddWater(TrackScript& piece, float length, float waveHeight = 0.0f, float waveZ = 0.0f,
                             float waveLength = 16.0f);
// Floating lane ropes on both sides ("trackSide"), so a boat that strays bounces back in.
void AddLaneRopes(TrackScript& piece, float length);
// Sets the piece's end marker at `length`.
void SetEnd(TrackScript& piece, float length);

engine::GameObject* AddRamp(TrackScript& piece, RampSpawner::Type type, const engine::Vector3& pos,
                            float power = 1.0f, const engine::Vector3& scale = engine::Vector3::one());
// An obstacle spot making `object` (a template from ObstacleObjects) that shoves boats to `dir`.
engine::GameObject* AddObstacle(TrackScript& piece, const engine::TemplatePtr& object,
                                const engine::Vector3& pos,
                                ObstacleBase::pushDir dir = ObstacleBase::pushDir::defaultDir,
                                engine::GameObject* parent = nullptr);
// Coins: a straight row along +z, or an arc rising to `height` over `length`.
engine::GameObject* AddCoinRow(TrackScript& piece, const engine::Vector3& pos, int count,
                               float spacing = 4.0f, engine::GameObject* parent = nullptr);
engine::GameObject* AddCoinArc(TrackScript& piece, const engine::Vector3& pos, int count, float length,
                               float height);
void AddMysteryBoxSpot(TrackScript& piece, const engine::Vector3& pos);
// An empty group object under the piece (for random variants).
engine::GameObject* AddGroup(TrackScript& piece, const std::string& name);

// The water look of pieces before the level's material replaces it, and of the finish piece.
const std::shared_ptr<engine::Material>& DefaultWaterMaterial();
// White lit material: the shapes carry their paint in vertex colours.
const std::shared_ptr<engine::Material>& PaintMaterial();

}  // namespace content::pieces_detail
