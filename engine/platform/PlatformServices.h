#pragma once
// Starts and stops the background services together, in the order their threads need: the app
// calls Start once the data folder is settled (after --data-dir) and Stop before SDL quits.

#include <string>

namespace engine {

class PlatformServices {
  public:
    struct Settings {
        std::string remoteConfigUrl;     // remote tuning values; empty: none
        std::string analyticsUploadUrl;  // analytics batches; empty: events stay in the data folder
        // From WAKEFLIP_REMOTE_CONFIG_URL and WAKEFLIP_ANALYTICS_URL; unset means empty.
        static Settings FromEnvironment();
    };

    static void Start(const Settings& settings);
    // Writes pending analytics, aborts transfers still running and lets go of the game controller.
    static void Stop();
};

}  // namespace engine
