#pragma once
// One mission definition of a pool: what is asked, how much of it, and the gems it pays. The pools
// (easy, medium, hard) are GameLogic's, filled by content.

#include "core/ChallengeType.h"

class MissionData {
  public:
    MissionData() = default;
    MissionData(ChallengeType type, float value, int gems)
        : misionType(type), challangeCompleteValue(value), reward(gems) {}

    ChallengeType misionType = ChallengeType::TotalFlips;
    float challangeCompleteValue = 50;
    int reward = 10;  // gems
};
