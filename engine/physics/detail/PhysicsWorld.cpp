#include "engine/physics/detail/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/CapsuleTriangleAlgorithm.h"

namespace engine::detail {

namespace {

// Tags in btCollisionObject::getUserIndex() telling what getUserPointer() holds.
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;

// Scale changes smaller than this keep the built shape.
constexpr float kScaleTolerance = 1e-5f;

// Which faces of a mesh collide: both, so content need not care about winding.
constexpr int kEdgeFlags = BT_TRIANGLE_CONCAVE_DOUBLE_SIDED | BT_TRIANGLE_CONVEX_DOUBLE_SIDED;

uint64_t PairKey(const Collider* a, const Collider* b) {
    auto x = static_cast<uint32_t>(a->GetInstanceID());
    auto y = static_cast<uint32_t>(b->GetInstanceID());
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

int SafeLayer(const Collider* c) {
    int layer = c->gameObject()->layer;
    return (layer >= 0 && layer < LayerMask::kLayerCount) ? layer : 0;
}

// Bullet asks this for every child of a compound (a body's colliders) before colliding it, so
// layers and ignored pairs hold per collider, not only per body.
bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const Collider*>(s0->getUserPointer());
    auto* b = static_cast<const Collider*>(s1->getUserPointer());
    if (!a || !b) return true;
    return PhysicsWorld::Get().PairAllowed(a, b);
}

bool IsMesh(const btCollisionObjectWrapper* w) {
    int type = w->getCollisionObject()->getCollisionShape()->getShapeType();
    return type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Contacts on an open edge whose normal leans less than this (its cosine) from the face's are
// contacts with the face.
constexpr btScalar kOpenEdgeSnapCos = 0.9f;  // about 25 degrees
// How near an edge (world units) a contact counts as on it.
constexpr btScalar kOnEdge = 0.02f;

const btTriangleInfo* TriangleInfo(const btCollisionObjectWrapper* mesh, int part, int index) {
    const btCollisionShape* whole = mesh->getCollisionObject()->getCollisionShape();
    if (whole->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE)
        whole = static_cast<const btScaledBvhTriangleMeshShape*>(whole)->getChildShape();
    if (whole->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
    const btTriangleInfoMap* map = static_cast<const btBvhTriangleMeshShape*>(whole)->getTriangleInfoMap();
    if (!map) return nullptr;
    // The key Bullet's edge utility files triangles under.
    const int hash = (part << (31 - MAX_NUM_PARTS_IN_BITS)) | index;
    return map->find(btHashInt(hash));
}

// Track is laid as separate meshes end to end, and Bullet smooths only the edges a mesh shares with
// itself: a hull sliding across a seam onto the next piece meets that piece's open leading edge and
// is kicked up and over backwards. A contact on an open edge whose normal lies close to the face's
// own is therefore taken as a contact with the face; a real knock against the side of a mesh leans
// much further and is left alone.
void FlattenOpenEdgeContact(btManifoldPoint& cp, const btCollisionObjectWrapper* mesh, int part, int index,
                            bool meshIsB) {
    if (mesh->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return;
    // A triangle sharing no edge at all has no entry: every edge of it is open.
    const btTriangleInfo* info = TriangleInfo(mesh, part, index);
    const auto* tri = static_cast<const btTriangleShape*>(mesh->getCollisionShape());
    const btTransform& tr = mesh->getWorldTransform();
    const btVector3 v[3] = {tr * tri->m_vertices1[0], tr * tri->m_vertices1[1], tr * tri->m_vertices1[2]};
    btVector3 face = (v[1] - v[0]).cross(v[2] - v[0]);
    if (face.length2() < SIMD_EPSILON) return;
    face.normalize();
    // The normal pointing from the mesh to the other body; faces collide on both sides.
    const btVector3 normal = meshIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    if (face.dot(normal) < 0) face = -face;
    const btScalar lean = face.dot(normal);
    if (lean > btScalar(0.9999) || lean < kOpenEdgeSnapCos) return;

    const btVector3 p = meshIsB ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
    const btTriangleInfo open;
    if (!info) info = &open;
    const btScalar angles[3] = {info->m_edgeV0V1Angle, info->m_edgeV1V2Angle, info->m_edgeV2V0Angle};
    bool onOpenEdge = false;
    for (int e = 0; e < 3 && !onOpenEdge; ++e) {
        if (angles[e] != SIMD_2_PI) continue;  // shared with a neighbour: Bullet's own smoothing
        const btVector3& a = v[e];
        const btVector3 ab = v[(e + 1) % 3] - a;
        const btScalar t = btClamped(ab.dot(p - a) / ab.length2(), btScalar(0), btScalar(1));
        onOpenEdge = (a + ab * t - p).length2() < kOnEdge * kOnEdge;
    }
    if (!onOpenEdge) return;
    cp.m_normalWorldOnB = meshIsB ? face : -face;
}

// Bullet calls this for each new contact with a mesh collider: the contact normal is bent back to the
// face's normal where the contact lies on an edge shared with a neighbouring triangle, or on an open
// edge it barely leans over.
bool SmoothMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                       const btCollisionObjectWrapper* w1, int part1, int index1) {
    if (IsMesh(w1)) {
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1, kEdgeFlags);
        FlattenOpenEdgeContact(cp, w1, part1, index1, true);
    } else if (IsMesh(w0)) {
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0, kEdgeFlags);
        FlattenOpenEdgeContact(cp, w0, part0, index0, false);
    }
    return true;
}

bool SameScale(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) < kScaleTolerance && std::fabs(a.y - b.y) < kScaleTolerance &&
           std::fabs(a.z - b.z) < kScaleTolerance;
}

constexpr int kContactPoolSize = 512;

// The one collider a Bullet object stands for: a static or trigger collider's own object, or a body
// whose only collider is its shape. Null for a body made of several (its children are filtered one
// by one in ChildPairFilter).
const Collider* SoleCollider(const btCollisionObject* obj) {
    if (obj->getUserIndex() == kColliderObject) return static_cast<const Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyObject || obj->getCollisionShape()->isCompound()) return nullptr;
    const std::vector<Collider*>* colliders = PhysicsWorld::BodyColliders(obj);
    return colliders && colliders->size() == 1 ? colliders->front() : nullptr;
}

