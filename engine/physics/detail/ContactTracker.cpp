/*
 * Compares the collider pairs touching after a physics step with those remembered from earlier
 * steps, and calls hooks for the difference. Update gathers the manifolds into one entry per pair,
 * settles exits and then enters, and only afterwards hands the reports to Deliver. Each change
 * yields two reports, one seen from each side. PhysicsWorld calls Update once the new poses are
 * written to the Transforms, so hooks see objects where the step left them.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine::detail {

namespace {

// Copies the contact points of one manifold, seen from `self`.
void AppendPoints(const btPersistentManifold* m, Collider* self, Collider* other,
                  std::vector<ContactPoint>& out) {
    const btManifoldPoint& first = m->getContactPoint(0);
    // Bullet picks the body order, so self may be on either side. Reading point 0 needs a manifold
    // with contacts; Update skips empty ones.
    bool selfIsBody0 = PhysicsWorld::ColliderOf(m->getBody0(), first.m_index0) == self;
    for (int i = 0; i < m->getNumContacts(); ++i) {
        const btManifoldPoint& p = m->getContactPoint(i);
        ContactPoint cp;
        // Bullet's normal points from body 1 towards body 0.
        cp.point = FromBt(selfIsBody0 ? p.getPositionWorldOnB() : p.getPositionWorldOnA());
        // Either way the normal ends up pointing at self, so the two reports of one touch carry
        // opposite normals.
        cp.normal = FromBt(selfIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
        cp.separation = p.getDistance();
        cp.thisCollider = self;
        cp.otherCollider = other;
        out.push_back(cp);
    }
}

}  // namespace

Vector3 ContactTracker::BodyVelocity(const Collider* c) {
    // By the time Update runs the solver has already changed a dynamic body's velocity, so the
    // impact is measured with the one saved before the step. No body counts as standing still.
    return c->attachedRigidbody() ? c->attachedRigidbody()->preStepVelocity_ : Vector3::zero();
}

Collision ContactTracker::Describe(Collider* self, Collider* other) {
    Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = other->gameObject();
    c.transform = &other->transform();
    // Seen from self: moving at 10 along x into a static wall gives 0 - 10 = -10.
    c.relativeVelocity = BodyVelocity(other) - BodyVelocity(self);
    return c;
}

// The same key comes out in either order: ids 7 and 3 both give 3 in the high half and 7 in the
// low.
uint64_t ContactTracker::KeyOf(const Collider* a, const Collider* b) {
    auto x = static_cast<uint32_t>(a->GetInstanceID());
    auto y = static_cast<uint32_t>(b->GetInstanceID());
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

void ContactTracker::Update(btDiscreteDynamicsWorld& world, const PhysicsWorld& filter) {
    // A race has a dozen touching pairs at a time: plain vectors searched in order beat hashing them
    // anew every step. The entries (and their manifold lists) keep their room from step to step.
    size_t count = 0;
    // Only the first `count` entries belong to this step; those behind are leftovers kept for
    // their memory.
    auto nowEnd = [&] { return current_.begin() + static_cast<long>(count); };
    auto find = [&](uint64_t key) {
        return std::find_if(current_.begin(), nowEnd(), [key](const Current& c) { return c.key == key; });
    };

    btDispatcher* dispatcher = world.getDispatcher();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btManifoldPoint& p = m->getContactPoint(0);
        Collider* a = PhysicsWorld::ColliderOf(m->getBody0(), p.m_index0);
        Collider* b = PhysicsWorld::ColliderOf(m->getBody1(), p.m_index1);
        if (!a || !b || a == b || !filter.PairAllowed(a, b)) continue;
        uint64_t key = KeyOf(a, b);
        auto it = find(key);
        // One pair can own several manifolds; sharing an entry keeps it to a single enter.
        if (it == nowEnd()) {
            if (count == current_.size()) current_.emplace_back();
            it = current_.begin() + static_cast<long>(count++);
            it->key = key;
            it->a = a;
            it->b = b;
            // A reused entry still holds manifold pointers from an earlier step.
            it->manifolds.clear();
        }
        it->manifolds.push_back(m);
    }

    auto touchedBefore = [this](uint64_t key) {
        return std::any_of(touching_.begin(), touching_.end(),
                           [key](const Touch& t) { return t.key == key; });
    };

    std::vector<Report> reports;
    std::vector<Touch>& next = nextTouching_;
    next.clear();
    // Exits first, in the order the touches began, so a hook sees a part before a new touch.
    for (Touch t : touching_) {
        if (find(t.key) != nowEnd()) {
            t.apartSteps = 0;
            next.push_back(t);
            continue;
        }
        Collider* a = t.a.get();
        Collider* b = t.b.get();
        if (!a || !b || a->isDestroying() || b->isDestroying()) continue;
        // The first step apart makes the count 1 and keeps the touch; the second makes it 2 and
        // reports the exit. A pair no longer allowed parts at once.
        if (++t.apartSteps < kStepsToPart && filter.PairAllowed(a, b)) {
            next.push_back(t);
            continue;
        }
        // The trigger flag is the one saved at enter, so both ends of a touch reach the same kind
        // of hook.
        reports.push_back({t.a, t.b, false, t.trigger, Describe(a, b)});
        reports.push_back({t.b, t.a, false, t.trigger, Describe(b, a)});
    }
    for (auto c = current_.cbegin(); c != nowEnd(); ++c) {
        uint64_t key = c->key;
        // This also holds for a touch that missed one step and came back: it was never reported as
        // parted.
        if (touchedBefore(key)) continue;
        bool trigger = c->a->isTrigger() || c->b->isTrigger();
        next.push_back({Ref<Collider>(c->a), Ref<Collider>(c->b), key, trigger});
        Report ra{Ref<Collider>(c->a), Ref<Collider>(c->b), true, trigger, Describe(c->a, c->b)};
        Report rb{Ref<Collider>(c->b), Ref<Collider>(c->a), true, trigger, Describe(c->b, c->a)};
        if (!trigger)
            for (const btPersistentManifold* m : c->manifolds) {
                // Contacts are copied now because a hook may remove an object, and Bullet then
                // frees its manifolds.
                AppendPoints(m, c->a, c->b, ra.collision.contacts);
                AppendPoints(m, c->b, c->a, rb.collision.contacts);
            }
        reports.push_back(std::move(ra));
        reports.push_back(std::move(rb));
    }
    // Must come before delivery: a hook that removes a collider reaches Forget, which has to edit
    // the new list.
    touching_.swap(next);

    for (Report& r : reports)
        Deliver(r);
}

void ContactTracker::Deliver(Report& r) {
    Collider* self = r.self.get();
    Collider* other = r.other.get();
    if (!self || !other || self->isDestroying() || other->isDestroying()) return;
    // The body's object hears about every collider it carries; the collider's own object too.
    GameObject* targets[2] = {self->attachedRigidbody() ? self->attachedRigidbody()->gameObject() : nullptr,
                              self->gameObject()};
    // A collider on the body's own object would otherwise be told twice.
    if (targets[0] == targets[1]) targets[1] = nullptr;
    for (GameObject* go : targets) {
        if (!go || go->isDestroying() || !go->activeInHierarchy()) continue;
        // Hooks may add or remove components, so the loop runs over a copy of references.
        std::vector<Ref<Component>> comps;
        comps.reserve(go->components().size());
        for (auto& c : go->components())
            comps.emplace_back(c.get());
        for (auto& ref : comps) {
            Component* c = ref.get();
            // A hook may have destroyed the other side or switched this one off.
            if (!c || c->isDestroying() || !c->isActiveAndEnabled() || !c->hasAwoken()) continue;
            if (!r.other.alive()) return;
            if (r.trigger) {
                if (r.enter)
                    c->OnTriggerEnter(*other);
                else
                    c->OnTriggerExit(*other);
            } else {
                if (r.enter)
                    c->OnCollisionEnter(r.collision);
                else
                    c->OnCollisionExit(r.collision);
            }
        }
    }
}

void ContactTracker::Forget(const Collider* c) {
    // No exit follows, and a collider that returns to the world still touching gets a new enter.
    std::erase_if(touching_, [c](const Touch& t) { return t.a.get() == c || t.b.get() == c; });
}

void ContactTracker::Prune() {
    std::erase_if(touching_, [](const Touch& t) { return !t.a || !t.b; });
}

}  // namespace engine::detail
