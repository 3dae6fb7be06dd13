#pragma once
// A computer player that drives the player's boat through the same inputs a person would use: it
// holds the throttle key for speed, tilts the gamepad stick to steer around obstacles, holds through
// the take-off to spin the boat into flips and lets go early enough for the boat to land upright.
// It reads what a player sees (the boat, the track ahead) and writes only input events, so the boat
// cannot tell it from a person; another source (the window's) can be passed through for quit and
// screenshot keys.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Vector3.h"
#include "content/autoplay/MenuPlayer.h"
#include "engine/input/InputSource.h"

class PlayerControl;

namespace content {

class Autopilot : public engine::InputSource {
  public:
    struct Settings {
        float lookAhead = 5.0f;           // seconds of travel scanned for obstacles, >= 0
        float minLookAhead = 12.0f;       // world units scanned at low speed
        float laneMargin = 1.6f;          // world units kept from the track's sides
        float boatClearance = 1.0f;       // world units kept between the keel line and an obstacle's side
        float otherBoatHalfWidth = 0.6f;  // world units from another boat's keel line to its side
        float steerGain = 6.0f;           // degrees of heading per world unit off the chosen lane
        float hardSteerGain = 50.0f;      // the same for a maze's hard turns
        float mazeClearance = 0.8f;       // boatClearance for a maze's hard turns past standing rows
        float rampCentre = 0.3f;          // fraction of a ramp's half width counted as its middle
        float hullHalfLength = 1.3f;      // world units from the hull's middle to bow or stern
        float planStep = 0.04f;           // seconds per step of the steering forecast, > 0
        float releaseTime = 0.5f;         // seconds before touch-down a flip usually lets go, forecast only
        float settleTime = 0.2f;          // seconds after touch-down before the drive bites again
        float laneInterval = 0.1f;        // seconds between lane choices while nothing changes
        float maxHeading = 40.0f;         // degrees either side of straight ahead
        // In the air the autopilot aims the touch-down: at most this sideways speed (world units
        // per second) and this heading (degrees either side), straight again by the release.
        float airDrift = 5.0f;
        float airMaxHeading = 20.0f;
        float stickGain = 0.05f;         // stick tilt per degree of heading error, full tilt at 20
        float touchDownReach = 0.2f;     // world units above the surface at which the hull counts as down
        float landingTolerance = 0.5f;   // radians off upright at touch-down still taken as upright
        float releaseLead = 0.2f;        // radians short of upright the release aims for, 0 .. 0.3
        float assumedSpinAccel = 30.0f;  // radians per second squared a hold adds, until measured
        float scanInterval = 0.2f;       // seconds between looks for obstacles and ramps
        // World units before a maze's first row within which coasting up to it is considered.
        float coastReach = 25.0f;
    };

    // What the autopilot reads of the boat each frame; Observe() fills it from the live boat.
    struct Situation {
        bool present = false;  // a player's boat exists and can take input
        bool inAir = false;
        bool canFlip = false;          // this jump was fast enough to spin
        engine::Vector3 position;      // world
        engine::Vector3 velocity;      // world units per second
        float heading = 0.0f;          // the boat's `direction`, degrees
        float pitchTurned = 0.0f;      // radians the bow has turned over backwards since take-off
        float spinRate = 0.0f;         // radians per second, positive turning the bow over backwards
        float secondsToLanding = 0;    // until the hull meets the surface below, falling freely
        float halfTrackWidth = 7.0f;   // world units either side of x = 0
        float lane = 0.0f;             // the lane chosen last frame, world x
        float spinAccel = 0.0f;        // radians per second squared the hold has been adding
        bool landingReleased = false;  // this flight's hold already ended for the landing
        // The game stands still mid-air (the practice race's jump hint): it waits for the let-go.
        bool standstill = false;
        float spinDrag = 0.0f;         // the hull's angular drag, per second
        float maxSpin = 7.0f;          // radians per second the hull spins at most
        float driveDrag = 1.52f;       // per second: how fast the drive turns the velocity to the heading
        float maxTurn = 60.0f;         // degrees of heading either side the boat allows
        float step = 0.02f;            // seconds of one physics step
        // World units per second the drive reaches on the water while the throttle is held; 0 when
        // unknown (the forecast then keeps the speed the boat has).
        float cruise = 0.0f;
        float idleCruise = 0.0f;  // the same with the throttle off
        // The throttle is let go (Coasting): the boat comes up to a maze slowly, or drops in
        // slowly ahead of a shut row.
        bool coast = false;
        struct Thing {
            float x = 0.0f, z = 0.0f;    // world centre
            float halfWidth = 1.0f;      // world units across x
            float halfDepth = 0.5f;      // world units along z
            float vx = 0.0f, vz = 0.0f;  // world units per second: other boats move
        };
        std::vector<Thing> obstacles;  // ahead of the boat, nearest first, other boats among them
        std::vector<Thing> ramps;      // ahead of the boat, nearest first
        std::vector<Thing> coins;      // ahead of the boat and not yet flying to it, nearest first
    };