// Bullet asks this for every overlapping pair before each step's narrowphase. A body whose shape is
// its collider's own has no compound to filter its children, so layers and ignored pairs are held
// here for it; an ignored pair is thus skipped from the very next step on.
class FilteringDispatcher final : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        const Collider* ca = SoleCollider(a);
        const Collider* cb = SoleCollider(b);
        return !ca || !cb || PhysicsWorld::Get().PairAllowed(ca, cb);
    }
};

// What a query (ray or bounds test) may report: enabled colliders on the mask's layers, triggers
// only when asked for.
struct QueryFilter {
    int layerMask;
    bool triggers;

    bool Accepts(const Collider* c) const {
        if (!c || !c->enabled()) return false;
        if (c->isTrigger() && !triggers) return false;
        return (LayerMask::LayerBit(SafeLayer(c)) & layerMask) != 0;
    }

    bool AcceptsObject(const btCollisionObject* obj) const {
        if (obj->getUserIndex() == kColliderObject)
            return Accepts(static_cast<const Collider*>(obj->getUserPointer()));
        if (const std::vector<Collider*>* colliders = PhysicsWorld::BodyColliders(obj))
            return std::any_of(colliders->begin(), colliders->end(),
                               [this](const Collider* c) { return Accepts(c); });
        return false;
    }
};

struct AnyBounds : btBroadphaseAabbCallback {
    explicit AnyBounds(QueryFilter f) : filter(f) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // Bullet's tree walk goes on whatever this returns; the first one found answers.
        if (!found) found = filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return !found;
    }
    QueryFilter filter;
    bool found = false;
};

struct FilteredRay : btCollisionWorld::RayResultCallback {
    FilteredRay(int mask, bool hitTriggers) : layerMask(mask), triggers(hitTriggers) {
        // Bullet filters rays both ways; the layer mask below does the real filtering.
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = btBroadphaseProxy::AllFilter;
        // Bullet's default sub-simplex cast: its GJK cast misses long thin boxes (a water strip)
        // outright; the sub-simplex one finds them but stops short, so box hits are made exact below.
    }

