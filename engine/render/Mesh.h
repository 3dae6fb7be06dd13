#pragma once
// Triangles with per-vertex positions, normals, colours and texture coordinates. Edit the arrays,
// then call Apply() so bounds and the GPU copy follow. Front faces wind clockwise seen from
// outside, so Cross(b - a, c - a) of a triangle points out of the surface.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"

namespace engine {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string n) : name(std::move(n)) {}
    Mesh(const Mesh& o);  // copies the data, not the GPU upload
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty, or one per vertex
    std::vector<Color> colors;     // empty (white), or one per vertex
    std::vector<Vector2> uv;       // empty (0, 0), or one per vertex
    std::vector<uint32_t> indices;
    // Index ranges drawn with one material each; empty means one range over every index.
    std::vector<SubMesh> subMeshes;

    void Clear();
    // Call after editing the arrays: recomputes the bounds and schedules a fresh upload. The first
    // call also trims the arrays to their size: most meshes are built once, by appending, and would
    // otherwise keep up to as much again in growth room for as long as they live.
    void Apply();
    void RecalculateNormals();  // area-weighted vertex normals
    const Bounds& bounds() const { return bounds_; }
    uint64_t version() const { return version_; }
    int triangleCount() const { return static_cast<int>(indexCount() / 3); }
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh subMesh(int i) const;
    // False (with the reason) when arrays disagree in length or an index points past the vertices.
    bool IsValid(std::string* why = nullptr) const;

    // Set on a mesh that only the GPU reads once it is built (a static batch): after its upload the
    // backend frees every array (vertices, normals, colours, uv and indices). Sub-meshes, bounds and
    // the counts stay, so drawing, culling and the frame's statistics go on as before. Filling the
    // arrays again and calling Apply() makes it a whole mesh again. A released mesh cannot be
    // uploaded again: a new GL context (a new window) does not draw it.
    bool releaseAfterUpload = false;
    // The arrays are gone (see releaseAfterUpload).
    bool released() const { return released_; }
    // The vertices and indices the mesh has, or had before its arrays were released.
    size_t vertexCount() const { return released_ ? releasedVertexCount_ : vertices.size(); }
    size_t indexCount() const { return released_ ? releasedIndexCount_ : indices.size(); }
    // The backend's half of releaseAfterUpload: frees the arrays now.
    void ReleaseArrays();

    // Owned by the renderer backend: its copy of this mesh on the GPU. Dropped with the mesh.
    mutable std::shared_ptr<void> gpu;
    mutable uint64_t gpuVersion = 0;

  private:
    Bounds bounds_;
    uint64_t version_ = 1;
    bool trimmed_ = false;
    bool released_ = false;
    size_t releasedVertexCount_ = 0;
    size_t releasedIndexCount_ = 0;
};

}  // namespace engine
