#include "engine/ui/UiMesh.h"

namespace engine {

void UiMesh::AddQuad(const AtlasPage* page, const std::array<Vector2, 4>& corners,
                     const std::array<Vector2, 4>& uvs, const Color& color) {
    if (color.a <= 0.0f) return;  // invisible: costs the renderer fill for nothing
    auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i], uvs[i], color});
    if (commands.empty() || commands.back().page != page)
        commands.push_back({page, static_cast<uint32_t>(indices.size()), 0});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + k);
    commands.back().indexCount += 6;
}

}  // namespace engine