    bool Accepts(const Collider* c) const { return QueryFilter{layerMask, triggers}.Accepts(c); }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // A body whose colliders are all filtered out could only give hits that addSingleResult
        // throws away; casting against its shapes (a boat's own hull, for its probes) is the
        // costly part of a ray.
        return QueryFilter{layerMask, triggers}.AcceptsObject(
            static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        if (!Accepts(c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        collider = c;
        return m_closestHitFraction;
    }

    int layerMask;
    bool triggers;
    btVector3 normal{0, 1, 0};
    Collider* collider = nullptr;
};

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // The engine first, so it outlives the world at exit: the world's destructor unregisters.
    static Engine& engine = Engine::Get();
    static PhysicsWorld world;
    static bool registered = (engine.AddSystem(&world), true);
    (void)registered;
    return world;
}

PhysicsWorld::PhysicsWorld() {
    emptyShape_ = std::make_unique<btEmptyShape>();
    layerMatrix_.fill(0xffffffffu);
    CreateBulletWorld(btVector3(0, -9.81f, 0));
    gCompoundChildShapePairCallback = &ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
    gContactAddedCallback = &SmoothMeshContact;
}

void PhysicsWorld::CreateBulletWorld(const btVector3& gravity) {
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    // The configuration holds only the algorithm tables and the memory pools, which are empty again
    // once the old world is gone; building its pools anew (megabytes) cost a scene load dearly.
    if (!config_) {
        // A race touches a few dozen pairs at a time; Bullet's default pools are sized for 4096
        // (about 3 MB held for the whole run). Past the pool it allocates as it goes, so a crowded
        // moment still works.
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
        info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
        config_ = std::make_unique<btDefaultCollisionConfiguration>(info);
        capsuleTriangle_ = std::make_unique<CapsuleTriangleAlgorithm::CreateFunc>(
            config_->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE));
    }
    dispatcher_ = std::make_unique<FilteringDispatcher>(config_.get());
    // Every hull on the water meets its mesh's triangles this way, every step.
    dispatcher_->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE,
                                             capsuleTriangle_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(gravity);
    // Bullet would recompute every object's bounds each step, the track's thousands of static
    // colliders included; ours are placed (and their bounds updated) whenever they move, and Bullet
    // still updates the awake bodies it moves itself.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
    gContactAddedCallback = nullptr;
    // Components still alive at exit keep their Bullet objects; take them out of the world first.
    for (Rigidbody* rb : bodies_) {
        world_->removeRigidBody(rb->body_.get());
        rb->inWorld_ = false;
    }
    for (Collider* c : ownObjects_) {
        world_->removeCollisionObject(c->object_.get());
        c->inWorld_ = false;
    }
    Engine::Get().RemoveSystem(this);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    auto* rb = static_cast<Rigidbody*>(obj->getUserPointer());
    if (rb->colliders_.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(rb->colliders_.size()))
        return rb->colliders_.front();
    return rb->colliders_[static_cast<size_t>(childIndex)];
}

const std::vector<Collider*>* PhysicsWorld::BodyColliders(const btCollisionObject* obj) {
    if (!obj || obj->getUserIndex() != kBodyObject) return nullptr;
    return &static_cast<Rigidbody*>(obj->getUserPointer())->colliders_;
}

// ---- layers, ignored pairs, gravity

void PhysicsWorld::SetIgnore(const Collider* a, const Collider* b, bool ignore) {
    uint64_t key = PairKey(a, b);
    if (ignore) {
        if (!ignored_.insert(key).second) return;
        // Bullet keeps the touching manifold otherwise, and the pair would go on pushing.
        for (const Collider* c : {a, b}) {
            if (c->object_)
                DropPairs(c->object_.get());
            else if (c->attached_ && c->attached_->inWorld_)
                DropPairs(c->attached_->body_.get());
        }
    } else {
        ignored_.erase(key);
    }
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    return !ignored_.empty() && ignored_.count(PairKey(a, b)) > 0;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("Physics: layer pair (", a, ", ", b, ") is outside 0..31; collision matrix unchanged");
        return;
    }
    auto set = [&](int row, int col) {
        if (collide)
            layerMatrix_[static_cast<size_t>(row)] |= (1u << col);
        else
            layerMatrix_[static_cast<size_t>(row)] &= ~(1u << col);
    };
    set(a, b);
    set(b, a);
    // Pairs already touching would otherwise keep their contacts until they part.
    for (Rigidbody* rb : bodies_)
        DropPairs(rb->body_.get());
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32) a = 0;
    if (b < 0 || b >= 32) b = 0;
    return (layerMatrix_[static_cast<size_t>(a)] >> b) & 1u;
}

bool PhysicsWorld::PairAllowed(const Collider* a, const Collider* b) const {
    if (!a->inWorld_ || !b->inWorld_) return false;
    // A body's trigger does not report the body it rides on.
    if (a->attached_ && a->attached_ == b->attached_) return false;
    const int la = SafeLayer(a), lb = SafeLayer(b);
    if (a->attached_ && (a->attached_->excludeLayers_ & LayerMask::LayerBit(lb))) return false;
    if (b->attached_ && (b->attached_->excludeLayers_ & LayerMask::LayerBit(la))) return false;
    return LayersCollide(la, lb) && !IsIgnored(a, b);
}

Vector3 PhysicsWorld::gravity() const {
    return FromBt(world_->getGravity());
}

