/*
 * Keeps one process-wide list of enabled lights, joined and left through the enable and disable
 * hooks.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Light*>& List() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Light::~Light() {
    if (listed_) std::erase(List(), this);
}
void Light::OnEnable() {
    if (!listed_) List().push_back(this);
    listed_ = true;
}
void Light::OnDisable() {
    if (listed_) std::erase(List(), this);
    listed_ = false;
}
const std::vector<Light*>& Light::all() {
    return List();
}

Light* Light::main() {
    Light* best = nullptr;
    // Only intensity counts, not colour; on a tie the light enabled earlier wins, since the
    // comparison is strict.
    for (Light* l : List())
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

}  // namespace engine
