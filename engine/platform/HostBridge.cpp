/*
 * Keeps a mutex-guarded map from names to shared host classes, so registering and looking up may
 * happen on different threads.
 */
#include "engine/platform/HostBridge.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, std::shared_ptr<HostClass>, std::less<>> classes;
};

Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

// A null class removes the name; a name already present gets the new class.
void HostBridge::RegisterClass(std::string name, std::shared_ptr<HostClass> cls) {
    std::lock_guard<std::mutex> lock(R().mutex);
    if (cls)
        R().classes[std::move(name)] = std::move(cls);
    else
        R().classes.erase(name);
}

void HostBridge::UnregisterClass(std::string_view name) {
    std::lock_guard<std::mutex> lock(R().mutex);
    auto it = R().classes.find(name);
    if (it != R().classes.end()) R().classes.erase(it);
}

std::shared_ptr<HostClass> HostBridge::FindClass(std::string_view name) {
    std::lock_guard<std::mutex> lock(R().mutex);
    auto it = R().classes.find(name);
    // The caller shares ownership, so the class outlives an unregistering meanwhile.
    return it == R().classes.end() ? nullptr : it->second;
}

void HostBridge::ResetForTests() {
    std::lock_guard<std::mutex> lock(R().mutex);
    R().classes.clear();
}

}  // namespace engine