void PhysicsWorld::setGravity(const Vector3& g) {
    if (!IsFinite(g)) {
        Log::Error("Physics: refused non-finite gravity ", g);
        return;
    }
    world_->setGravity(ToBt(g));
    // Bullet passes new gravity on to awake bodies only; a sleeping one would keep the old pull.
    for (Rigidbody* rb : bodies_) {
        if (rb->useGravity_ && !rb->isKinematic_) rb->body_->setGravity(ToBt(g));
        rb->body_->activate(true);
    }
}

// ---- poses

btTransform PhysicsWorld::WorldPose(const Collider* c) {
    const Transform& t = c->transform();
    return MakeBtTransform(t.TransformPoint(c->center_), t.rotation());
}

btTransform PhysicsWorld::LocalPose(const Collider* c, const Rigidbody* rb) {
    const Transform& bt = rb->transform();
    btTransform body = MakeBtTransform(bt.position(), bt.rotation());
    return body.inverse() * WorldPose(c);
}

void PhysicsWorld::PlaceBody(Rigidbody* rb, bool teleport) {
    const Transform& t = rb->transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (!IsFinite(p) || !IsFinite(q)) {
        Log::Error("Physics: ", rb->name(), " was given a non-finite pose; it stays where it was");
        btTransform obj = rb->body_->getWorldTransform() *
                          btTransform(btQuaternion::getIdentity(), -ToBt(rb->centerOfMass_));
        Transform& writable = rb->transform();
        writable.SetPositionAndRotation(FromBt(obj.getOrigin()), FromBt(obj.getRotation()));
        writable.hasChanged = false;
        return;
    }
    btTransform pose =
        MakeBtTransform(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(rb->centerOfMass_));
    btRigidBody* body = rb->body_.get();
    body->setWorldTransform(pose);
    if (teleport) body->setInterpolationWorldTransform(pose);
    if (body->getBroadphaseHandle()) world_->updateSingleAabb(body);
}

void PhysicsWorld::PlaceOwnObject(Collider* c) {
    btTransform pose = WorldPose(c);
    if (!std::isfinite(pose.getOrigin().length2()) || !std::isfinite(pose.getRotation().length2())) {
        Log::Error("Physics: collider on ", c->name(), " has a non-finite pose; left where it was");
        return;
    }
    c->object_->setWorldTransform(pose);
    c->object_->setInterpolationWorldTransform(pose);
    if (c->object_->getBroadphaseHandle()) world_->updateSingleAabb(c->object_.get());
}

void PhysicsWorld::DropPairs(btCollisionObject* obj) {
    if (obj->getBroadphaseHandle())
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(obj->getBroadphaseHandle(),
                                                                    dispatcher_.get());
}

// ---- colliders

Rigidbody* PhysicsWorld::BodyFor(const Collider* c) {
    for (const Transform* t = &c->transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->inWorld_ && !rb->isDestroying()) return rb;
        }
    }
    return nullptr;
}

void PhysicsWorld::AddOwnObject(Collider* c) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c->shape_.get());
    obj->setUserPointer(c);
    obj->setUserIndex(kColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    int type = c->shape_->getShapeType();
    if (type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // edge smoothing, above
    int group = btBroadphaseProxy::StaticFilter;
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (c->attached_) {
        // A trigger riding on a body: it must meet static colliders too, and never sleeps.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        group = btBroadphaseProxy::DefaultFilter;
        mask = btBroadphaseProxy::AllFilter;
        obj->setActivationState(DISABLE_DEACTIVATION);
        obj->setIgnoreCollisionCheck(c->attached_->body_.get(), true);
    } else {
        // As Bullet does for static bodies: pairs of a static collider and a sleeping body are
        // then skipped, and contacts never wake a static collider.
        obj->setActivationState(ISLAND_SLEEPING);
    }
    obj->setCollisionFlags(flags);
    c->object_ = std::move(obj);
    PlaceOwnObject(c);
    world_->addCollisionObject(c->object_.get(), group, mask);
    ownObjects_.push_back(c);
    if (c->attached_)
        riders_.push_back(c);
    else
        statics_.push_back({&c->transform(), c});
}

void PhysicsWorld::RemoveOwnObject(Collider* c) {
    world_->removeCollisionObject(c->object_.get());
    c->object_.reset();
    std::erase(ownObjects_, c);
    std::erase(riders_, c);
    std::erase_if(statics_, [c](const Static& s) { return s.collider == c; });
}

void PhysicsWorld::SyncStatics() {
    for (const Static& s : statics_)
        if (s.transform->hasChanged) SyncStatic(s.collider);
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->inWorld_) return;
    if (c->gameObject()->layer < 0 || c->gameObject()->layer >= LayerMask::kLayerCount)
        Log::Warning("Physics: ", c->name(), " has layer ", c->gameObject()->layer,
                     " outside 0..31; it collides as layer 0");
    Rigidbody* rb = BodyFor(c);
    c->inWorld_ = true;
    c->shapeScale_ = c->transform().lossyScale();
    c->shape_ = c->CreateShape(c->shapeScale_);
    c->attached_ = rb;
    if (!c->shape_) return;  // nothing to collide with until its shape is given
    c->shape_->setUserPointer(c);
    if (c->isTrigger_ || !rb) {
        AddOwnObject(c);
    } else {
        rb->colliders_.push_back(c);
        RebuildBody(rb);
    }
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c->inWorld_) return;
    contacts_.Forget(c);
    c->inWorld_ = false;
    if (c->object_) RemoveOwnObject(c);
    Rigidbody* rb = c->attached_;
    c->attached_ = nullptr;
    if (rb && std::find(rb->colliders_.begin(), rb->colliders_.end(), c) != rb->colliders_.end()) {
        std::erase(rb->colliders_, c);
        RebuildBody(rb);  // the compound must drop the shape before it is freed
    }
    c->shape_.reset();
}

