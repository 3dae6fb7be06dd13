#include "app/RaceSession.h"

#include "app/PlayCalendar.h"

#include <cstdio>

#include "content/GameScene.h"
#include "content/TestCourse.h"
#include "content/autoplay/TestCourseRace.h"
#include "engine/core/Log.h"

namespace app {

content::RaceRunner::Settings RaceSettingsFor(const CommandLine& options) {
    content::RaceRunner::Settings s;
    if (options.testCourse) {
        s.sceneName = content::TestCourse::kSceneName;
        s.maxRaceSeconds = 120.0f;
    } else {
        s.sceneName = content::kGameScene;
    }
    // A window shows the wreck for a moment; a headless run moves straight on.
    s.crashLingerSeconds = options.racesAsInWindow.value_or(!options.headless) ? 2.0f : 0.0f;
    return s;
}

RaceSession::RaceSession(const CommandLine& options, uint64_t seed)
    : races_(options.races), runsPerDay_(options.runsPerDay), seed_(seed), reportPath_(options.report), runner_(RaceSettingsFor(options)) {}

bool RaceSession::Begin() {
    if (!reportPath_.empty()) {
        report_.open(reportPath_, std::ios::out | std::ios::app);
        if (!report_) {
            engine::Log::Error("RaceSession: cannot write the race report \"", reportPath_, "\"");
            failed_ = true;
            return false;
        }
    }
    return BeginNext();
}

bool RaceSession::BeginNext() {
    // Each race draws from its own seed; the same --seed and --races replay the same run (bots
    // keep a little memory for the app's life, so a later race alone is not the same race).
    const bool anotherFollows = races_ <= 0 || done_ + 1 < races_;
    if (!runner_.BeginRace(done_, seed_ + static_cast<uint64_t>(done_), anotherFollows)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool RaceSession::AfterFrame() {
    if (failed_) return false;
    if (!runner_.AfterFrame()) return true;
    const std::string line = runner_.record().ToJson();
    if (report_.is_open()) {
        report_ << line << '\n';
        report_.flush();
        if (!report_) {
            engine::Log::Error("RaceSession: writing the race report \"", reportPath_, "\" failed");
            failed_ = true;
            return false;
        }
    } else {
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    }
    ++done_;
    if (races_ > 0 && done_ >= races_) return false;
    // A day's runs played, the player puts the phone away until tomorrow.
    if (runsPerDay_ > 0 && done_ % runsPerDay_ == 0) PlayCalendar::SkipToNextDay();
    return BeginNext();
}

}  // namespace app
