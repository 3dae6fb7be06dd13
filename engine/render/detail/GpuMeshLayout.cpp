/*
 * Turns a mesh's separate vertex arrays into one interleaved float array plus indices, merging
 * corners where the chosen mode allows it. BuildGpuMeshLayout settles the mode first, then either
 * copies the vertices one for one or feeds each index through a Builder, which looks corners up by
 * their bits and appends the new ones to the layout. The sub-mesh counts come last because they
 * read the finished indices. PackColorBytes works on a finished layout and re-encodes its vertices
 * with byte colours.
 */
#include "engine/render/detail/GpuMeshLayout.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine::detail {

namespace {

// A vertex as the GPU gets it (missing arrays filled with their defaults).
struct Corner {
    float v[kGpuFloatsPerVertex];
};

// The caller must keep i below the vertex count; the other arrays may be shorter and are filled
// in. The float order is relied on by offset elsewhere: position at 0, normal at 3, colour at 6,
// uv at 10.
Corner CornerOf(const Mesh& m, uint32_t i) {
    const Vector3 p = m.vertices[i];
    const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
    const Color c = i < m.colors.size() ? m.colors[i] : Color::white();
    const Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2{};
    return Corner{{p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, t.x, t.y}};
}

// Keys compare bits, not values: -0 and 0 (or two NaNs) stay apart, so a shared vertex hands the
// vertex stage exactly what each corner had.
template <int N>
struct Key {
    uint32_t bits[N];
    bool operator==(const Key& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};
template <int N>
struct KeyHash {
    // Mixes in one 32-bit word at a time. Two keys with the same hash do no harm, since operator==
    // still compares all the bits.
    size_t operator()(const Key<N>& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t b : k.bits)
            h = (h ^ b) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

using FullKey = Key<kGpuFloatsPerVertex>;
// Position and uv: what the corners other than the provoking one must agree on.
using PlaceKey = Key<5>;

FullKey FullKeyOf(const Corner& c) {
    FullKey k;
    std::memcpy(k.bits, c.v, sizeof k.bits);
    return k;
}

// Packs floats 0 to 2 and 10 to 11 side by side, skipping the normal and colour between them.
PlaceKey PlaceKeyOf(const Corner& c) {
    PlaceKey k;
    std::memcpy(k.bits, c.v, 3 * sizeof(float));
    std::memcpy(k.bits + 3, c.v + 10, 2 * sizeof(float));
    return k;
}

// Compares floats 3 to 9, the normal and colour, as bits, so 0 and -0 count as different shades.
bool SameShade(const Corner& a, const Corner& b) {
    return std::memcmp(a.v + 3, b.v + 3, 7 * sizeof(float)) == 0;
}

class Builder {
  public:
    explicit Builder(GpuMeshLayout& out) : out_(out) {}

    // The 0 is a placeholder that Add's id replaces at once, so a new corner costs one search of
    // full_ instead of two.
    uint32_t Full(const Corner& c) {
        auto [at, added] = full_.try_emplace(FullKeyOf(c), 0u);
        if (added) at->second = Add(c);
        return at->second;
    }
    // Any vertex at this place will do; a new one is also offered to later exact matches.
    uint32_t Place(const Corner& c) {
        auto at = place_.find(PlaceKeyOf(c));
        if (at != place_.end()) return at->second;
        return Full(c);
    }

  private:
    // The id must be read before the insert, because vertexCount() is derived from the length of
    // vertexData.
    uint32_t Add(const Corner& c) {
        const uint32_t id = out_.vertexCount();
        out_.vertexData.insert(out_.vertexData.end(), c.v, c.v + kGpuFloatsPerVertex);
        // The first vertex at a place stays its representative; later ones with another normal or
        // colour do not replace it.
        place_.try_emplace(PlaceKeyOf(c), id);
        return id;
    }

