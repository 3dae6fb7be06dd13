#pragma once
// Bends the world: the world's shaders drop everything by curvature x (distance ahead)^2, so the
// track falls away over a near horizon. The value is a global shader float, set while this lives.

#include "engine/core/Component.h"

class CurvedWorld : public engine::Component {
  public:
    static constexpr const char* kShaderValue = "_WorldCurvature";
    float curvature = 0.0003f;  // 1 / world units; 0 is flat, about 0.001 is a small planet

    void Awake() override;
    void OnDestroy() override;
};
