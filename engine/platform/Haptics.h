#pragma once
// Haptic feedback: impacts and notifications, switched off by the player's vibration setting.
// On desktop a pulse rumbles the first connected game controller (when the input module has started
// SDL's controller subsystem); with none it is a no-op with a debug log line. Main thread only.

#include <cstdint>

namespace engine {

enum class HapticImpact { Light = 0, Medium = 1, Heavy = 2 };
enum class HapticNotification { Success = 0, Warning = 1, Error = 2 };

class Haptics {
  public:
    // The player's vibration setting. Saved with the other settings elsewhere; here it only gates.
    static inline bool enabled = true;

    struct Pulse {
        float low;    // low-frequency motor strength, 0..1
        float high;   // high-frequency motor strength, 0..1
        uint32_t ms;  // duration, milliseconds
    };
    static Pulse PulseFor(HapticImpact kind);
    static Pulse PulseFor(HapticNotification kind);

    // Each returns whether a device took the pulse.
    static bool Vibrate();  // a plain pulse
    static bool Impact(HapticImpact kind);
    static bool Notification(HapticNotification kind);
    // By number, as animation events and tuning fields give them: impacts 0 light, 1 medium,
    // 2 heavy; notifications 0 success, 1 warning, 2 error. Other numbers log and do nothing.
    static bool ImpactById(int id);
    static bool NotificationById(int id);

    // Lets go of the controller; call before SDL shuts its controller subsystem down.
    static void Release();
};

}  // namespace engine
