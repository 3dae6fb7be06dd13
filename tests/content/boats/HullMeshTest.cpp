// The lofted hull faces outwards everywhere (so culling keeps its outside) and closes at both ends.

#include <gtest/gtest.h>

#include <algorithm>

#include "content/boats/detail/HullMesh.h"

using content::boats_detail::AppendHull;
using content::boats_detail::Station;
using engine::Color;
using engine::Vector3;

namespace {

// Lofts small hulls from lists of stations with AppendHull and checks the resulting mesh triangle
// by triangle. Direction is tested against a point inside the hull, paint by counting triangles
// per colour, and a single station must leave the mesh empty. The expected counts follow from the
// gaps between stations: 10 triangles per gap plus 6 for the ends, so two stations give 16 and
// three give 26.
TEST(HullMesh, EveryFacePointsAwayFromTheHullsMiddle) {
    struct Case {
        const char* what;
        std::vector<Station> stations;
        int triangles;  // 4 side quads and a deck quad per gap, 3 + 3 end-cap triangles
    } cases[] = {
        {"box-like", {{-1, 1, 0.5f, 0, -0.5f}, {1, 1, 0.5f, 0, -0.5f}}, 10 + 6},
        {"pointed bow",
         {{-2, 0.8f, 0.5f, 0.05f, -0.3f}, {0, 0.9f, 0.55f, 0, -0.35f}, {2, 0.05f, 0.6f, 0.4f, 0.3f}},
         20 + 6},
    };
    for (const Case& c : cases) {
        engine::Mesh m;
        AppendHull(m, c.stations, Color::white(), Color::red(), Color::black());
        std::string why;
        ASSERT_TRUE(m.IsValid(&why)) << why;
        EXPECT_EQ(m.triangleCount(), c.triangles) << c.what;
        // This point lies inside both hulls, so a face looks outwards when its normal points the
        // same way as the line from here to its centre.
        const Vector3 mid{0, 0.05f, 0.5f * (c.stations.front().z + c.stations.back().z)};
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                          d = m.vertices[m.indices[i + 2]];
            const Vector3 n = Vector3::Cross(b - a, d - a);
            const Vector3 centre = (a + b + d) * (1.0f / 3.0f);
            EXPECT_GT(Vector3::Dot(n, centre - mid), 0.0f) << c.what << " triangle " << i / 3;
            EXPECT_GT(Vector3::Dot(n, m.normals[m.indices[i]]), 0.0f) << c.what;
        }
    }
}

TEST(HullMesh, PaintsDeckSidesAndBottomApart) {
    engine::Mesh m;
    AppendHull(m, {{-1, 1, 0.5f, 0, -0.5f}, {1, 1, 0.5f, 0, -0.5f}}, Color::white(), Color::red(),
               Color::black());
    int deck = 0, side = 0, bottom = 0;
    // Stepping by three vertices relies on triangles not sharing any, so one corner's colour
    // speaks for the whole face.
    for (size_t i = 0; i < m.vertices.size(); i += 3) {
        const Color c = m.colors[i];
        if (c.g == 1 && c.r == 1)
            ++deck;
        else if (c.r == 1)
            ++side;
        else
            ++bottom;
        // Bottom paint only below the chine.
        if (c.r == 0) {
            EXPECT_LE(std::max({m.vertices[i].y, m.vertices[i + 1].y, m.vertices[i + 2].y}), 0.0f);
        }
    }
    EXPECT_EQ(deck, 2);
    EXPECT_EQ(bottom, 4);
    // The 4 are the two upper side quads and the 6 are the end caps, which take the side colour;
    // with 2 deck and 4 bottom triangles that makes all 16.
    EXPECT_EQ(side, 4 + 6);
}

TEST(HullMesh, TooFewStationsDrawNothing) {
    engine::Mesh m;
    // One station has no gap to span, and the end caps must be left out too.
    AppendHull(m, {{0, 1, 0.5f, 0, -0.5f}}, Color::white(), Color::white(), Color::white());
    EXPECT_EQ(m.triangleCount(), 0);
}

}  // namespace
