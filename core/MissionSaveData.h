#pragma once
// One mission as the mission file keeps it. Members in file order.

#include "core/ChallengeType.h"

struct MissionSaveData {
    ChallengeType challenge = ChallengeType::Wins;
    double challangeCompleteValue = 0;  // target amount in the challenge's own unit
    bool complete = false;
    int reward = 0;  // gems

    bool operator==(const MissionSaveData&) const = default;
};
