#pragma once
// The activities missions and boat-unlocking challenges measure. The numbers are stored in the
// mission file, so they never change; new kinds go at the end.

#include <cstdint>
#include <optional>
#include <string_view>

enum class ChallengeType : int32_t {
    Wins = 0,
    TotalFlips = 1,
    CoinsTotal = 2,
    CoinsOnTrack = 3,
    CoinsFromFlips = 4,
    DoubleFlips = 5,
    TripleFlips = 6,
    Jumps = 7,
    WaveJumps = 8,
    RampJumps = 9,
    OvertakeOpponents = 10,
    BumpOpponents = 11,
    CollectXLuckyFinds = 12,
    Instagram = 13,
    Facebook = 14,
    Twitter = 15,
    None = 16,
    PlayDaysInARow = 17,
    GetCrownsXTimes = 18,
    ReachFinishXTimes = 19,
    CrashOutXTimes = 20,
};

// The enumeration's own name of a value ("TotalFlips"), or empty for a number outside it.
std::string_view ChallengeTypeName(ChallengeType type);
std::optional<ChallengeType> ChallengeTypeFromName(std::string_view name);
