// Haptics on a virtual SDL game controller (a real SDL device with a rumble callback), the player's
// switch, and the no-controller fallback.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

using namespace engine;

namespace {

// One call of the rumble callback: the strengths of the two motors, 0 to 65535.
struct Rumble {
    Uint16 low, high;
};

// Haptics runs against a virtual pad whose callback appends to rumbles, so the tests see what
// reached the device. A device of -1 means none is attached.
class HapticsTest : public ::testing::Test {
  protected:
    std::vector<Rumble> rumbles;
    int device = -1;

    void TearDown() override {
        // Comes first, while the device and the subsystem still exist. The enabled switch is
        // static and would otherwise stay off for later tests.
        Haptics::Release();
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        Haptics::enabled = true;
    }
    void AttachPad() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        desc.userdata = this;
        // SDL takes a plain C function pointer, so the lambda captures nothing and finds the
        // fixture through userdata; returning 0 reports success.
        desc.Rumble = [](void* user, Uint16 low, Uint16 high) {
            static_cast<HapticsTest*>(user)->rumbles.push_back({low, high});
            return 0;
        };
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(device));
    }
};

TEST_F(HapticsTest, PulsesRumbleTheControllerByKind) {
    AttachPad();
    EXPECT_TRUE(Haptics::Impact(HapticImpact::Light));
    EXPECT_TRUE(Haptics::Impact(HapticImpact::Heavy));
    EXPECT_TRUE(Haptics::NotificationById(2));
    ASSERT_EQ(rumbles.size(), 3u);
    EXPECT_LT(rumbles[0].low, rumbles[1].low) << "a heavy impact is stronger than a light one";
    EXPECT_GT(rumbles[2].low, 0);
    // The strength is a fraction of full scale and the cast drops the remainder: 0.5 would give
    // 32767.
    EXPECT_EQ(rumbles[1].low, static_cast<Uint16>(Haptics::PulseFor(HapticImpact::Heavy).low * 65535.0f));
}

TEST_F(HapticsTest, PlayerSwitchAndBadIdsSilenceIt) {
    AttachPad();
    Haptics::enabled = false;
    EXPECT_FALSE(Haptics::Impact(HapticImpact::Heavy));
    EXPECT_FALSE(Haptics::Vibrate());
    EXPECT_TRUE(rumbles.empty());
    Haptics::enabled = true;
    // 3 is the first id past the notifications, as 2 is accepted in the test above.
    for (int bad : {-1, 3, 1000}) {
        EXPECT_FALSE(Haptics::ImpactById(bad));
        EXPECT_FALSE(Haptics::NotificationById(bad));
    }
    EXPECT_TRUE(rumbles.empty());
}

TEST_F(HapticsTest, WithoutAControllerItLogsAndCarriesOn) {
    std::vector<std::string> lines;
    int sub = Log::Subscribe([&](LogLevel l, const std::string& s) {
        // Other levels are left out so that the exact comparison at the end sees just the fallback
        // messages.
        if (l == LogLevel::Debug) lines.push_back(s);
    });
    EXPECT_FALSE(Haptics::Notification(HapticNotification::Success));  // subsystem not started
    AttachPad();
    SDL_JoystickDetachVirtual(device);  // unplugged
    // Keeps TearDown from detaching the same device twice.
    device = -1;
    EXPECT_FALSE(Haptics::Impact(HapticImpact::Medium));
    Log::Unsubscribe(sub);
    EXPECT_EQ(lines, (std::vector<std::string>{"Haptics: success notification (no game controller)",
                                               "Haptics: medium impact (no game controller)"}));
}

}  // namespace
