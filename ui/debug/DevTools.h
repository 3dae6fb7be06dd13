#pragma once
// Whether the developer tools (the debug menu, the secret version panel) are reachable: in a
// development build, or in any build started with --dev. The console opens in every build.

#include <string>

namespace ui {

class DevTools {
  public:
    // Built with WAKEFLIP_DEV_BUILD (on for Debug builds).
    static bool developmentBuild();
    // Set from the command line (--dev).
    static void SetDevFlag(bool on) { devFlag_ = on; }
    static bool devFlag() { return devFlag_; }
    static bool enabled() { return developmentBuild() || devFlag_; }

    // When and where this build was made, fixed at configure time.
    struct BuildInfo {
        std::string buildDate, buildTime, buildDevice, buildCount;
    };
    static BuildInfo versionInfo();

  private:
    static inline bool devFlag_ = false;
};

}  // namespace ui