void PhysicsWorld::RebuildCollider(Collider* c) {
    if (!c->inWorld_) return;
    RemoveCollider(c);
    AddCollider(c);
}

void PhysicsWorld::SyncStatic(Collider* c) {
    Transform& t = c->transform();
    if (!t.hasChanged) return;
    t.hasChanged = false;
    Vector3 scale = t.lossyScale();
    if (!SameScale(scale, c->shapeScale_)) {
        if (!IsFinite(scale)) {
            Log::Error("Physics: collider on ", c->name(), " has a non-finite scale; shape kept");
        } else if (auto shape = c->CreateShape(scale)) {
            // Swap the shape in place, so the wave that rescales its collider every frame keeps its
            // touches instead of leaving and re-entering the world.
            shape->setUserPointer(c);
            c->object_->setCollisionShape(shape.get());
            DropPairs(c->object_.get());
            c->shape_ = std::move(shape);
            c->shapeScale_ = scale;
        }
    }
    PlaceOwnObject(c);
}

// ---- bodies

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->inWorld_) return;
    // Colliders already in the world as static (or on a body further up) that now belong here.
    std::vector<Collider*> adopt;
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(false)) {
        if (!c->inWorld_) continue;
        Rigidbody* nearest = nullptr;
        for (const Transform* t = &c->transform(); t && !nearest; t = t->parent()) {
            if (t == &rb->transform()) {
                nearest = rb;
                break;
            }
            for (auto& comp : t->gameObject()->components())
                if (auto* other = dynamic_cast<Rigidbody*>(comp.get()); other && other->inWorld_)
                    nearest = other;
        }
        if (nearest == rb) adopt.push_back(c);
    }
    for (Collider* c : adopt)
        RemoveCollider(c);
    rb->inWorld_ = true;
    bodies_.push_back(rb);
    for (Collider* c : adopt) {
        c->inWorld_ = true;
        c->attached_ = rb;
        c->shapeScale_ = c->transform().lossyScale();
        c->shape_ = c->CreateShape(c->shapeScale_);
        if (!c->shape_) continue;
        c->shape_->setUserPointer(c);
        if (c->isTrigger_)
            AddOwnObject(c);
        else
            rb->colliders_.push_back(c);
    }
    RebuildBody(rb);
    PlaceBody(rb, true);
    rb->transform().hasChanged = false;
    if (rb->sleepOnAdd_) {
        rb->sleepOnAdd_ = false;
        rb->Sleep();
    }
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (!rb->inWorld_) return;
    if (rb->body_->getBroadphaseHandle()) world_->removeRigidBody(rb->body_.get());
    rb->inWorld_ = false;
    std::erase(bodies_, rb);
    std::vector<Collider*> riders = rb->colliders_;
    for (Collider* c : riders_)
        if (c->attached_ == rb) riders.push_back(c);
    rb->colliders_.clear();
    rb->body_->setCollisionShape(emptyShape_.get());
    rb->compound_.reset();
    // Its colliders go back to the world on their own: static, or on a body further up.
    for (Collider* c : riders) {
        RemoveCollider(c);
        if (c->isActiveAndEnabled() && !c->isDestroying()) AddCollider(c);
    }
}

