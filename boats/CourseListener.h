#pragma once
// What the player's boat asks of the course it races on. The track sits above the boats and
// registers its implementation as The::courseListener; without one the boat knows no finish line
// (it winds down where it stands once the run is over) and its coin magnet pulls nothing.

#include <optional>

#include "engine/core/Vector3.h"

class CourseListener {
  public:
    virtual ~CourseListener() = default;

    // World z of the finish line, once the course has one.
    virtual std::optional<float> FinishLineZ() const = 0;
    // Starts the flight to the boat of every coin within `radius` world units of `position` that is
    // not flying already.
    virtual void AttractCoins(const engine::Vector3& position, float radius) = 0;
};
