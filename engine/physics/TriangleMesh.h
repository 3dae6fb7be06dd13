#pragma once
// Triangles for MeshCollider, with the bounding-volume tree Bullet needs to collide them. Build one
// per distinct mesh and share it: every collider using it scales it on its own.

#include <memory>
#include <vector>

#include "engine/core/Vector3.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace engine {

class TriangleMesh {
  public:
    // Three indices per triangle into `vertices`. Triangles with an index out of range or a
    // non-finite corner are dropped with a log line; a mesh left with none collides with nothing.
    static std::shared_ptr<const TriangleMesh> Create(std::vector<Vector3> vertices,
                                                      std::vector<int> indices);
    ~TriangleMesh();
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    bool empty() const { return indices_.empty(); }
    // Sum of the signed tetrahedra volumes against the origin; meaningful for closed meshes only.
    float SignedVolume() const;

    // Null for an empty mesh.
    btBvhTriangleMeshShape* bulletShape() const { return shape_.get(); }

  private:
    TriangleMesh() = default;
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> array_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
    std::unique_ptr<btTriangleInfoMap> edges_;  // angles between neighbours, for smooth sliding
};

}  // namespace engine
