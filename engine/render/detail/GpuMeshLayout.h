#pragma once
// How a mesh's vertices are laid out for the GPU. The vertex stage runs once per vertex a draw
// reaches, and the game's flat-shaded shapes give every triangle corners of its own, so the layout
// decides most of a frame's vertex work. Only the GPU copy changes: the mesh's own arrays (which
// physics, tests and tools read) stay as they are.

#include <cstdint>
#include <vector>

namespace engine {
class Mesh;
}

namespace engine::detail {

// position 3, normal 3, colour 4, uv 2
inline constexpr int kGpuFloatsPerVertex = 12;

enum class GpuLayoutMode {
    // The mesh's vertices one for one (meshes edited every frame, where the search would cost
    // more than it saves).
    AsIs,
    // One vertex per distinct corner, everything drawn from it compared bit for bit: the same
    // pixels from fewer vertices.
    Shared,
    // For a faceted mesh (see IsFaceted) drawn by a shader that reads normal and colour from each
    // triangle's provoking (last) corner: the other two corners need only match in position and
    // uv, so faces meeting at an edge share its ends, whatever their normals.
    FlatShared,
};

struct GpuMeshLayout {
    std::vector<float> vertexData;  // kGpuFloatsPerVertex floats a vertex
    std::vector<uint32_t> indices;  // the mesh's triangles in their order, each corner in its place
    bool flat = false;              // laid out FlatShared: only flat interpolation draws it right
    // For each sub-mesh, the distinct vertices its draw reaches.
    std::vector<uint32_t> subMeshVertices;
    uint32_t vertexCount() const { return static_cast<uint32_t>(vertexData.size() / kGpuFloatsPerVertex); }
};

// True when every triangle's three corners carry one normal and one colour, bit for bit: the mesh
// looks the same whether those are interpolated or taken from one corner.
bool IsFaceted(const Mesh& mesh);

// A layout's vertices with each colour as four bytes (position, normal, RGBA8, uv: 36 bytes a
// vertex instead of 48), when every colour component is exactly a multiple of 1/255, as colours
// made from hex codes are: the GPU then reads the same values the floats held. Empty otherwise.
inline constexpr int kGpuPackedVertexBytes = 36;
std::vector<uint8_t> PackColorBytes(const GpuMeshLayout& layout);

// FlatShared falls back to Shared for a mesh that is not faceted. Indices past the vertices are
// the caller's to refuse (Mesh::IsValid) before asking.
GpuMeshLayout BuildGpuMeshLayout(const Mesh& mesh, GpuLayoutMode mode);

}  // namespace engine::detail