void PhysicsWorld::RebuildBody(Rigidbody* rb) {
    btRigidBody* body = rb->body_.get();
    bool inBullet = body->getBroadphaseHandle() != nullptr;
    if (inBullet) world_->removeRigidBody(body);

    std::vector<btTransform> local;
    local.reserve(rb->colliders_.size());
    for (Collider* c : rb->colliders_)
        local.push_back(LocalPose(c, rb));
    if (!rb->centerOfMassSet_) {
        btVector3 sum(0, 0, 0);
        float total = 0.0f;
        for (size_t i = 0; i < rb->colliders_.size(); ++i) {
            float v = std::max(rb->colliders_[i]->Volume(rb->colliders_[i]->shapeScale_), 0.0f);
            sum += local[i].getOrigin() * v;
            total += v;
        }
        rb->centerOfMass_ = total > 1e-9f ? FromBt(sum / total) : Vector3::zero();
    }
    btVector3 com = ToBt(rb->centerOfMass_);

    if (rb->colliders_.empty()) {
        body->setCollisionShape(emptyShape_.get());
        rb->compound_.reset();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rb->colliders_.size()));
        for (size_t i = 0; i < rb->colliders_.size(); ++i) {
            btTransform t = local[i];
            t.setOrigin(t.getOrigin() - com);
            compound->addChildShape(t, rb->colliders_[i]->shape_.get());
        }
        // A boat is one capsule on its own object: its shape alone, without a compound around it,
        // spares every contact the compound's pass over its child. The compound is kept for the
        // inertia, so the body turns as it did.
        const btTransform& only = compound->getChildTransform(0);
        const bool direct = rb->colliders_.size() == 1 && &rb->colliders_[0]->transform() == &rb->transform() &&
                            only.getOrigin().length2() < 1e-12f &&
                            only.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-4f;
        body->setCollisionShape(direct ? rb->colliders_[0]->shape_.get() : compound.get());
        rb->compound_ = std::move(compound);
    }
    rb->ApplyMassProperties();
    if (rb->inWorld_) {
        PlaceBody(rb, true);
        world_->addRigidBody(body);
        rb->ApplyMassProperties();  // adding resets gravity and activation
    }
}

bool PhysicsWorld::ChildrenMayHaveMoved(const Rigidbody* rb) {
    if (!rb->compound_) return false;
    // A boat: its one collider on its own object has nothing to sync while that object stands still,
    // and every ray cast asks.
    return rb->colliders_.size() != 1 || &rb->colliders_[0]->transform() != &rb->transform() ||
           rb->transform().hasChanged;
}

void PhysicsWorld::SyncCompoundChildren(Rigidbody* rb) {
    bool rebuild = false, moved = false;
    for (size_t i = 0; i < rb->colliders_.size(); ++i) {
        Collider* c = rb->colliders_[i];
        Transform& t = c->transform();
        if (!t.hasChanged) continue;
        // The body's own Transform keeps its flag for the body's move, checked after this.
        if (&t != &rb->transform()) t.hasChanged = false;
        Vector3 scale = t.lossyScale();
        if (!SameScale(scale, c->shapeScale_)) {
            if (!IsFinite(scale)) {
                Log::Error("Physics: collider on ", c->name(), " has a non-finite scale; shape kept");
                continue;
            }
            rebuild = true;
            continue;
        }
        if (&t == &rb->transform()) continue;  // same object: its offset in the body cannot change
        btTransform lt = LocalPose(c, rb);
        lt.setOrigin(lt.getOrigin() - ToBt(rb->centerOfMass_));
        rb->compound_->updateChildTransform(static_cast<int>(i), lt, false);
        moved = true;
    }
    if (rebuild) {
        // The new compound must hold the new shapes before the old ones are freed.
        std::vector<std::unique_ptr<btCollisionShape>> old;
        for (Collider* c : rb->colliders_) {
            Vector3 scale = c->transform().lossyScale();
            if (SameScale(scale, c->shapeScale_) || !IsFinite(scale)) continue;
            auto shape = c->CreateShape(scale);
            if (!shape) continue;
            shape->setUserPointer(c);
            c->shapeScale_ = scale;
            old.push_back(std::move(c->shape_));
            c->shape_ = std::move(shape);
        }
        RebuildBody(rb);
    } else if (moved) {
        rb->compound_->recalculateLocalAabb();
        if (rb->body_->getBroadphaseHandle()) world_->updateSingleAabb(rb->body_.get());
    }
}

// ---- stepping

void PhysicsWorld::ClampSpin(Rigidbody* rb) {
    btRigidBody* body = rb->body_.get();
    btVector3 w = body->getAngularVelocity();
    float max = rb->maxAngularVelocity_;
    float len2 = w.length2();
    if (len2 > max * max && len2 > 0.0f) body->setAngularVelocity(w * (max / std::sqrt(len2)));
}

