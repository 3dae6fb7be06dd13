#pragma once
// The world around the track: the sky behind everything, the world bend, the game camera with its
// boost overlays and celebration effects, clouds and the start dock. The scene builder calls these;
// levels take their clouds and dock from here.

#include <vector>

#include "content/Layers.h"
#include "engine/core/Color.h"
#include "engine/core/ObjectTemplate.h"

class Background;
class GameCamera;

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace scenery {

// Only the background camera draws this layer; the game camera leaves it out.
constexpr int kSkyLayer = content::kSkyLayer;

// Gives a scene's own main camera (carrying a GameCamera) and Background object the authored parts:
// the sky camera with its gradient (the main camera then clears depth only and leaves the sky layer
// out), the boost overlays, celebration effects and widening curve.
// Best called inside the scene builder's build scope. A missing part is logged and skipped.
void DressScene(engine::GameObject* mainCamera, engine::GameObject* background);
void DressSky(Background& background, engine::Camera* mainCamera);
void DressCamera(GameCamera& camera);

// A Background object with its sky camera and gradient, with the Background component (The::background).
engine::GameObject* BuildBackground();
// The world bend at the game's usual curvature.
engine::GameObject* BuildCurvedWorld();
// A whole main camera: Camera tagged "MainCamera" drawing every layer but the sky, GameCamera with its
// widening curve, three boost overlays and three celebration effects (the player's boat finds it as
// The::gameCamera for its snaps and boosts). Placed at `position` looking down the track.
engine::GameObject* BuildGameCamera(const engine::Vector3& position);

// Cloud templates (three shapes, each with three random variants), tinted; shared per tint.
const std::vector<engine::TemplatePtr>& Clouds(const engine::Color& tint = engine::Color::white());
// A wooden start dock with posts, a bollard and a flag that sways with it.
const engine::TemplatePtr& Dock();

}  // namespace scenery
