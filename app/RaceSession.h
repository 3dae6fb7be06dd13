#pragma once
// The races of one launch under --autoplay or --test-course: begins each race, hands every frame to
// the race runner, writes each finished race as one JSON line and says when the launch is done.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "content/autoplay/RaceRunner.h"

namespace app {

class RaceSession {
  public:
    RaceSession(const CommandLine& options, uint64_t seed);
    // Opens the report and begins the first race; false (with a log line) when either fails.
    bool Begin();
    // Call after every frame. False once the last race is written (or a race cannot begin).
    bool AfterFrame();
    int racesDone() const { return done_; }
    bool failed() const { return failed_; }

  private:
    bool BeginNext();

    int races_;  // 0 = no limit
    int runsPerDay_;  // 0: every run on one day
    uint64_t seed_;
    std::string reportPath_;
    std::ofstream report_;
    content::RaceRunner runner_;
    int done_ = 0;
    bool failed_ = false;
};

// The runner's settings for the scene the options choose.
content::RaceRunner::Settings RaceSettingsFor(const CommandLine& options);

}  // namespace app
