/*
 * Storage for a per-thread hash table from a pair of type_info addresses to a pointer offset.
 * Collisions move on to the next slot, wrapping at the end. Put and Grow call each other: Put
 * enlarges a full enough table before inserting, and Grow refills the new array through Put.
 */
#include "engine/core/detail/ComponentCast.h"

#include <cstdlib>
#include <new>

namespace engine::detail {

CastMemo::~CastMemo() {
    std::free(slots_);
}

CastMemo& CastMemo::ForThread() {
    thread_local CastMemo memo;
    return memo;
}

void CastMemo::Put(const std::type_info* target, const std::type_info* type, std::ptrdiff_t offset) {
    // Kept at most half full, so a probe for a missing pair soon meets an empty slot.
    if (!slots_ || (used_ + 1) * 2 > mask_ + 1) Grow();
    for (size_t i = Hash(target, type) & mask_;; i = (i + 1) & mask_) {
        Slot& s = slots_[i];
        if (s.target == target && s.type == type) {
            s.offset = offset;
            return;
        }
        if (!s.target) {
            s = {target, type, offset};
            ++used_;
            return;
        }
    }
}

void CastMemo::Grow() {
    const size_t oldCapacity = slots_ ? mask_ + 1 : 0;
    const size_t capacity = oldCapacity ? oldCapacity * 2 : 256;
    auto* fresh = static_cast<Slot*>(std::calloc(capacity, sizeof(Slot)));
    if (!fresh) throw std::bad_alloc();
    Slot* old = slots_;
    // The members must describe the new array before the refill, because Put works on them. The
    // refill cannot grow again, as the old entries take about a quarter of the doubled capacity.
    slots_ = fresh;
    mask_ = capacity - 1;
    used_ = 0;
    for (size_t i = 0; i < oldCapacity; ++i)
        if (old[i].target) Put(old[i].target, old[i].type, old[i].offset);
    std::free(old);
}

}  // namespace engine::detail
