/*
 * Turns a template's builder into a live object tree. Both Instantiate overloads go through Build,
 * which runs the builder, then names, parents and poses the root while the BuildScope is open.
 */
#include "engine/core/ObjectTemplate.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject* ObjectTemplate::Build(GameObject* parent, const Vector3* position,
                                  const Quaternion* rotation) const {
    if (!builder_) {
        Log::Error("Instantiate: template \"", name_, "\" has no builder");
        return nullptr;
    }
    // Placed before anything wakes, so Awake sees the final pose and every field the builder set.
    Engine::BuildScope scope;
    GameObject* root = builder_();
    if (!root) return nullptr;
    // A name chosen by the builder wins; only an empty or default one is replaced.
    if (root->name.empty() || root->name == "GameObject") root->name = name_;
    if (parent) root->transform().SetParent(&parent->transform(), false);
    // Testing position alone suffices, since callers pass both pointers or neither.
    if (position) root->transform().SetPositionAndRotation(*position, *rotation);
    return root;
}

GameObject* ObjectTemplate::Instantiate(GameObject* parent) const {
    return Build(parent, nullptr, nullptr);
}

GameObject* ObjectTemplate::Instantiate(const Vector3& position, const Quaternion& rotation,
                                        GameObject* parent) const {
    return Build(parent, &position, &rotation);
}

}  // namespace engine
