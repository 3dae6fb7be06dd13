#pragma once
// The mission file's record: the three current missions in the order of the missions screen's slots.

#include <array>

#include "core/MissionSaveData.h"

struct CurrentMissions {
    std::array<MissionSaveData, 3> missions;

    bool operator==(const CurrentMissions&) const = default;
};
