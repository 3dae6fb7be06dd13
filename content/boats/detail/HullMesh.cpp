/*
 * Lofts a hull between neighbouring cross-sections and adds its triangles to a caller's mesh.
 * AppendHull turns the stations into five-point rings, joins them with quads and closes the two
 * ends. The faces go through AppendTriangle, which settles their winding from an outward hint, so
 * ring order need not match the facing. AppendPart instead hands a posed primitive to MeshBuilder.
 */
#include "content/boats/detail/HullMesh.h"

#include "engine/core/Matrix4x4.h"
#include "engine/render/MeshBuilder.h"

namespace content::boats_detail {

using engine::Color;
using engine::Mesh;
using engine::Vector3;

void AppendTriangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c, const Color& color, const Vector3& outward) {
    // The vertices are not shared between triangles: three new ones carry the same normal, which
    // keeps the facets flat. If the normal points against `outward`, swapping b and c reverses the
    // winding, and the normal is negated to match.
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.sqrMagnitude() < 1e-10f) return;  // collapsed at a pointed bow
    if (Vector3::Dot(n, outward) < 0.0f) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    n = n.normalized();
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const Vector3& v : {a, b, c}) {
        m.vertices.push_back(v);
        m.normals.push_back(n);
        m.colors.push_back(color);
        m.uv.push_back({});
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

namespace {

void Quad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& col,
          const Vector3& outward) {
    // The corners must follow the perimeter, since the split runs along a-c. Where one edge has
    // shrunk to a point, one half is dropped and the other still fills the gap.
    AppendTriangle(m, a, b, c, col, outward);
    AppendTriangle(m, a, c, d, col, outward);
}

// Deck edge, chine, keel, chine, deck edge: left to right.
std::vector<Vector3> Ring(const Station& s) {
    const float chineW = s.halfWidth * 0.82f;
    return {{-s.halfWidth, s.deckY, s.z},
            {-chineW, s.chineY, s.z},
            {0.0f, s.keelY, s.z},
            {chineW, s.chineY, s.z},
            {s.halfWidth, s.deckY, s.z}};
}

}  // namespace

void AppendHull(Mesh& m, const std::vector<Station>& stations, const Color& deck, const Color& side,
                const Color& bottom) {
    if (stations.size() < 2) return;
    for (size_t i = 0; i + 1 < stations.size(); ++i) {
        const auto r0 = Ring(stations[i]), r1 = Ring(stations[i + 1]);
        for (int k = 0; k < 4; ++k) {
            const Vector3 centre = (r0[k] + r0[k + 1] + r1[k] + r1[k + 1]) * 0.25f;
            const float axisY = 0.5f * (stations[i].deckY + stations[i].keelY);
            // The hint runs from the hull's axis to the strip's centre. Its z is zero, so a
            // tapering bow cannot tip it fore or aft.
            const Vector3 outward = centre - Vector3(0.0f, axisY, centre.z);
            const bool low = k == 1 || k == 2;
            Quad(m, r0[k], r0[k + 1], r1[k + 1], r1[k], low ? bottom : side, outward);
        }
        Quad(m, r0[0], r0[4], r1[4], r1[0], deck, Vector3::up());
    }
    const auto stern = Ring(stations.front()), bow = Ring(stations.back());
    // Three triangles fanned from the left deck edge cover the five-point ring.
    for (int k = 1; k < 4; ++k) {
        AppendTriangle(m, stern[0], stern[k], stern[k + 1], side, {0, 0, -1});
        AppendTriangle(m, bow[0], bow[k], bow[k + 1], side, {0, 0, 1});
    }
}

void AppendPart(Mesh& m, const Mesh& part, const Vector3& position, const Color& color, const Vector3& euler,
                const Vector3& scale) {
    engine::MeshBuilder::Append(
        m, part, engine::Matrix4x4::TRS(position, engine::Quaternion::Euler(euler), scale), color);
}

}  // namespace content::boats_detail
