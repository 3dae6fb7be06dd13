#pragma once
// A hidden button that, tapped often enough in a row, opens a panel with this build's version.
// Only development builds and runs with --dev answer the taps.

#include <string>

#include "core/RemoteTuning.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/debug/DevTools.h"

class SecretMenu : public engine::Component {
  public:
    engine::Ref<engine::Text> versionText;
    int clickCount = 0;
    int clicksNeeded = 5;
    engine::Ref<engine::GameObject> secretMenu;
    ui::DevTools::BuildInfo versionInfo = ui::DevTools::versionInfo();
    // Remote tuning writes it; it lives with the game core, below the interface.
    static inline int& settingsVersion = RemoteTuning::settingsVersion;

    void SecretButtonClick();
    std::string VersionString() const;
};
