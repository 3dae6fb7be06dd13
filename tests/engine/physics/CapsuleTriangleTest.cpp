// The direct capsule-against-triangle contact must give what Bullet's general convex pair gives: the
// same contacts on the same mesh pairs, up to the general pair's iteration tolerance.

#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/detail/CapsuleTriangleAlgorithm.h"

namespace {

using engine::detail::CapsuleTriangleAlgorithm;
using engine::detail::SegmentTriangleClosest;

// The distance of segment and triangle by brute force: a fine sampling of the segment against the
// exact closest point of the triangle's plane region, refined by sampling the triangle too.
float BruteDistance(const btVector3& p0, const btVector3& p1, const btVector3& a, const btVector3& b,
                    const btVector3& c) {
    // Samples 201 points of the segment against a grid of weights u/60 and v/60; keeping u + v at
    // 60 or less keeps each grid point inside the triangle. As both samples lie on their shapes,
    // the result can be slightly too large but, rounding aside, not too small.
    float best = SIMD_INFINITY;
    const int n = 200;
    for (int i = 0; i <= n; ++i) {
        const btVector3 p = p0.lerp(p1, btScalar(i) / n);
        for (int u = 0; u <= 60; ++u)
            for (int v = 0; u + v <= 60; ++v) {
                const btVector3 q = a + (b - a) * (btScalar(u) / 60) + (c - a) * (btScalar(v) / 60);
                best = std::min(best, (p - q).length());
            }
    }
    return best;
}

// The field separated is the expected return value. False covers more than touching: a segment
// parallel to the triangle's plane gives false even when it is well clear of it.
struct SegmentCase {
    const char* what;
    btVector3 p0, p1;
    bool separated;
};

TEST(CapsuleTriangle, ClosestPointsOfASegmentAndATriangle) {
    // A right triangle in the plane y = 0 with legs of 4 along x and z. Being inside it therefore
    // means x >= 0, z >= 0 and x + z <= 4, which the checks on t below use.
    const btVector3 a(0, 0, 0), b(4, 0, 0), c(0, 0, 4);
    const SegmentCase cases[] = {
        {"level above the face", {0.5f, 1, 0.5f}, {1.5f, 1, 1.0f}, false},
        {"level beside the face", {5, 1, 0.5f}, {6, 1, 1.0f}, false},
        {"tilted above the face", {0.5f, 0.3f, 0.5f}, {2.0f, 1.5f, 1.0f}, true},
        {"beside the long edge", {3, 0.2f, 3}, {3.5f, 0.4f, 2.5f}, true},
        {"beyond a corner", {-1, 0.5f, -1}, {-2, 0.8f, -3}, true},
        {"across the plane outside it", {5, -1, 5}, {5, 1, 5}, true},
        {"under the face", {1, -0.5f, 1}, {1.5f, -0.2f, 1.0f}, true},
        {"crossing an edge above it", {2, 0.7f, -1}, {2, 0.9f, 1}, true},
        {"through the face", {1, -1, 1}, {1, 1, 1}, false},
        {"ending on the face", {1, 0, 1}, {1, 1, 1}, false},
    };
    for (const SegmentCase& k : cases) {
        SCOPED_TRACE(k.what);
        btVector3 s, t;
        const bool separated = SegmentTriangleClosest(k.p0, k.p1, a, b, c, s, t);
        ASSERT_EQ(separated, k.separated);
        // The two points are only looked at when the function reports separation.
        if (!separated) continue;
        EXPECT_NEAR((s - t).length(), BruteDistance(k.p0, k.p1, a, b, c), 0.02f);
        // The points lie on the segment and on the triangle.
        const btVector3 d = k.p1 - k.p0;
        // Position along the segment, 0 at p0 and 1 at p1. The range check alone would pass a
        // point off to the side, so the point rebuilt from it is also compared with s.
        const float along = d.dot(s - k.p0) / d.length2();
        EXPECT_GE(along, -1e-5f);
        EXPECT_LE(along, 1 + 1e-5f);
        EXPECT_NEAR((k.p0 + d * along - s).length(), 0.0f, 1e-4f);
        EXPECT_NEAR(t.y(), 0.0f, 1e-5f);
        EXPECT_GE(t.x(), -1e-5f);
        EXPECT_GE(t.z(), -1e-5f);
        EXPECT_LE(t.x() + t.z(), 4 + 1e-4f);
    }
    btVector3 s, t;
    EXPECT_FALSE(SegmentTriangleClosest({0, 1, 0}, {1, 1, 0}, a, a, b, s, t)) << "a triangle without area";
}

// A capsule and a mesh in a bare Bullet collision world, with or without the direct algorithm.
struct Pair {
    // Order matters here: members are destroyed from the last to the first, so the world goes
    // before the dispatcher, and the dispatcher before the create function and configuration it
    // points to.
    btDefaultCollisionConfiguration config;
    std::unique_ptr<CapsuleTriangleAlgorithm::CreateFunc> direct;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    // Bullet's height is the distance between the cap centres, so the hull is 1.7 + 2 * 0.45 = 2.6
    // long overall.
    btCapsuleShapeZ capsule{0.45f, 1.7f};
    btCollisionObject mesh, boat;

