#pragma once
// The vocabulary of the protocol with the host's advertising layer, the game's identifiers at the
// publisher's switch service, and the switches that service sets.

#include <string>

class Const {
  public:
    // Command numbers, sent and received as decimal text in the "cmd" member.
    static constexpr int NATIVE_CMD_INIT = 1;
    static constexpr int NATIVE_CMD_INIT_AD = 2;
    static constexpr int NATIVE_CMD_HIDE_COVER = 3;
    static constexpr int NATIVE_CMD_VIBRATE = 4;
    static constexpr int NATIVE_CMD_SHOW_MORE = 5;
    static constexpr int CMD_SHOW_VIEDO = 6;
    static constexpr int CMD_SHOW_INTERSTITIAL = 7;
    static constexpr int CMD_CLOSE_VIEDO = 8;
    static constexpr int CMD_CLOSE_INTERSTITIAL = 9;
    static constexpr int CMD_SHOW_BANNER = 10;
    static constexpr int CMD_HIDE_BANNER = 11;

    static constexpr const char* FLAG = "flag";
    static constexpr const char* FLAG_TRUE = "1";
    static constexpr const char* FLAG_FALSE = "0";

    static constexpr int GAME_ID = 1032;
    static constexpr int PLAT_ID = 1117;
    static constexpr int VERSION_CODE = 1100;
    // A build setting; empty means there is no switch service and nothing is requested.
    static std::string SERVER_URL;
    // Host-side names (build settings).
    static const std::string HOST_PLAYER_CLASS;
    static const std::string HOST_ACTIVITY_FIELD;
    static const std::string HOST_LISTENER_INTERFACE;

    // Switches, with their start values. Only forceToExit changes what the game sends.
    static inline bool adShow = false;
    static inline bool permanent_banner = false;
    static inline bool inference_status = false;
    static inline bool little_native_ad = false;
    static inline bool box_status = false;
    static inline bool table_screen = false;
    static inline int table_screen_rate = 50;
    static inline int interstitialRate = 0;
    static inline int notchHeight = 0;
    static inline bool forceToExit = false;
    static inline bool excludeForce = true;
    static inline bool autoVedio = false;

    // Back to the start values; tests use it.
    static void ResetSwitches();
};
