#include "engine/physics/detail/CapsuleTriangleAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Nearer than this (squared, world units) the segment is taken as touching the triangle. Far out on
// the track a float holds positions to some 1e-5, and a segment through the face must not pass for
// one just beside its edge.
constexpr btScalar kTouch2 = btScalar(1e-6);
// A segment this level with a face (the sine of the angle between them) counts as lying level on it.
constexpr btScalar kLevel = btScalar(1e-3);
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // By the region of the triangle's plane p falls in: a corner, an edge, or the face.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = btScalar(1) / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Closest points of segments [p1, q1] and [p2, q2].
void ClosestOfSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2,
                       btVector3& c1, btVector3& c2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s, t;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) {
        s = t = 0;
    } else if (a <= SIMD_EPSILON) {
        s = 0;
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            t = 0;
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            // Parallel segments: any s will do; the start's is as good as another.
            s = denom > 0 ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

}  // namespace

bool SegmentTriangleClosest(const btVector3& p0, const btVector3& p1, const btVector3& a, const btVector3& b,
                            const btVector3& c, btVector3& onSegment, btVector3& onTriangle) {
    const btVector3 n = (b - a).cross(c - a);
    if (n.length2() < SIMD_EPSILON * SIMD_EPSILON) return false;
    // Does the segment pierce the face? Then no pair of closest points separates them.
    const btScalar s0 = n.dot(p0 - a), s1 = n.dot(p1 - a);
    if ((s0 <= 0 && s1 >= 0) || (s0 >= 0 && s1 <= 0)) {
        const btVector3 x = s0 == s1 ? p0 : p0 + (p1 - p0) * (s0 / (s0 - s1));
        if ((ClosestOnTriangle(x, a, b, c) - x).length2() < kTouch2) return false;
    }
    // Level with the face, every point along the segment may be as near: no one pair of closest
    // points. (The general pair's iteration then stops at a point that depends on where the hull
    // lies over the triangle, and the spread of such points over the steps is part of how a hull
    // rides; a fixed choice here, an end or the middle, makes it ride differently.)
    const btVector3 d = p1 - p0;
    if (std::fabs(n.dot(d)) <= kLevel * std::sqrt(n.length2() * d.length2())) return false;
    // Otherwise the closest pair has an end of the segment against the triangle, or the segment
    // against one of the triangle's edges.
    btScalar best = SIMD_INFINITY;
    for (const btVector3* p : {&p0, &p1}) {
        const btVector3 q = ClosestOnTriangle(*p, a, b, c);
        const btScalar d2 = (*p - q).length2();
        if (d2 < best) {
            best = d2;
            onSegment = *p;
            onTriangle = q;
        }
    }
    const btVector3* v[3] = {&a, &b, &c};
    for (int e = 0; e < 3; ++e) {
        btVector3 cs, ct;
        ClosestOfSegments(p0, p1, *v[e], *v[(e + 1) % 3], cs, ct);
        const btScalar d2 = (cs - ct).length2();
        if (d2 < best) {
            best = d2;
            onSegment = cs;
            onTriangle = ct;
        }
    }
    return best >= kTouch2;
}

CapsuleTriangleAlgorithm::CapsuleTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                   btCollisionAlgorithmCreateFunc* general)
    : btCollisionAlgorithm(ci), manifold_(ci.m_manifold), general_(general) {}

void CapsuleTriangleAlgorithm::General(const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                       btManifoldResult* result) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = m_dispatcher;
    ci.m_manifold = manifold_;
    btCollisionAlgorithm* algo = general_->CreateCollisionAlgorithm(ci, body0, body1);
    algo->processCollision(body0, body1, info, result);
    algo->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(algo);
}

void CapsuleTriangleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1,
                                                const btDispatcherInfo& info, btManifoldResult* result) {
    const btCollisionShape* s0 = body0->getCollisionShape();
    const btCollisionShape* s1 = body1->getCollisionShape();
    // Only registered for a capsule meeting a triangle, in that order; and the manifold is the mesh
    // pair's. Anything else goes the general way.
    if (!manifold_ || s0->getShapeType() != CAPSULE_SHAPE_PROXYTYPE || s1->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) {
        General(body0, body1, info, result);
        return;
    }
    const auto* capsule = static_cast<const btCapsuleShape*>(s0);
    const auto* tri = static_cast<const btTriangleShape*>(s1);
    const btTransform& tc = body0->getWorldTransform();
    const btTransform& tt = body1->getWorldTransform();
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btVector3 p0 = tc * axis, p1 = tc * -axis;
    const btVector3 a = tt * tri->m_vertices1[0], b = tt * tri->m_vertices1[1], c = tt * tri->m_vertices1[2];
    btVector3 onSegment, onTriangle;
    if (!SegmentTriangleClosest(p0, p1, a, b, c, onSegment, onTriangle)) {
        General(body0, body1, info, result);
        return;
    }
    // As the general pair reports it: distance between the cores less both margins (a capsule's is
    // its radius), on the triangle's skin, normal from the triangle towards the capsule.
    const btVector3 gap = onSegment - onTriangle;
    const btScalar dist = gap.length();
    const btVector3 normal = gap / dist;
    const btScalar marginA = capsule->getMargin(), marginB = tri->getMargin();
    const btScalar depth = dist - marginA - marginB;
    result->setPersistentManifold(manifold_);
    if (depth > manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold) return;
    result->addContactPoint(normal, onTriangle + normal * marginB, depth);
}

}  // namespace engine::detail
