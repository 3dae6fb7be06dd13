#pragma once
// For each component type that has been searched for, every registered component of that type in
// creation order. Game code searches by type every frame (canvases under the pointer, obstacles
// ahead of a boat); a dynamic_cast over every component in the scene made that a large share of a
// frame. Lists are made on the first search and kept up to date as components come and go.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

namespace detail {

class ComponentTypeIndex {
  public:
    struct Entry {
        Component* component;
        void* cast;  // the same object as a pointer to the list's type
    };

    // The list for T, built from `all` (creation order) the first time T is asked for.
    template <class T>
    const std::vector<Entry>& Of(const std::vector<Component*>& all) {
        auto it = lists_.find(&typeid(T));
        if (it == lists_.end()) {
            auto list = std::make_unique<List>();
            list->cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
            for (Component* c : all)
                list->Add(c);
            it = lists_.emplace(&typeid(T), std::move(list)).first;
        }
        return it->second->entries;
    }

    // A component was registered (it goes last in creation order).
    void Add(Component* c);
    // Drops the entries of `freed` (components being destroyed, in creation order) from every list
    // without looking at the entries that stay.
    void RemoveFreed(const std::vector<Component*>& freed);
    void Clear();

  private:
    struct List {
        void* (*cast)(Component*) = nullptr;
        // Whether a component is a T depends only on its most-derived type, and so does where its
        // T part sits: the cast is done once per most-derived type. kNotOne when it is no T.
        std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
        std::vector<Entry> entries;
        void Add(Component* c);
        // Whether c, a live or dying component, has its entry here.
        bool Holds(Component* c) const;
    };
    static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;

    // Keyed by the address of T's type_info: one program holds one per type, and a second one for
    // the same type would only make a second, equally correct list.
    std::unordered_map<const std::type_info*, std::unique_ptr<List>> lists_;
};

}  // namespace detail
}  // namespace engine
