/*
 * Translates challenge types to names and back through one table, in which a name's position is
 * the number of its enum value.
 */
#include "core/ChallengeType.h"

#include <array>

namespace {

// Row order must follow the enum: "Jumps" sits at index 7 because Jumps = 7. A new kind needs a
// new last row and a larger array size.
constexpr std::array<std::string_view, 21> kNames = {
    "Wins",
    "TotalFlips",
    "CoinsTotal",
    "CoinsOnTrack",
    "CoinsFromFlips",
    "DoubleFlips",
    "TripleFlips",
    "Jumps",
    "WaveJumps",
    "RampJumps",
    "OvertakeOpponents",
    "BumpOpponents",
    "CollectXLuckyFinds",
    "Instagram",
    "Facebook",
    "Twitter",
    "None",
    "PlayDaysInARow",
    "GetCrownsXTimes",
    "ReachFinishXTimes",
    "CrashOutXTimes",
};

}  // namespace

std::string_view ChallengeTypeName(ChallengeType type) {
    auto i = static_cast<int32_t>(type);
    return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(i)]
                                                             : std::string_view{};
}

// Matching is exact, including case. "None" is a real entry and yields value 16, not an empty
// optional.
std::optional<ChallengeType> ChallengeTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<ChallengeType>(i);
    return std::nullopt;
}
