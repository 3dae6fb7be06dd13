#pragma once
// The data record of one boat model template: what the shop reads without building the model, and
// what its builder needs to make the graphics.

#include <string>
#include <vector>

#include "boats/BoatPower.h"
#include "boats/ShipSkin.h"
#include "core/ChallengeType.h"
#include "engine/core/Color.h"

namespace content {

// The shape family a model is built from.
enum class HullKind { Jetski, Speedboat, Hovercraft, Tug, SailingBoat, Catamaran, Boss, Duck };

struct BoatPalette {
    engine::Color hull, deck, trim, accent, bottom, dark;
};

struct BoatModelData {
    std::string name{};  // object name: the boat's identity in saves
    std::string title{};
    std::string description{};
    HullKind kind = HullKind::Speedboat;
    BoatPalette palette{};
    int price = 100;  // gems; 0 for a model unlocked only by its challenge
    bool isSecret = false;
    ChallengeType challengeType = ChallengeType::None;
    double challengeValue = 0.0;
    ShipSkin::size shipSize = ShipSkin::size::regular;
    float yOffset = 0.0f;    // world units the graphics sit above the hull's pivot
    float bobFactor = 1.0f;  // 0..2: how much the hull bobs on the water
    float uiScale = 1.0f;    // menus show large boats smaller
    std::vector<BoatPower> powers{};
    ShipSkin::AxisType fanAxis = ShipSkin::AxisType::Z;
    float minFanSpeed = 50.0f;   // degrees per second
    float maxFanSpeed = 600.0f;  // degrees per second
    bool clockwiseFanRotation = true;
};

}  // namespace content
