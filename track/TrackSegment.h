#pragma once
// Scenery of an environment piece (shore, rocks, trees) that stays hidden far ahead, rises out of the
// ground along the generator's appear curve as the camera nears, and is then marked static so the
// next static batch merges it. It removes itself once the camera has passed its end.

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class TrackSegment : public engine::Component {
  public:
    engine::Transform* startPoint = nullptr;
    engine::Transform* endPoint = nullptr;
    engine::Transform* detailHolder = nullptr;  // what rises; moved on its local z
    float detailMinHeight = -7.0f;              // world units below rest when furthest away
    float farDistance = 180.0f;                 // world units before startPoint where details appear
    float nearDistance = 110.0f;                // world units before startPoint where they are up

    void LateUpdate() override;
    bool detailsAreUp() const { return detailsRisen; }

  private:
    bool detailsRisen = false;
};
