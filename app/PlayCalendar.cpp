#include "app/PlayCalendar.h"

#include <cmath>

#include "core/GameLogic.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace app {

void PlayCalendar::Install(std::time_t start) {
    start_ = start;
    daysAway_ = 0;
    GameLogic::clock = [] { return Now(); };
}

void PlayCalendar::Uninstall() {
    GameLogic::clock = [] { return std::time(nullptr); };
    daysAway_ = 0;
}

void PlayCalendar::SkipToNextDay() {
    ++daysAway_;
    engine::Log::Info("PlayCalendar: the player comes back the next day (day ", daysAway_ + 1, " of play)");
}

std::time_t PlayCalendar::Now() {
    // Unscaled: a game held still (the practice race's frozen jump) still lets the day go on.
    const double since = std::floor(engine::Time::unscaledTimeAsDouble());
    return start_ + static_cast<std::time_t>(daysAway_) * 86400 + static_cast<std::time_t>(since);
}

}  // namespace app
