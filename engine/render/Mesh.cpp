/*
 * Maintains a mesh's arrays and what is derived from them. After the arrays are edited, Apply
 * recomputes the bounds and raises the version, which marks the mesh as changed. ReleaseArrays
 * frees the memory but remembers the counts, and the next Apply ends that state. IsValid checks
 * that the arrays agree with each other before they are relied on.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

// version_ and trimmed_ are left out, so a copy starts with their initial values and its first
// Apply trims its own arrays.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      colors(o.colors),
      uv(o.uv),
      indices(o.indices),
      subMeshes(o.subMeshes),
      releaseAfterUpload(o.releaseAfterUpload),
      bounds_(o.bounds_),
      released_(o.released_),
      releasedVertexCount_(o.releasedVertexCount_),
      releasedIndexCount_(o.releasedIndexCount_) {}

void Mesh::ReleaseArrays() {
    // A second call would overwrite the saved counts with the zeros of the emptied arrays.
    if (released_) return;
    releasedVertexCount_ = vertices.size();
    releasedIndexCount_ = indices.size();
    released_ = true;
    // Swapped with empty ones: clear() would keep the capacity.
    std::vector<Vector3>().swap(vertices);
    std::vector<Vector3>().swap(normals);
    std::vector<Color>().swap(colors);
    std::vector<Vector2>().swap(uv);
    std::vector<uint32_t>().swap(indices);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    indices.clear();
    subMeshes.clear();
    Apply();
}

void Mesh::Apply() {
    // Whatever the arrays hold now is the mesh.
    released_ = false;
    releasedVertexCount_ = releasedIndexCount_ = 0;
    // Trimmed on the first Apply only, so a mesh refilled repeatedly keeps its capacity and avoids
    // reallocating.
    if (!trimmed_) {
        trimmed_ = true;
        vertices.shrink_to_fit();
        normals.shrink_to_fit();
        colors.shrink_to_fit();
        uv.shrink_to_fit();
        indices.shrink_to_fit();
    }
    if (vertices.empty()) {
        bounds_ = {};
    } else {
        Vector3 lo = vertices[0], hi = vertices[0];
        for (const Vector3& v : vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalized: its length is twice the triangle's area, so larger faces weigh more
        // at shared vertices. Perpendicular edges of 2 and 3 add a vector of length 6.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Vertices without a usable triangle sum to zero, which has no direction, so they get up.
    for (Vector3& n : normals)
        n = n.sqrMagnitude() > 0.0f ? n.normalized() : Vector3::up();
    ++version_;
}

SubMesh Mesh::subMesh(int i) const {
    // Without sub-meshes, the whole index range counts as one, whatever i is.
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indexCount())};
    if (i < 0 || i >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[i];
}

bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](const char* w) {
        if (why) *why = w;
        return false;
    };
    if (released_) return fail("its arrays were released after upload");
    const size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return fail("normals and vertices differ in count");
    if (!colors.empty() && colors.size() != n) return fail("colours and vertices differ in count");
    if (!uv.empty() && uv.size() != n) return fail("uv and vertices differ in count");
    if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    if (std::any_of(indices.begin(), indices.end(), [n](uint32_t i) { return i >= n; }))
        return fail("an index points past the vertices");
    // Summed in 64 bits: start 4294967290 plus count 12 would wrap to 6 in 32 bits and pass.
    for (const SubMesh& s : subMeshes)
        if (static_cast<uint64_t>(s.indexStart) + s.indexCount > indices.size() || s.indexCount % 3 != 0)
            return fail("a sub-mesh range lies outside the indices");
    return true;
}

}  // namespace engine
