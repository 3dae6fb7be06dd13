/*
 * Turns haptic events into two-motor rumble on a game controller. The public calls pick two
 * strengths and a length and pass them to Play, which checks the player's setting, finds a
 * controller and reports whether the rumble was accepted. The open controller is kept between
 * pulses in one file-wide pointer.
 */
#include "engine/platform/Haptics.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

SDL_GameController* g_pad = nullptr;

// Reuses the open controller while it stays attached; otherwise closes it and takes the first one
// that SDL can open, so a controller swapped during play is picked up by the next pulse. Null when
// there is none.
SDL_GameController* Controller() {
    if (g_pad && SDL_GameControllerGetAttached(g_pad)) return g_pad;
    if (g_pad) {
        SDL_GameControllerClose(g_pad);
        g_pad = nullptr;
    }
    for (int i = 0, n = SDL_NumJoysticks(); i < n && !g_pad; ++i)
        if (SDL_IsGameController(i)) g_pad = SDL_GameControllerOpen(i);
    return g_pad;
}

Uint16 Motor(float strength) {
    // Clamped first, because converting an out-of-range float to Uint16 is undefined: 0.15 gives
    // 9830, while 1.0 and 1.7 both give 65535.
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
}

bool Play(const Haptics::Pulse& p, const char* what) {
    if (!Haptics::enabled) return false;
    // Once the subsystem has shut down, SDL has already freed the controller we held.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) g_pad = nullptr;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || !Controller()) {
        Log::Debug("Haptics: ", what, " (no game controller)");
        return false;
    }
    if (SDL_GameControllerRumble(g_pad, Motor(p.low), Motor(p.high), p.ms) != 0) {
        Log::Debug("Haptics: ", what, " (controller cannot rumble: ", SDL_GetError(), ")");
        return false;
    }
    return true;
}

}  // namespace

Haptics::Pulse Haptics::PulseFor(HapticImpact kind) {
    switch (kind) {
        case HapticImpact::Light:
            return {0.15f, 0.35f, 40};
        case HapticImpact::Medium:
            return {0.4f, 0.6f, 70};
        case HapticImpact::Heavy:
            return {0.9f, 0.8f, 110};
    }
    return {0.0f, 0.0f, 0};
}

Haptics::Pulse Haptics::PulseFor(HapticNotification kind) {
    switch (kind) {
        case HapticNotification::Success:
            return {0.3f, 0.7f, 120};
        case HapticNotification::Warning:
            return {0.6f, 0.5f, 180};
        case HapticNotification::Error:
            return {1.0f, 0.4f, 250};
    }
    return {0.0f, 0.0f, 0};
}

bool Haptics::Vibrate() {
    return Play({0.5f, 0.5f, 200}, "vibrate");
}

bool Haptics::Impact(HapticImpact kind) {
    static const char* names[] = {"light impact", "medium impact", "heavy impact"};
    // The enum value is the index, so the names must keep the enum's order.
    return Play(PulseFor(kind), names[static_cast<int>(kind)]);
}

bool Haptics::Notification(HapticNotification kind) {
    static const char* names[] = {"success notification", "warning notification", "error notification"};
    return Play(PulseFor(kind), names[static_cast<int>(kind)]);
}

bool Haptics::ImpactById(int id) {
    // Checked before the cast, as Impact uses the value as an array index.
    if (id < 0 || id > 2) {
        Log::Warning("Haptics: no impact kind ", id);
        return false;
    }
    return Impact(static_cast<HapticImpact>(id));
}

bool Haptics::NotificationById(int id) {
    if (id < 0 || id > 2) {
        Log::Warning("Haptics: no notification kind ", id);
        return false;
    }
    return Notification(static_cast<HapticNotification>(id));
}

void Haptics::Release() {
    if (g_pad) SDL_GameControllerClose(g_pad);
    // Cleared so that a second call does nothing and a later pulse looks for a controller afresh.
    g_pad = nullptr;
}

}  // namespace engine
