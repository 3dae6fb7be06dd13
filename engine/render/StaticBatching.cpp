#include "engine/render/StaticBatching.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

int StaticBatching::Combine(GameObject* root) {
    if (!root) {
        Log::Warning("StaticBatching: no root to combine");
        return 0;
    }
    if (!RenderSystem::drawsWanted()) return 0;
    std::map<Material*, std::shared_ptr<Mesh>> merged;
    std::map<Material*, std::shared_ptr<Material>> keep;
    std::map<Material*, int> layerOf;
    int count = 0;
    const Matrix4x4 toRoot = root->transform().worldToLocalMatrix();
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        GameObject* go = r->gameObject();
        if (!go->isStatic || !r->enabled()) continue;
        MeshFilter* f = go->GetComponent<MeshFilter>();
        if (!f || !f->sharedMesh || r->sharedMaterials().empty()) continue;
        const Mesh& src = *f->sharedMesh;
        if (!src.IsValid()) continue;
        // In the root's space, so the batch follows the root if the whole piece is moved.
        Matrix4x4 m = toRoot * go->transform().localToWorldMatrix();
        for (int s = 0; s < src.subMeshCount(); ++s) {
            const auto& mats = r->sharedMaterials();
            std::shared_ptr<Material> mat = mats[std::min<size_t>(static_cast<size_t>(s), mats.size() - 1)];
            if (!mat) continue;
            auto& dst = merged[mat.get()];
            if (!dst) {
                dst = std::make_shared<Mesh>("Static Batch");
                keep[mat.get()] = mat;
                layerOf[mat.get()] = go->layer;
            }
            // One sub-mesh of the source becomes plain triangles of the batch.
            Mesh part;
            SubMesh sm = src.subMesh(s);
            part.vertices = src.vertices;
            part.normals = src.normals;
            part.colors = src.colors;
            part.uv = src.uv;
            part.indices.assign(src.indices.begin() + sm.indexStart,
                                src.indices.begin() + sm.indexStart + sm.indexCount);
            MeshBuilder::Append(*dst, part, m);
        }
        r->setEnabled(false);
        ++count;
    }
    for (auto& [mat, mesh] : merged) {
        mesh->Apply();
        GameObject* go = GameObject::Create("Static Batch", root);
        go->layer = layerOf[mat];
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        go->AddComponent<MeshRenderer>()->setSharedMaterial(keep[mat]);
    }
    return count;
}

}  // namespace engine
