#pragma once
// The calendar the game reads (GameLogic::clock) when a run must come out the same every time it is
// played: a start date, then the simulated seconds since (the frames' own time, not the machine's),
// plus the whole days a computer player has spent away between its sessions. Days, the daily
// missions, the streak, the store's free gems and the offline earnings all follow it.

#include <ctime>

namespace app {

class PlayCalendar {
  public:
    // The game's clock follows the calendar from `start` (seconds since 1970) on.
    static void Install(std::time_t start);
    // Back to the real clock.
    static void Uninstall();
    // The player is away until the same time the next day.
    static void SkipToNextDay();
    static std::time_t Now();
    static int daysAway() { return daysAway_; }

  private:
    static inline std::time_t start_ = 0;
    static inline int daysAway_ = 0;
};

}  // namespace app
