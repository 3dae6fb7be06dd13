#include "engine/render/StaticBatching.h"

#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// One vertex with everything drawn from it, compared bit for bit.
struct VertexKey {
    float v[12];
    bool operator==(const VertexKey& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};
struct VertexKeyHash {
    size_t operator()(const VertexKey& k) const {
        uint32_t bits[12];
        std::memcpy(bits, k.v, sizeof bits);
        uint64_t h = 1469598103934665603ull;
        for (uint32_t b : bits)
            h = (h ^ b) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

// The pieces of a batch repeat their corners (each flat-shaded face has its own), and a source
// with several sub-meshes brings all its vertices along for each: one vertex per distinct corner,
// the triangles kept in their order, draws the same pixels with a fraction of the vertex work.
void ShareVertices(Mesh& mesh) {
    const size_t n = mesh.vertices.size();
    const bool normals = mesh.normals.size() == n, colors = mesh.colors.size() == n, uv = mesh.uv.size() == n;
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> seen;
    seen.reserve(n);
    std::vector<uint32_t> remap(n, UINT32_MAX);
    Mesh out;
    for (uint32_t& index : mesh.indices) {
        if (remap[index] == UINT32_MAX) {
            const Vector3& p = mesh.vertices[index];
            const Vector3 nm = normals ? mesh.normals[index] : Vector3::zero();
            const Color c = colors ? mesh.colors[index] : Color::white();
            const Vector2 t = uv ? mesh.uv[index] : Vector2::zero();
            const VertexKey key{{p.x, p.y, p.z, nm.x, nm.y, nm.z, c.r, c.g, c.b, c.a, t.x, t.y}};
            auto [at, added] = seen.try_emplace(key, static_cast<uint32_t>(out.vertices.size()));
            if (added) {
                out.vertices.push_back(p);
                if (normals) out.normals.push_back(nm);
                if (colors) out.colors.push_back(c);
                if (uv) out.uv.push_back(t);
            }
            remap[index] = at->second;
        }
        index = remap[index];
    }
    mesh.vertices = std::move(out.vertices);
    mesh.normals = std::move(out.normals);
    mesh.colors = std::move(out.colors);
    mesh.uv = std::move(out.uv);
    // A batch lives as long as its stretch of track: drop the slack its growing left behind.
    mesh.vertices.shrink_to_fit();
    mesh.normals.shrink_to_fit();
    mesh.colors.shrink_to_fit();
    mesh.uv.shrink_to_fit();
    mesh.indices.shrink_to_fit();
}

}  // namespace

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
                dst->releaseAfterUpload = true;  // only the GPU reads a batch once it is built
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
        ShareVertices(*mesh);
        mesh->Apply();
        GameObject* go = GameObject::Create("Static Batch", root);
        go->layer = layerOf[mat];
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        go->AddComponent<MeshRenderer>()->setSharedMaterial(keep[mat]);
    }
    return count;
}

}  // namespace engine