    // What it does this frame.
    struct Command {
        bool hold = false;
        float stick = 0.0f;  // -1 .. 1
        // The hold ends now so the boat lands upright; no new hold until it is down.
        bool landingRelease = false;
    };

    explicit Autopilot(std::unique_ptr<engine::InputSource> passThrough = nullptr);
    Autopilot(Settings settings, std::unique_ptr<engine::InputSource> passThrough);

    void Poll(std::vector<engine::InputEvent>& out) override;

    // The decision for one frame, from a situation alone, steering for ChooseLane(s).
    Command Decide(const Situation& s) const;
    // The same, steering for a lane chosen earlier.
    Command DecideFor(const Situation& s, float lane, float maxHeading = 0.0f) const;
    // Where it steers: `lane` (world x) until the boat's z reaches `switchZ`, then `laterLane`. One
    // lane does for most of the track; a row with one gap followed by another row with its gap
    // elsewhere (a net maze) needs the second.
    struct LanePlan {
        float lane = 0.0f;
        float laterLane = 0.0f;
        float switchZ = std::numeric_limits<float>::infinity();
        bool clear = true;   // passes everything it can see
        float maxHeading = 0.0f;  // degrees either side on the water; 0 for the usual limit
        // Throttle off on the water while the boat's z is short of this, to come up slowly.
        float coastUntil = -std::numeric_limits<float>::infinity();
        float SteerFor(float z) const { return z < switchZ ? lane : laterLane; }
    };
    // A plan that passes clear of every obstacle ahead, as near as that allows to the next ramp or
    // coin; failing that, the one that puts the touch off longest.
    LanePlan PlanLanes(const Situation& s) const;
    // The throttle is let go for `plan` in situation `s`.
    static bool Coasting(const Situation& s, const LanePlan& plan);
    // The first lane of PlanLanes(s).
    float ChooseLane(const Situation& s) const;
    // Seconds until the boat, steering for `lane` from here, would first touch an obstacle or meet a
    // ramp off its middle; infinity when it passes everything it can see. The second form steers
    // for `laterLane` once the boat's z reaches `switchZ`, turning up to `maxHeading` degrees.
    float SecondsToContact(const Situation& s, float lane) const;
    float SecondsToContact(const Situation& s, float lane, float laterLane, float switchZ,
                           float maxHeading = 0.0f) const;
    float SecondsToContact(const Situation& s, const LanePlan& plan) const;
    // Reads the live player's boat and the track ahead of it.
    Situation Observe();
    // Radians the bow will have turned over at touch-down if the hold ends now, and the most it can
    // reach by holding on until then.
    static float LandingTurnIfReleased(const Situation& s);
    float LandingTurnIfHeld(const Situation& s) const;
    // Seconds for the hull to come down `height` world units, rising at `upSpeed` now, under
    // `gravity` and the vertical `drag` (per second) the player's boat has in the air.
    static float SecondsToFall(float height, float upSpeed, float gravity, float drag, float step);