    // Bullet keeps pointers into verts and idx and copies neither, so both vectors must outlive
    // the Pair.
    Pair(bool useDirect, const std::vector<btVector3>& verts, const std::vector<int>& idx, const btTransform& at) {
        if (useDirect) {
            // The direct algorithm is given the general one from the configuration to fall back
            // on, which the level cases exercise. It has to be registered before the first
            // detection, when the dispatcher chooses an algorithm for the pair.
            direct = std::make_unique<CapsuleTriangleAlgorithm::CreateFunc>(
                config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE));
            dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, direct.get());
        }
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(idx.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(idx.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(verts.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(verts.data());
        // A btVector3 holds four floats, so the stride steps over the unused fourth.
        part.m_vertexStride = sizeof(btVector3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(part, PHY_INTEGER);
        meshShape = std::make_unique<btBvhTriangleMeshShape>(&array, true, true);
        mesh.setCollisionShape(meshShape.get());
        boat.setCollisionShape(&capsule);
        boat.setWorldTransform(at);
        world.addCollisionObject(&mesh, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        world.addCollisionObject(&boat);
    }
    // The two objects are declared after the world and so die before it. They are taken out first,
    // or the world's destructor would reach objects already gone.
    ~Pair() {
        world.removeCollisionObject(&boat);
        world.removeCollisionObject(&mesh);
    }

    struct Point {
        btVector3 onMesh, normal;
        // Bullet's signed distance: negative where the shapes overlap, positive across a gap.
        float depth;
    };
    // The manifold's points after `steps` rounds of collision detection, seen from the mesh.
    std::vector<Point> Detect(int steps) {
        // A manifold persists between rounds and gathers points as it goes, so one round may show
        // fewer contacts than the pair settles on.
        for (int i = 0; i < steps; ++i)
            world.performDiscreteCollisionDetection();
        std::vector<Point> out;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
            // Either object may be the manifold's first body. Bullet's normal points from B
            // towards A, so it is turned round when the mesh is A; the result then always points
            // from the mesh to the capsule.
            const bool meshFirst = man->getBody0() == &mesh;
            for (int i = 0; i < man->getNumContacts(); ++i) {
                const btManifoldPoint& p = man->getContactPoint(i);
                out.push_back({meshFirst ? p.getPositionWorldOnA() : p.getPositionWorldOnB(),
                               meshFirst ? -p.m_normalWorldOnB : p.m_normalWorldOnB, p.getDistance()});
            }
        }
        return out;
    }
};

struct MeshCase {
    const char* what;
    float height;    // of the capsule's centre over the origin
    float pitchDeg;  // bow up
    float rollDeg;
    bool wave;       // strips with a hump instead of one flat triangle
    // For these cases the contact point must match exactly, not just closely.
    bool level = false;  // lying level: the general pair answers
};

TEST(CapsuleTriangle, GivesTheGeneralPairsContactsOnAMesh) {
    // One flat triangle as the calm water is, and strips rising to a hump as a swell is.
    const std::vector<btVector3> flat{{-13, 0, -4}, {0, 0, 60}, {13, 0, -4}};
    const std::vector<int> flatIdx{0, 1, 2};
    std::vector<btVector3> wave;
    std::vector<int> waveIdx;
    // Eleven rows of two vertices, one unit apart in z. The hump is highest near z = 0, at about
    // 0.8, close under the capsule's centre.
    for (int i = 0; i <= 10; ++i) {
        const float z = -5.0f + i;
        const float y = 0.8f * std::sin(static_cast<float>(i) * 0.3f);
        wave.push_back({-6, y, z});
        wave.push_back({6, y, z});
    }
    // Two upward-facing triangles per strip; the first strip gives 0, 2, 1 and 1, 2, 3.
    for (int i = 0; i < 10; ++i)
        waveIdx.insert(waveIdx.end(), {2 * i, 2 * i + 2, 2 * i + 1, 2 * i + 1, 2 * i + 2, 2 * i + 3});

    const MeshCase cases[] = {
        {"floating level", 0.42f, 0, 0, false, true},
        {"level within rounding", 0.42f, 0.002f, 0, false, true},
        {"barely tilted", 0.42f, 0.02f, 0, false},
        {"bow up", 0.40f, 8, 0, false},
        {"bow down, rolled", 0.43f, -5, 12, false},
        {"just clear", 0.47f, 0.5f, 0, false},
        {"sunk through", -0.1f, 3, 0, false},
        {"on a swell", 0.9f, 4, 0, true},
        {"across the strips, rolled", 1.1f, -10, 6, true},
    };
    for (const MeshCase& k : cases) {
        SCOPED_TRACE(k.what);
        // Pitch is applied first, then roll. A positive turn about x would carry +z downwards, so
        // the pitch is negated to make positive values lift the bow.
        btTransform at(btQuaternion(btVector3(0, 0, 1), k.rollDeg * SIMD_RADS_PER_DEG) *
                           btQuaternion(btVector3(1, 0, 0), -k.pitchDeg * SIMD_RADS_PER_DEG),
                       btVector3(0.3f, k.height, 0.2f));
        const auto& v = k.wave ? wave : flat;
        const auto& idx = k.wave ? waveIdx : flatIdx;
        Pair general(false, v, idx, at), direct(true, v, idx, at);
        const auto want = general.Detect(3);
        const auto got = direct.Detect(3);
        // This has to stop the test on a mismatch, because the loop reads both lists by the same
        // index.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            // Depth is held tighter than position: on a hull nearly level a contact can slide 0.02
            // along it with hardly any change in depth. The normal's limit of 0.9999 allows about
            // 0.8 degrees.
            EXPECT_NEAR(got[i].depth, want[i].depth, 2e-3f) << "point " << i;
            if (k.level)  // the general pair's own answer, whatever point it stops at
                EXPECT_EQ(got[i].onMesh, want[i].onMesh) << "point " << i;
            else
                EXPECT_NEAR((got[i].onMesh - want[i].onMesh).length(), 0.0f, 2e-2f) << "point " << i;
            EXPECT_GT(got[i].normal.dot(want[i].normal), 0.9999f) << "point " << i;
        }
    }
}

}  // namespace
