/*
 * Tone computes a mono sine clip sample by sample, and LogCapture gathers each log line from its
 * construction to its destruction, so a test can check what was logged within one scope.
 */
#pragma once
// Shared by the audio tests: clips made on the spot and a capture of log lines.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace audio_test {

inline engine::AudioClipPtr Tone(float seconds, float hz = 440.0f, int rate = 22050, float amp = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amp * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) /
                              static_cast<float>(rate));
    return engine::AudioClip::Create("tone", 1, rate, s);
}

class LogCapture {
  public:
    LogCapture() {
        // The callback keeps `this`, so the destructor has to unsubscribe before `lines` goes
        // away.
        id_ = engine::Log::Subscribe(
            [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::Log::Unsubscribe(id_); }
    int Count(const std::string& part) const {
        int n = 0;
        for (const std::string& l : lines)
            n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

  private:
    int id_;
};

}  // namespace audio_test
