#pragma once
// The upgrade and video buttons' two captions, taken from the built-in word table when they start.

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class CNbtn : public engine::Component {
  public:
    engine::Ref<engine::Text> UpgradeTXT;
    engine::Ref<engine::Text> WatchTXT;

    void Start() override;
};
