#pragma once
// Holds the mesh that a MeshRenderer on the same object draws.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    // This filter's own copy of its mesh, made on the first call.
    Mesh* mesh() {
        if (sharedMesh && !ownCopy_) {
            sharedMesh = std::make_shared<Mesh>(*sharedMesh);
            sharedMesh->Apply();
            ownCopy_ = true;
        }
        return sharedMesh.get();
    }
    void setSharedMesh(std::shared_ptr<Mesh> m) {
        sharedMesh = std::move(m);
        ownCopy_ = false;
    }

  private:
    bool ownCopy_ = false;
};

}  // namespace engine
