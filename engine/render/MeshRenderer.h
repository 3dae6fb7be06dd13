#pragma once
// Draws the mesh of the MeshFilter on its object, one material per sub-mesh.

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
  public:
    Bounds bounds() const override;
    bool Prepare(const Camera& camera, RenderDraw& out) override;

  private:
    const Mesh* FindMesh() const;
};

}  // namespace engine
