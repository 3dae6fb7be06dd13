/*
 * Collects the commands that static registrars add at start-up and serves them to main by name or
 * as a sorted list.
 */
#include "tools/ToolRegistry.h"

#include <algorithm>
#include <cstring>

namespace tools {

namespace {
std::vector<ToolCommand>& Commands() {
    // Built on first call, since registrars in different files run in no fixed order and may come
    // before a namespace-level vector exists.
    static std::vector<ToolCommand> c;
    return c;
}
}  // namespace

void ToolRegistry::Add(const ToolCommand& command) {
    Commands().push_back(command);
}

// The result points into the vector, so a later Add may leave it dangling.
const ToolCommand* ToolRegistry::Find(const std::string& name) {
    for (auto& c : Commands())
        if (name == c.name) return &c;
    return nullptr;
}

std::vector<ToolCommand> ToolRegistry::All() {
    auto all = Commands();
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return std::strcmp(a.name, b.name) < 0; });
    return all;
}

}  // namespace tools
