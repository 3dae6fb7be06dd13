#pragma once
// Fades 3D models together with the interface panels that hold them: every frame the product of
// the alphas of its canvas groups goes into "_Visibility" of each renderer's own material copy.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class Renderer;
}  // namespace engine

class UI3DModel : public engine::Component {
  public:
    std::vector<engine::Ref<engine::CanvasGroup>> canvasGroups;
    std::vector<engine::Ref<engine::Renderer>> renderers;

    // The product of the present groups' alphas (1 without any).
    float Visibility() const;
    void LateUpdate() override;
};
