#pragma once
// A directional light: shines along its object's forward direction. The brightest enabled one
// lights the scene.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
  public:
    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

    Color color = Color::white();
    float intensity = 1.0f;  // 0..8; multiplies color
    int cullingMask = -1;    // layers it lights (all)

    static const std::vector<Light*>& all();
    // The brightest light that is enabled on an active object, or null.
    static Light* main();

  private:
    bool listed_ = false;
};

}  // namespace engine
