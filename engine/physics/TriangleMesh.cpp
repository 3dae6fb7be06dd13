/*
 * Turns caller-supplied vertices and indices into a Bullet triangle mesh shape with its own
 * bounding-volume tree. Create filters the triangles first, then moves the vertices in, and only
 * then hands Bullet pointers into both arrays, so neither vector may be resized afterwards. The
 * shape reads through array_, which in turn points at the vectors.
 */
#include "engine/physics/TriangleMesh.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

// Defaulted here because the header only forward-declares the Bullet types, and unique_ptr needs
// them complete to delete them. Members die in reverse order, so the shape goes before the arrays
// it reads.
TriangleMesh::~TriangleMesh() = default;

std::shared_ptr<const TriangleMesh> TriangleMesh::Create(std::vector<Vector3> vertices,
                                                         std::vector<int> indices) {
    std::shared_ptr<TriangleMesh> mesh(new TriangleMesh());
    if (indices.size() % 3 != 0)
        Log::Warning("TriangleMesh: ", indices.size(),
                     " indices is not a whole number of triangles; the last ", indices.size() % 3,
                     " are ignored");
    const int n = static_cast<int>(vertices.size());
    size_t dropped = 0;
    mesh->indices_.reserve(indices.size() - indices.size() % 3);
    // Written as i + 2 < size so that leftovers and an empty list end the loop: 7 indices give i =
    // 0 and 3, then 8 < 7 fails.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) {
            int v = indices[i + k];
            // The range tests come first, so a bad index never reaches the vertex lookup.
            if (v < 0 || v >= n || !detail::IsFinite(vertices[static_cast<size_t>(v)])) ok = false;
        }
        if (!ok) {
            ++dropped;
            continue;
        }
        mesh->indices_.insert(mesh->indices_.end(), indices.begin() + static_cast<long>(i),
                              indices.begin() + static_cast<long>(i) + 3);
    }
    if (dropped)
        Log::Warning("TriangleMesh: dropped ", dropped, " triangles with a bad index or a non-finite corner");
    // Vertices used only by dropped triangles stay in, as removing them would shift the indices
    // already kept.
    mesh->vertices_ = std::move(vertices);
    if (mesh->indices_.empty()) {
        Log::Warning("TriangleMesh: no triangles; colliders using it collide with nothing");
        return mesh;
    }
    // Bullet reads our arrays in place: they must stay put for the mesh's life, which they do.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->indices_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh->vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices_.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    mesh->array_ = std::make_unique<btTriangleIndexVertexArray>();
    mesh->array_->addIndexedMesh(part, PHY_INTEGER);
    // The flags ask for quantized box compression and for the tree to be built now.
    mesh->shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh->array_.get(), true, true);
    // Without this a hull sliding across the mesh catches on the edges between its triangles and
    // is thrown up, as if each edge were a step.
    mesh->edges_ = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(mesh->shape_.get(), mesh->edges_.get());
    return mesh;
}

float TriangleMesh::SignedVolume() const {
    float v = 0.0f;
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const Vector3& a = vertices_[static_cast<size_t>(indices_[i])];
        const Vector3& b = vertices_[static_cast<size_t>(indices_[i + 1])];
        const Vector3& c = vertices_[static_cast<size_t>(indices_[i + 2])];
        // A sixth of the triple product: corners (1,0,0), (0,1,0), (0,0,1) give +1/6, and swapping
        // two of them gives -1/6.
        v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0f;
    }
    return v;
}

}  // namespace engine
