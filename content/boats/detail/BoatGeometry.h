#pragma once
// The meshes and attachment points of one boat model, made once per model and shared by every copy.

#include <memory>
#include <vector>

#include "content/boats/BoatModelData.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"

namespace content::boats_detail {

struct FanPart {
    engine::Vector3 position;
    engine::Vector3 euler;  // orientation of the fan's holder; the fan spins under it
    std::shared_ptr<engine::Mesh> mesh;
};

struct BoatGeometry {
    std::shared_ptr<engine::Mesh> high;  // everything but the fans
    std::shared_ptr<engine::Mesh> low;   // a few dozen triangles for far boats
    std::vector<FanPart> fans;           // spinning parts, high detail only
    engine::Vector3 front, back, frontLeft, frontRight, center;
    float sprayScale = 1.0f;                       // local scale of the front and back points: particle sizes
    engine::Vector3 colliderCenter, colliderSize;  // the crash box
    engine::Vector3 cabinCenter, cabinSize;        // a second crash box for what stands on deck
};

BoatGeometry BuildBoatGeometry(HullKind kind, const BoatPalette& palette);

}  // namespace content::boats_detail
