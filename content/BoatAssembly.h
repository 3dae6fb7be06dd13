#pragma once
// The boat body every racer is built on, in the game and on the test course alike: rigid body and
// capsule hull tuned for the 0.02 s step (holding the throttle at speed value s settles at about s
// units per second), bow and stern markers, contents, graphics holder, pivot, info point, stern wave
// and sinking bubbles. The driver (Pawn, PlayerControl, BotBoat) is added last, so it finds its body
// when it wakes.

#include <string>

#include "boats/Pawn.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

namespace content {

struct BoatAssembly {
    // Body mass in kilograms: with Pawn's drag and speed multiplier this makes a boat's top speed
    // in units per second about equal to its speed value.
    static constexpr float kBoatMass = 0.08f;
    static constexpr float kHullRadius = 0.45f;
    static constexpr float kHullLength = 2.4f;

    // A boat body at `position` driven by `Driver`, on the boat layer.
    template <class Driver>
    static Driver* MakeBoat(const engine::Vector3& position, const std::string& name = "Boat") {
        // The boat wakes once it is wired, as a boat made from a template would.
        engine::Engine::BuildScope scope;
        engine::GameObject* go = MakeBoatBody(position, name);
        auto* driver = go->AddComponent<Driver>();
        WireBoat(*driver);
        return driver;
    }

    static engine::GameObject* MakeBoatBody(const engine::Vector3& position, const std::string& name);
    // Points the driver at the body's markers and effects.
    static void WireBoat(Pawn& boat);
};

}  // namespace content