  private:
    // The lane the choice leans towards (the next ramp, else the next coin) and how hard.
    struct LaneAim {
        float lane = 0.0f, pull = 0.0f;
    };
    LaneAim Aim(const Situation& s) const;
    // The plan of the last choice still does for `s`: see Poll.
    bool KeepsPlan(const Situation& s, bool tookOffOrLanded) const;
    // The standing obstacles of `s` that the hull has not passed yet, then its ramps not yet met,
    // each nearest first.
    void StandingAhead(const Situation& s, std::vector<Situation::Thing>& into) const;
    // The last choice, on this look and for this aim, found no way through.
    bool ReplanBlocked(const Situation& s, bool tookOffOrLanded) const;
    LanePlan PlanAfterBlocked(const Situation& s) const;
    // PlanLanes, optionally leaving out the pairs of lanes through the rows.
    LanePlan PlanLanes(const Situation& s, bool tryPairs) const;
    // Sends the throttle key and the stick where they differ from what was sent last.
    void Send(std::vector<engine::InputEvent>& out, bool hold, float stick);
    // Throttle and stick let go.
    void Release(std::vector<engine::InputEvent>& out);
    // Radians turned by the landing, spinning from `spin` with `accel` added each second.
    static float TurnUntilLanding(const Situation& s, float spin, float accel);
    // The stick that steers for `lane` from across-track place `x`, drift `vx` and `heading`.
    // `maxHeading` 0 keeps the heading within the usual limit.
    float StickFor(float lane, float x, float vx, float heading, float maxHeading = 0.0f) const;
    // The same in the air, `secondsLeft` of steering before the release, flying at `speed`.
    float AirStickFor(float lane, float x, float vx, float heading, float secondsLeft, float speed) const;
    // The stick that brings the heading to `wanted` degrees and keeps it there.
    float StickToHold(float wanted, float heading) const;
    // The lane forecast of SecondsToContact, in steps: its start for a situation, then the run
    // from wherever `f` stands. With `untilSwitch` it stops (returning a negative value) once the
    // boat's z reaches the plan's switchZ, leaving `f` there for a later lane to go on from.
    struct Forecast;
    struct ForecastObstacles;  // filled by StartForecast, used by every run from that start
    Forecast StartForecast(const Situation& s, ForecastObstacles& obstacles) const;
    float RunForecast(const Situation& s, const LanePlan& plan, Forecast& f, bool untilSwitch) const;

  public:
    const Settings& settings() const { return settings_; }
    const Command& lastCommand() const { return last_; }

  private:
    Settings settings_;
    std::unique_ptr<engine::InputSource> passThrough_;
    MenuPlayer menu_;
    Command last_;
    bool holding_ = false;
    float stickSent_ = 0.0f;
    // Flight tracking between frames.
    bool wasInAir_ = false;
    float lastPitch_ = 0.0f;
    float turned_ = 0.0f;
    LanePlan plan_;
    float lastSpin_ = 0.0f;
    float spinAccel_ = 0.0f;
    int spinSamples_ = 0;
    double lastFixed_ = 0.0;
    bool releasedForLanding_ = false;
    double nextScan_ = -1.0;
    double nextLane_ = -1.0;
    // Looks at the track so far, and the look and the aim that plan_ was last chosen or kept on.
    int64_t scans_ = 0;
    int64_t planScan_ = -1;
    LaneAim planAims_;
    // What stood ahead when plan_ was chosen, and the same now (kept to save allocating).
    std::vector<Situation::Thing> planAhead_;
    mutable std::vector<Situation::Thing> ahead_;
    std::vector<Situation::Thing> obstacles_, ramps_, coins_;
    // The last frame's situation lists, emptied, for the next to fill without allocating.
    std::vector<Situation::Thing> spareObstacles_, spareRamps_, spareCoins_;
};

}  // namespace content
