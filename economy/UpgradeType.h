#pragma once
// What an upgrade button sells. The numbers are stored in scenes and must not change.

enum class UpgradeType : int { FlipBoost = 0, FuelCapacity = 1, Earnings = 2, OfflineEarnings = 3 };