void PhysicsWorld::SyncBeforeStep(float dt) {
    SyncStatics();
    for (Rigidbody* rb : bodies_) {
        btRigidBody* body = rb->body_.get();
        if (ChildrenMayHaveMoved(rb)) SyncCompoundChildren(rb);
        Transform& t = rb->transform();
        if (t.hasChanged) {
            PlaceBody(rb, !rb->isKinematic_);
            t.hasChanged = false;
            if (!rb->isKinematic_) body->activate(true);
        }
        rb->steppedAwake_ = !rb->isKinematic_ && body->isActive();
        if (!rb->steppedAwake_) {
            rb->angularAcceleration_ = Vector3::zero();
            rb->preStepVelocity_ = Vector3::zero();
            continue;
        }
        float lin = 1.0f / (1.0f + rb->drag_ * dt);
        float ang = 1.0f / (1.0f + rb->angularDrag_ * dt);
        btVector3 w = body->getAngularVelocity() * ang;
        if (rb->angularAcceleration_ != Vector3::zero()) {
            w += ToBt(rb->angularAcceleration_ * dt) * body->getAngularFactor();
            rb->angularAcceleration_ = Vector3::zero();
        }
        body->setLinearVelocity(body->getLinearVelocity() * lin);
        body->setAngularVelocity(w);
        ClampSpin(rb);
        rb->preStepVelocity_ = FromBt(body->getLinearVelocity());
    }
}

void PhysicsWorld::SyncAfterStep() {
    std::vector<PoseWrite>& writes = writes_;
    writes.clear();
    for (Rigidbody* rb : bodies_) {
        btRigidBody* body = rb->body_.get();
        if (rb->isKinematic_) {
            rb->preStepVelocity_ = FromBt(body->getLinearVelocity());
            continue;
        }
        // A body that fell asleep in this step still moved in it.
        if (!body->isActive() && !rb->steppedAwake_) continue;
        const btTransform& pose = body->getWorldTransform();
        if (!std::isfinite(pose.getOrigin().length2()) || !std::isfinite(pose.getRotation().length2()) ||
            !std::isfinite(body->getLinearVelocity().length2()) ||
            !std::isfinite(body->getAngularVelocity().length2())) {
            // Never let one bad body spread NaN through its contacts: put it back and stop it.
            Log::Error("Physics: ", rb->name(), " went non-finite in a step; reset to its last pose");
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            PlaceBody(rb, true);
            continue;
        }
        ClampSpin(rb);
        int depth = 0;
        for (const Transform* t = rb->transform().parent(); t; t = t->parent())
            ++depth;
        writes.push_back(
            {depth, rb, pose * btTransform(btQuaternion::getIdentity(), -ToBt(rb->centerOfMass_))});
    }
    // Parents first: a body under another body keeps its own world pose, not one dragged along.
    // Stable, in place: a handful of bodies, nearly always all at one depth, and a merge sort's
    // buffer every step cost more than the sorting.
    for (size_t i = 1; i < writes.size(); ++i)
        for (size_t j = i; j > 0 && writes[j].depth < writes[j - 1].depth; --j)
            std::swap(writes[j], writes[j - 1]);
    for (const PoseWrite& w : writes) {
        Transform& t = w.rb->transform();
        t.SetPositionAndRotation(FromBt(w.pose.getOrigin()), FromBt(w.pose.getRotation()));
        // What we wrote is no news to us; anything a script moves before the next step is.
        t.hasChanged = false;
        for (Collider* c : w.rb->colliders_)
            c->transform().hasChanged = false;
    }
    for (Collider* c : riders_) {
        PlaceOwnObject(c);
        c->transform().hasChanged = false;
    }
}

void PhysicsWorld::SyncTransforms() {
    // Only flags set since the last sync matter; a kinematic body keeps its flag, but placing it
    // again at the same pose changes nothing.
    if (syncedAtChange_ == Transform::changeCount()) return;
    SyncStatics();
    for (Rigidbody* rb : bodies_) {
        if (ChildrenMayHaveMoved(rb)) SyncCompoundChildren(rb);
        Transform& t = rb->transform();
        if (t.hasChanged) {
            PlaceBody(rb, !rb->isKinematic_);
            if (!rb->isKinematic_) {
                t.hasChanged = false;
                rb->body_->activate(true);
            }
            // A kinematic body keeps the flag: the step turns the move into a velocity.
        }
    }
    for (Collider* c : riders_)
        if (c->transform().hasChanged) {
            PlaceOwnObject(c);
            c->transform().hasChanged = false;
        }
    syncedAtChange_ = Transform::changeCount();
}

