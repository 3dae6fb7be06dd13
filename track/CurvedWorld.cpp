#include "track/CurvedWorld.h"

#include "engine/render/Shader.h"

void CurvedWorld::Awake() {
    engine::Shader::SetGlobalFloat(kShaderValue, curvature);
}

// A scene without the bend (a tool view, a test world) must not inherit the last run's bend.
void CurvedWorld::OnDestroy() {
    engine::Shader::SetGlobalFloat(kShaderValue, 0.0f);
}
