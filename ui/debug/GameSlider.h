#pragma once
// A label that names the run's current state (main menu, gameplay, game over...), for people
// testing the flow.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

class GameSlider : public engine::Component {
  public:
    engine::Transform* canvasTrans = nullptr;
    engine::Ref<engine::Text> text;
    std::vector<std::string> names;

    void Start() override;
    void Update() override;

    static const char* StateName(int state);
};
