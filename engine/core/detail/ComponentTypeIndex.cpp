#include "engine/core/detail/ComponentTypeIndex.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/detail/SortedRemoval.h"

namespace engine::detail {

void ComponentTypeIndex::List::Add(Component* c) {
    const std::type_info* type = &typeid(*c);
    auto it = offsets.find(type);
    if (it == offsets.end()) {
        void* p = cast(c);
        std::ptrdiff_t off = p ? static_cast<char*>(p) - reinterpret_cast<char*>(c) : kNotOne;
        it = offsets.emplace(type, off).first;
    }
    if (it->second == kNotOne) return;
    entries.push_back({c, reinterpret_cast<char*>(c) + it->second});
}

bool ComponentTypeIndex::List::Holds(Component* c) const {
    // Every component registered while the list exists was offered to it, and every one before
    // that came from the full list it was built from: its class is known here either way.
    auto it = offsets.find(&typeid(*c));
    return it != offsets.end() && it->second != kNotOne;
}

void ComponentTypeIndex::RemoveFreed(const std::vector<Component*>& freed) {
    std::vector<Component*> mine;
    for (auto& [type, list] : lists_) {
        mine.clear();
        for (Component* c : freed)
            if (list->Holds(c)) mine.push_back(c);
        if (!RemoveSorted(
                list->entries, mine, [](const Entry& e) { return e.component; },
                [](const Component* c) { return c->registeredAt_; }))
            std::erase_if(list->entries, [](const Entry& e) { return e.component->isDestroying(); });
    }
}

void ComponentTypeIndex::Add(Component* c) {
    for (auto& [type, list] : lists_)
        list->Add(c);
}

void ComponentTypeIndex::Clear() {
    for (auto& [type, list] : lists_)
        list->entries.clear();
}

}  // namespace engine::detail
