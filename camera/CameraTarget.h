#pragma once
// What the game camera needs of the boat it follows. The camera sits below the boats, so it knows the
// player's boat only through this interface; the boat's class implements it. A target must also be
// an engine::Component (the camera holds a handle to it, so a boat that is gone reads as none).

#include "engine/core/Vector3.h"

class CameraTarget {
  public:
    virtual ~CameraTarget() = default;
    // World position the camera frames, before any offset.
    virtual engine::Vector3 CameraFollowPoint() const = 0;
};
