#pragma once
// A sound held in memory: 16-bit PCM, mono or stereo, interleaved. Clips are shared assets
// (std::shared_ptr): the registry of the game's sounds, the sources playing them and the audio
// device's buffer all point at the same data.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // Float samples in [-1, 1] (values outside are clipped), interleaved when stereo. Returns none, with
    // a log line, for a channel count other than 1 or 2, a sample rate outside 8000..192000 Hz or a
    // sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::span<const float> samples);
    static std::shared_ptr<AudioClip> CreatePcm16(std::string name, int channels, int frequency,
                                                  std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }                                                     // Hz
    int64_t samples() const { return static_cast<int64_t>(pcm_.size()) / channels_; }                // frames
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }  // s
    const std::vector<int16_t>& pcm() const { return pcm_; }
    // Identity of the clip for the audio device's buffer cache; never reused within a process.
    uint64_t id() const { return id_; }

  private:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm);
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<int16_t> pcm_;
    uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
