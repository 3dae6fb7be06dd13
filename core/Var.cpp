#include "core/Var.h"

#include <cmath>

namespace {

// The economy is tuned on single-precision curves; keep every step in float so the shown prices and
// boosts match what designers see in the economy tool.
float PowF(float base, float exponent) {
    return std::pow(base, exponent);
}

}  // namespace

double Var::GetUpgradePrice(int lvl) {
    // Rounded to a multiple of 5 so prices read cleanly; std::nearbyint rounds halves to even.
    return std::nearbyint(static_cast<double>(lvl) * 200.0 / 5.0) * 5.0;
}

float Var::GetEarningsMultiplier(int lvl) {
    return static_cast<float>(lvl) * 0.1f + 0.9f;
}

float Var::GetBoostVal(int lvl) {
    const float l = static_cast<float>(lvl);
    if (lvl < 50) return 10.0f * PowF(l, 0.2f);
    return 10.0f * (PowF(l, 0.15f) + 0.38f);
}

float Var::GetSpeedMultiplier(int lvl) {
    return PowF(static_cast<float>(lvl), 0.45f) * 0.5f + 0.5f;
}

float Var::GetOfflineCoinAmount() {
    return OfflineCoinRate(offlinePointLevel);
}

float Var::OfflineCoinRate(int lvl) {
    // Linear: each level bought adds what the first one pays, so a level pays for itself within a
    // few days away however far the player has come (prices rise by 200 a level).
    return offlineCoinsPerHour * static_cast<float>(lvl);
}

float Var::GetStrength(int lvl) {
    return PowF(static_cast<float>(lvl), 0.6f) + 0.5f;
}

float Var::GetFuelSize(int lvl) {
    return PowF(10.0f * static_cast<float>(lvl), 0.65f) * 5.0f + 80.0f;
}

bool Var::HarrowFollowAvailable() {
    return !(harrowFbFollow && harrowInstagramFollow && harrowTwitterFollow);
}

bool Var::BrindleFollowAvailable() {
    return !(brindleFbFollow && brindleInstagramFollow && brindleTwitterFollow);
}