    GpuMeshLayout& out_;
    std::unordered_map<FullKey, uint32_t, KeyHash<kGpuFloatsPerVertex>> full_;
    std::unordered_map<PlaceKey, uint32_t, KeyHash<5>> place_;
};

// Each vertex is stamped with the last sub-mesh that reached it, plus one so that 0 means not yet
// reached; the stamps then need no clearing between sub-meshes. If sub-mesh 0 uses 0 1 2 2 1 3 it
// counts 4, and if sub-mesh 1 then uses 2 1 3 it finds stamps of 1 instead of 2 and counts 3.
void CountSubMeshVertices(const Mesh& mesh, GpuMeshLayout& out) {
    std::vector<uint32_t> stamp(out.vertexCount(), 0);
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const SubMesh sm = mesh.subMesh(s);
        uint32_t n = 0;
        for (uint32_t i = sm.indexStart; i < sm.indexStart + sm.indexCount && i < out.indices.size(); ++i) {
            uint32_t& seen = stamp[out.indices[i]];
            if (seen != static_cast<uint32_t>(s) + 1) {
                seen = static_cast<uint32_t>(s) + 1;
                ++n;
            }
        }
        out.subMeshVertices.push_back(n);
    }
}

}  // namespace

// Byte offsets per vertex: position and normal fill 0 to 23, colour 24 to 27, uv 28 to 35. One
// component that does not fit abandons the whole result.
std::vector<uint8_t> PackColorBytes(const GpuMeshLayout& layout) {
    const uint32_t n = layout.vertexCount();
    std::vector<uint8_t> out(static_cast<size_t>(n) * kGpuPackedVertexBytes);
    for (uint32_t i = 0; i < n; ++i) {
        const float* v = &layout.vertexData[static_cast<size_t>(i) * kGpuFloatsPerVertex];
        uint8_t* o = &out[static_cast<size_t>(i) * kGpuPackedVertexBytes];
        std::memcpy(o, v, 6 * sizeof(float));  // position, normal
        for (int k = 0; k < 4; ++k) {
            const float c = v[6 + k];
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused too.
            if (!(c >= 0.0f && c <= 1.0f)) return {};
            const float level = std::round(c * 255.0f);
            // The level must divide back to the very same float. 0.5 gives 127.5, rounds to 128,
            // and 128/255 is not 0.5, so it is refused; 1.0 gives 255 and passes.
            if (level / 255.0f != c) return {};
            o[24 + k] = static_cast<uint8_t>(level);
        }
        std::memcpy(o + 28, v + 10, 2 * sizeof(float));  // uv
    }
    return out;
}

// Leftover indices that do not make a full triangle are ignored, and a mesh without triangles
// counts as faceted. An index past the vertices gives false before CornerOf can read it.
bool IsFaceted(const Mesh& mesh) {
    const size_t n = mesh.vertices.size();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= n || b >= n || c >= n) return false;
        const Corner ca = CornerOf(mesh, a);
        if (!SameShade(ca, CornerOf(mesh, b)) || !SameShade(ca, CornerOf(mesh, c))) return false;
    }
    return true;
}

GpuMeshLayout BuildGpuMeshLayout(const Mesh& mesh, GpuLayoutMode mode) {
    GpuMeshLayout out;
    // Must come before out.flat is set, so that the flag tells the layout really built and not the
    // one asked for.
    if (mode == GpuLayoutMode::FlatShared && !IsFaceted(mesh)) mode = GpuLayoutMode::Shared;
    out.flat = mode == GpuLayoutMode::FlatShared;
    if (mode == GpuLayoutMode::AsIs) {
        out.vertexData.resize(mesh.vertices.size() * kGpuFloatsPerVertex);
        for (uint32_t i = 0; i < mesh.vertices.size(); ++i) {
            const Corner c = CornerOf(mesh, i);
            std::memcpy(&out.vertexData[static_cast<size_t>(i) * kGpuFloatsPerVertex], c.v, sizeof c.v);
        }
        out.indices = mesh.indices;
    } else {
        out.vertexData.reserve(mesh.vertices.size() * kGpuFloatsPerVertex);
        out.indices.reserve(mesh.indices.size());
        Builder b(out);
        // Each source vertex's answer, so a corner met again costs no search.
        std::vector<uint32_t> remap(mesh.vertices.size(), UINT32_MAX);
        for (size_t i = 0; i < mesh.indices.size(); ++i) {
            const uint32_t src = mesh.indices[i];
            const bool provoking = i % 3 == 2;
            // In a flat layout, a first triangle adds vertices 0, 1 and 2. If the next one has
            // another normal but its first two corners lie at the places of 1 and 2, Place returns
            // those and only its last corner adds vertex 3: four vertices instead of six.
            if (!out.flat || provoking) {
                // Every corner exact, or the provoking one, which carries its triangle's shade.
                if (remap[src] == UINT32_MAX) remap[src] = b.Full(CornerOf(mesh, src));
                out.indices.push_back(remap[src]);
            } else {
                // This answer stays out of remap: it may carry another face's normal and colour,
                // which a provoking corner using the same source vertex must not receive.
                out.indices.push_back(b.Place(CornerOf(mesh, src)));
            }
        }
    }
    // Each source index produced exactly one output index, so the mesh's sub-mesh ranges still
    // apply to out.indices.
    CountSubMeshVertices(mesh, out);
    return out;
}

}  // namespace engine::detail
