#include "engine/core/detail/ComponentTypeIndex.h"

#include <algorithm>

#include "engine/core/Component.h"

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

void ComponentTypeIndex::Add(Component* c) {
    for (auto& [type, list] : lists_)
        list->Add(c);
}

void ComponentTypeIndex::RemoveDestroying() {
    for (auto& [type, list] : lists_)
        std::erase_if(list->entries, [](const Entry& e) { return e.component->isDestroying(); });
}

void ComponentTypeIndex::Clear() {
    for (auto& [type, list] : lists_)
        list->entries.clear();
}

}  // namespace engine::detail
