#pragma once
// A computer player that drives the player's boat through the same inputs a person would use: it
// holds the throttle key for speed, tilts the gamepad stick to steer around obstacles, keeps holding
// after take-off to spin the boat into flips and lets go early enough for the boat to land upright.
// It reads what a player sees (the boat, the track ahead) and writes only input events, so the boat
// cannot tell it from a person; another source (the window's) can be passed through for quit and
// screenshot keys.

#include <memory>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/input/InputSource.h"

class PlayerControl;

namespace content {

class Autopilot : public engine::InputSource {
  public:
    struct Settings {
        float lookAhead = 1.6f;        // seconds of travel scanned for obstacles, >= 0
        float minLookAhead = 12.0f;    // world units scanned at low speed
        float laneMargin = 1.6f;       // world units kept from the track's sides
        float boatClearance = 1.4f;    // world units of half width the boat needs past an obstacle
        float steerGain = 6.0f;        // degrees of heading per world unit off the chosen lane
        float maxHeading = 40.0f;      // degrees either side of straight ahead
        float stickGain = 0.05f;       // stick tilt per degree of heading error, full tilt at 20
        float landingTolerance = 0.5;  // radians off upright at touch-down still taken as upright
    };

    // What the autopilot reads of the boat each frame; Observe() fills it from the live boat.
    struct Situation {
        bool present = false;        // a player's boat exists and can take input
        bool inAir = false;
        bool canFlip = false;        // this jump was fast enough to spin
        engine::Vector3 position;    // world
        engine::Vector3 velocity;    // world units per second
        float heading = 0.0f;        // the boat's `direction`, degrees
        float pitchTurned = 0.0f;    // radians the bow has turned over backwards since take-off
        float spinRate = 0.0f;       // radians per second, positive turning the bow over backwards
        float secondsToLanding = 0;  // until the hull meets the surface below, falling freely
        float halfTrackWidth = 7.0f;
        std::vector<engine::Vector3> obstaclesAhead;  // centres, with their half width in y
    };

    // What it does this frame.
    struct Command {
        bool hold = false;
        float stick = 0.0f;  // -1 .. 1
    };

    explicit Autopilot(std::unique_ptr<engine::InputSource> passThrough = nullptr);
    Autopilot(Settings settings, std::unique_ptr<engine::InputSource> passThrough);

    void Poll(std::vector<engine::InputEvent>& out) override;

    // The decision for one frame, from a situation alone.
    Command Decide(const Situation& s) const;
    // The lane (world x) it would steer for, clear of every obstacle ahead.
    float ChooseLane(const Situation& s) const;
    // Reads the live player's boat and the track ahead of it.
    Situation Observe();

    const Settings& settings() const { return settings_; }
    const Command& lastCommand() const { return last_; }

  private:
    Settings settings_;
    std::unique_ptr<engine::InputSource> passThrough_;
    Command last_;
    bool holding_ = false;
    float stickSent_ = 0.0f;
    // Flight tracking between frames.
    bool wasInAir_ = false;
    float lastPitch_ = 0.0f;
    float turned_ = 0.0f;
    float lane_ = 0.0f;
    bool laneSet_ = false;
};

}  // namespace content
