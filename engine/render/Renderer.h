#pragma once
// Base of everything a camera draws: mesh renderers, sprites, particles, text, blob shadows. A
// renderer is drawn while it is enabled on an active object whose layer is in the camera's culling
// mask and whose bounds touch the camera's culling volume.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;

// What a renderer hands the camera for one frame.
struct RenderDraw {
    const Mesh* mesh = nullptr;
    Matrix4x4 model;  // mesh space to world
    Bounds worldBounds;
};

class Renderer : public Component {
  public:
    ~Renderer() override;
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
    // This renderer's own copy of its first material, made on the first call: changes to it show
    // on this renderer only. Null when it has no material.
    Material* material();
    // Own copies of every material.
    std::vector<Material*> materials();

    // Among transparent renderers of one queue, higher orders draw later (on top).
    int sortingOrder = 0;

    // World-space box of what this renderer draws (for the camera's culling).
    virtual Bounds bounds() const;
    // True for what an interface camera (Camera::interfaceOnly) draws: the canvases.
    virtual bool drawsInterface() const { return false; }
    // Fills `out` for this camera; false when there is nothing to draw.
    virtual bool Prepare(const Camera& camera, RenderDraw& out) = 0;

    // Every renderer that is enabled on an active object, in the order they were enabled.
    static const std::vector<Renderer*>& all();

  private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownCopy_;
    bool listed_ = false;
};

}  // namespace engine
