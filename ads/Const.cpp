/*
 * Defines the protocol's strings, mostly from build macros, and restores the switches.
 */
#include "ads/Const.h"

std::string Const::SERVER_URL = WAKEFLIP_SWITCH_SERVICE_URL;
const std::string Const::HOST_PLAYER_CLASS = WAKEFLIP_HOST_PLAYER_CLASS;
const std::string Const::HOST_ACTIVITY_FIELD = "currentActivity";
const std::string Const::HOST_LISTENER_INTERFACE = WAKEFLIP_HOST_LISTENER_INTERFACE;

// These values must match the initialisers in the header; SERVER_URL is no switch and keeps its
// value.
void Const::ResetSwitches() {
    adShow = false;
    permanent_banner = false;
    inference_status = false;
    little_native_ad = false;
    box_status = false;
    table_screen = false;
    table_screen_rate = 50;
    interstitialRate = 0;
    notchHeight = 0;
    forceToExit = false;
    excludeForce = true;
    autoVedio = false;
}