void PhysicsWorld::PhysicsStep(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    lastDt_ = dt;
    SyncBeforeStep(dt);
    for (Collider* c : riders_)
        PlaceOwnObject(c);
    world_->stepSimulation(dt, 0);
    SyncAfterStep();
    contacts_.Update(*world_, *this);
}

namespace {

// Exact entry of a ray into a box collider's oriented box (slab test in the box's own frame). False
// when the ray starts inside or misses by rounding; the caller then keeps Bullet's answer.
bool ExactBoxEntry(const BoxCollider& box, const Vector3& origin, const Vector3& dir, float& t,
                   Vector3& normal) {
    const Transform& tr = box.gameObject()->transform();
    Quaternion inv = Quaternion::Inverse(tr.rotation());
    Vector3 scale = tr.lossyScale();
    Vector3 half =
        Vector3::Scale(box.size(), {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) * 0.5f;
    Vector3 o = inv * (origin - tr.TransformPoint(box.center()));
    Vector3 d = inv * dir;
    float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
    int axis = -1;
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        float s = -1.0f;  // the face entered is the one facing the ray
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = s;
        }
        tExit = std::min(tExit, t2);
    }
    if (axis < 0 || tEnter > tExit || tEnter < 0.0f) return false;
    Vector3 local;
    local[axis] = sign;
    t = tEnter;
    normal = tr.rotation() * local;
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask) {
    hit = RaycastHit{};
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error("Physics.Raycast: refused a ray with a non-finite origin ", origin, " or direction ",
                   direction);
        return false;
    }
    float len = direction.magnitude();
    if (len < 1e-6f) {
        Log::Warning("Physics.Raycast: zero direction from ", origin, "; no hit");
        return false;
    }
    if (maxDistance <= 0.0f) return false;
    float dist = std::min(maxDistance, Physics::kMaxRayLength);
    if (autoSyncTransforms) SyncTransforms();
    Vector3 d = direction / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + d * dist);
    FilteredRay cb(layerMask, queriesHitTriggers);
    world_->rayTest(from, to, cb);
    if (!cb.collider) return false;
    hit.distance = cb.m_closestHitFraction * dist;
    hit.point = origin + d * hit.distance;
    btVector3 n = cb.normal;
    hit.normal = n.length2() > 1e-12f ? FromBt(n.normalized()) : -d;
    hit.collider = cb.collider;
    // Only a box collider builds a box shape: the shape's tag spares a type search on every hit.
    if (cb.collider->shape_ && cb.collider->shape_->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto* box = static_cast<const BoxCollider*>(cb.collider);
        float t;
        Vector3 normal;
        if (ExactBoxEntry(*box, origin, d, t, normal) && t <= dist) {
            hit.distance = t;
            hit.point = origin + d * t;
            hit.normal = normal;
        }
    }
    return true;
}

bool PhysicsWorld::AnyBoundsInBox(const Vector3& min, const Vector3& max, int layerMask) {
    // A box that cannot be tested is taken as touching something: the caller's rays then decide.
    if (!IsFinite(min) || !IsFinite(max)) return true;
    if (autoSyncTransforms) SyncTransforms();
    AnyBounds cb(QueryFilter{layerMask, queriesHitTriggers});
    broadphase_->aabbTest(ToBt(Vector3::Min(min, max)), ToBt(Vector3::Max(min, max)), cb);
    return cb.found;
}

// ---- lifecycle notices

void PhysicsWorld::OnComponentDestroyed(Component* c) {
    if (auto* col = dynamic_cast<Collider*>(c)) {
        RemoveCollider(col);
        uint32_t id = static_cast<uint32_t>(col->GetInstanceID());
        std::erase_if(ignored_, [id](uint64_t key) {
            return static_cast<uint32_t>(key >> 32) == id || static_cast<uint32_t>(key) == id;
        });
    } else if (auto* rb = dynamic_cast<Rigidbody*>(c)) {
        RemoveBody(rb);
    }
}

void PhysicsWorld::OnSceneUnloaded() {
    // Everything of the old scene has left through its disable hooks; what remains survives loads.
    contacts_.Prune();
    // Bullet's broadphase tree and solver carry state from the last scene that changes the order
    // in which pairs are solved; a fresh world makes a replayed scene give the same poses.
    if (bodies_.empty() && ownObjects_.empty()) CreateBulletWorld(world_->getGravity());
}

}  // namespace engine::detail
