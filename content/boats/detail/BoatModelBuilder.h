#pragma once
// Turns a boat model's data record and its meshes into the model's object tree:
//
//   <name>            ShipSkin, Animator
//     Graphics        what the "Appear" animation scales
//       HighDetail    hull mesh; Fan<i> holders with their spinning Blades
//       LowDetail     one coarse mesh, inactive until a far bot switches to it
//     Front Back FrontLeft FrontRight GraphicsCenter    attachment points
//     CrashColliders  two boxes, inactive until the boat tumbles

#include <memory>

#include "content/boats/BoatModelData.h"
#include "content/boats/detail/BoatGeometry.h"
#include "engine/core/GameObject.h"

class ShipSkin;

namespace content::boats_detail {

std::shared_ptr<const BoatGeometry> SharedGeometry(const BoatModelData& data);
// The editor-set values of a model that are not references into its tree.
void ApplyModelData(ShipSkin& skin, const BoatModelData& data);
engine::GameObject* BuildBoatModel(const BoatModelData& data, const BoatGeometry& geometry);

}  // namespace content::boats_detail
