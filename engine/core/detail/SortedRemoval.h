#pragma once
// Removing a few elements from a long list kept in creation order, without looking into the
// elements the removal does not reach: the end of every frame in which something was destroyed
// takes its components out of several lists of thousands.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail {

// Removes `gone` from `list`. Both are in ascending order of order(element) (a creation number,
// unique per element), and `gone` holds elements as key(list element) gives them. Survivors keep
// their order and are moved down as std::remove_if would move them. Returns false when some of
// `gone` were not found there, having removed those that were.
template <class T, class G, class Key, class Order>
bool RemoveSorted(std::vector<T>& list, const std::vector<G>& gone, Key key, Order order) {
    if (gone.empty()) return true;
    // Everything before the first one to go stays where it is: found by halving, which reads only
    // a few elements' creation numbers.
    const uint64_t firstOrder = order(gone.front());
    auto first = std::lower_bound(list.begin(), list.end(), firstOrder,
                                  [&](const T& e, uint64_t o) { return order(key(e)) < o; });
    size_t k = 0;
    auto out = first, it = first;
    for (; it != list.end() && k < gone.size(); ++it) {
        if (key(*it) == gone[k]) {
            ++k;
            continue;
        }
        if (out != it) *out = std::move(*it);
        ++out;
    }
    // Past the last one to go, the rest only moves down.
    out = std::move(it, list.end(), out);
    list.erase(out, list.end());
    return k == gone.size();
}

}  // namespace engine::detail
