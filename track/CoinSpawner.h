#pragma once
// A coin shape: a template whose child markers give coin positions relative to the shape's origin.
// The coin arcs place one coin at each marker at the top of a high arc. The shape's points are its
// template's data, so the arc reads them without building anything.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Vector3.h"

class CoinSpawner : public engine::Component {
  public:
    struct Shape {
        std::vector<engine::Vector3> points;  // coin positions, world units from the origin
    };
    using Template = engine::TemplateOf<Shape>;
    using TemplatePtr = std::shared_ptr<const Template>;

    // A template named `name` whose copy is a CoinSpawner object with one child marker per point.
    static TemplatePtr MakeTemplate(std::string name, Shape shape);

    // The markers' local positions of a built shape.
    std::vector<engine::Vector3> Points() const;
};
