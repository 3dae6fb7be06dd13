/*
 * Changes the handler list by swapping in a new immutable copy, with a null pointer standing for
 * an empty list.
 */
#include "ads/CallbackSlot.h"

#include <algorithm>

template <class Change>
void CallbackSlot::Update(Change&& change) {
    // A failed swap reloads current and runs change again on a fresh copy, so change must be
    // repeatable; this is why Add copies its handler instead of moving it.
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
        List next = current ? *current : List{};
        change(next);
        auto replacement = next.empty() ? nullptr : std::make_shared<const List>(std::move(next));
        if (list_.compare_exchange_weak(current, replacement)) return;
    }
}

int CallbackSlot::Add(Handler handler) {
    if (!handler) return 0;
    int id = nextId_++;
    Update([&](List& l) { l.push_back({id, handler}); });
    return id;
}

void CallbackSlot::Remove(int id) {
    Update([id](List& l) { std::erase_if(l, [id](const Entry& e) { return e.id == id; }); });
}

void CallbackSlot::Set(Handler handler) {
    std::shared_ptr<const List> next;
    if (handler) next = std::make_shared<const List>(List{{nextId_++, std::move(handler)}});
    list_.store(std::move(next));
}

void CallbackSlot::Clear() {
    list_.store(nullptr);
}

bool CallbackSlot::empty() const {
    return list_.load() == nullptr;
}

bool CallbackSlot::RunAndClear() {
    // Emptying the slot before the loop lets handlers store new callbacks without those running
    // now.
    std::shared_ptr<const List> taken = list_.exchange(nullptr);
    if (!taken) return false;
    for (const Entry& e : *taken)
        e.fn();
    return true;
}
