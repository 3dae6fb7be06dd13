#pragma once
// One level's configuration: its piece pool, colours, base length, racers and obstacle meshes. A
// level is data only; the generator reads it and never copies it.

#include <memory>
#include <string>
#include <vector>

#include "core/ShipSkinEntry.h"
#include "engine/core/Color.h"
#include "engine/core/ObjectTemplate.h"
#include "track/TrackScript.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

struct levelData {
    std::string name;                             // for log lines and tools
    TrackPiecePtr environment;                    // repeated along the track sides
    std::vector<TrackPiecePtr> levelTrackPieces;  // random pieces of this level; must not be empty
    engine::Color GradientTopColor{0, 0, 1, 1};   // upper sky
    engine::Color GradientBotColor = engine::Color::white();  // lower sky, clear colour and fog
    int length = 0;                                           // base level length in pieces
    engine::Color waterColor{0, 0, 1, 1};
    engine::Color foamColor{0, 1, 1, 1};
    engine::Color shoreFoamColor = engine::Color::white();
    std::shared_ptr<engine::Material> waterMaterial;  // every non-finish piece's water takes it
    engine::Color ParticleColor1{0.78f, 0.91f, 1.0f, 1.0f};
    engine::Color ParticleColor2{0.93f, 0.97f, 1.0f, 1.0f};
    engine::TemplatePtr dock;                 // optional start dock; its root carries a WaterDock
    std::vector<engine::TemplatePtr> clouds;  // roots carry a Cloud
    std::vector<ShipSkinEntry> regularRacers;
    ShipSkinEntry bossRacer;  // no skin = none
    std::shared_ptr<engine::Material> obstacleMaterial;
    std::shared_ptr<engine::Mesh> barrel, bigBouy, pole, net, smallTriangleBouy, smallRoundBouy;
};

using LevelPtr = std::shared_ptr<const levelData>;
