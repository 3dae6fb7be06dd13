/*
 * Compares names through one shared ASCII fold, so the functions agree on which letters are equal.
 */
#include "util/Names.h"

#include <algorithm>

namespace Brindle::Names {

namespace {
char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string ToLower(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), Fold);
    return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads a.size() characters from b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

// An empty part is found in every name.
bool ContainsIgnoringCase(std::string_view name, std::string_view part) {
    return ToLower(name).find(ToLower(part)) != std::string::npos;
}

}  // namespace Brindle::Names
