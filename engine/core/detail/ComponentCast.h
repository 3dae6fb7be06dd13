#pragma once
// dynamic_cast from Component to a component type, remembered per most-derived class. Game code
// asks objects for their components by type all the time (every element under the pointer, every
// probe hit), and a failed dynamic_cast compares type names with strcmp at each step of the class
// tree: that made name comparisons a tenth of a headless race. Whether a Component is a T, and
// where its T part sits, depends only on its most-derived class, so each pair is cast once per
// thread and then looked up.

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <type_traits>

namespace engine {

class Component;

namespace detail {

class CastMemo {
  public:
    static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;

    CastMemo() = default;
    CastMemo(const CastMemo&) = delete;
    CastMemo& operator=(const CastMemo&) = delete;
    ~CastMemo();

    // The offset of the `target` part of an object whose most-derived class is `type`, or kNotOne
    // when it has none; false when the pair was never put.
    bool Find(const std::type_info* target, const std::type_info* type, std::ptrdiff_t& offset) const {
        if (!slots_) return false;
        for (size_t i = Hash(target, type) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.target == target && s.type == type) {
                offset = s.offset;
                return true;
            }
            if (!s.target) return false;
        }
    }
    void Put(const std::type_info* target, const std::type_info* type, std::ptrdiff_t offset);

    // The calling thread's memo (a test may drive a scene from another thread).
    static CastMemo& ForThread();

  private:
    struct Slot {
        const std::type_info* target;
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    static size_t Hash(const std::type_info* a, const std::type_info* b) {
        const auto x = reinterpret_cast<std::uintptr_t>(a) * 0x9E3779B97F4A7C15ull;
        const auto y = reinterpret_cast<std::uintptr_t>(b) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>((x ^ (y >> 7)) >> 11);
    }
    void Grow();

    Slot* slots_ = nullptr;
    size_t mask_ = 0;  // capacity - 1; the capacity is a power of two
    size_t used_ = 0;
};

// dynamic_cast<T*>(c), for a live (or null) component.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        // Most asks name the component's own class (a RectTransform, a Canvas): one compare. Only
        // the same type_info object proves it; a different one may still be the same class, so
        // the memo answers then.
        if constexpr (std::is_base_of_v<Component, T>)
            if (type == &typeid(T)) return static_cast<T*>(c);
        CastMemo& memo = CastMemo::ForThread();
        std::ptrdiff_t offset;
        if (!memo.Find(&typeid(T), type, offset)) {
            T* t = dynamic_cast<T*>(c);
            offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : CastMemo::kNotOne;
            memo.Put(&typeid(T), type, offset);
            return t;
        }
        return offset == CastMemo::kNotOne ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

}  // namespace detail
}  // namespace engine
