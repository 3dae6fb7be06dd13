#include "economy/UI3DModel.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"

float UI3DModel::Visibility() const {
    float alpha = 1.0f;
    for (const auto& g : canvasGroups)
        if (const engine::CanvasGroup* group = g.get()) alpha *= group->alpha;
    return alpha;
}

void UI3DModel::LateUpdate() {
    if (canvasGroups.empty()) return;
    const float visibility = Visibility();
    for (const auto& r : renderers) {
        engine::Renderer* renderer = r.get();
        if (!renderer) continue;
        // The renderer's own copies (made on the first call), so a shared boat material never fades
        // every other boat with it.
        for (engine::Material* m : renderer->materials())
            if (m) m->SetFloat("_Visibility", visibility);
    }
}
