/*
 * Keeps the shared list of enabled renderers that the render system walks, and each renderer's
 * materials. OnEnable and OnDisable add and remove the renderer, with listed_ guarding against
 * double entries. ownCopy_ runs parallel to materials_ and tells which entries are private copies,
 * so both must change together.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<Renderer*>& List() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

const std::vector<Renderer*>& Renderer::all() {
    return List();
}

Renderer::~Renderer() {
    // Covers a renderer destroyed without OnDisable, which would leave a dangling pointer in the
    // list.
    if (listed_) std::erase(List(), this);
}

void Renderer::OnEnable() {
    if (!listed_) List().push_back(this);
    listed_ = true;
}

void Renderer::OnDisable() {
    if (listed_) std::erase(List(), this);
    listed_ = false;
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        ownCopy_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        // The new material is shared again, so the next material() call copies it afresh.
        ownCopy_[0] = false;
    }
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    materials_ = std::move(ms);
    ownCopy_.assign(materials_.size(), false);
}

Material* Renderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    if (!ownCopy_[0]) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        ownCopy_[0] = true;
    }
    return materials_[0].get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < materials_.size(); ++i) {
        // Null slots are skipped, so positions in the result can differ from the slots.
        if (!materials_[i]) continue;
        if (!ownCopy_[i]) {
            materials_[i] = std::make_shared<Material>(*materials_[i]);
            ownCopy_[i] = true;
        }
        out.push_back(materials_[i].get());
    }
    return out;
}

// By default a zero-size box at the object's position.
Bounds Renderer::bounds() const {
    return {transform().position(), Vector3::zero()};
}

}  // namespace engine
