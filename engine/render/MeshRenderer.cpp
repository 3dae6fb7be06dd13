/*
 * Gives the renderer the filter's current mesh and its world placement, looking the filter up on
 * each call so that a swapped mesh is picked up.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

const Mesh* MeshRenderer::FindMesh() const {
    MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = FindMesh();
    if (!m) return Renderer::bounds();
    return m->bounds().Transformed(transform().localToWorldMatrix());
}

bool MeshRenderer::Prepare(const Camera&, RenderDraw& out) {
    const Mesh* m = FindMesh();
    // indexCount() survives ReleaseArrays(), so a released mesh still draws.
    if (!m || m->indexCount() == 0) return false;
    out.mesh = m;
    out.model = transform().localToWorldMatrix();
    out.worldBounds = m->bounds().Transformed(out.model);
    return true;
}

}  // namespace engine
