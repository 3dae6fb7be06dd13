/*
 * Turns samples into immutable 16-bit clips, refusing layouts that cannot be played. Both
 * factories validate before they construct, so a clip that exists has one or two channels and
 * whole frames. Its id links it to the device buffer, which is released when the clip dies.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cmath>

#include "engine/audio/detail/BufferCache.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Atomic, so clips made on different threads still get different ids.
std::atomic<uint64_t> nextClipId{1};

bool ValidLayout(const std::string& name, int channels, int frequency, size_t count) {
    if (channels != 1 && channels != 2) {
        Log::Error("audio: clip \"", name, "\" has ", channels, " channels; only mono and stereo play");
        return false;
    }
    if (frequency < 8000 || frequency > 192000) {
        Log::Error("audio: clip \"", name, "\" has an unusable sample rate of ", frequency, " Hz");
        return false;
    }
    // Relies on the channel test above, since a count of 0 would divide by zero. Seven stereo
    // samples fail; an empty clip passes.
    if (count % static_cast<size_t>(channels) != 0) {
        Log::Error("audio: clip \"", name, "\" ends in the middle of a stereo frame");
        return false;
    }
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      pcm_(std::move(pcm)),
      id_(nextClipId.fetch_add(1)) {}

AudioClip::~AudioClip() {
    detail::ReleaseClipBuffer(id_);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::span<const float> samples) {
    if (!ValidLayout(name, channels, frequency, samples.size())) return nullptr;
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        if (!std::isfinite(s)) s = 0.0f;  // one bad sample must not turn into a full-scale crack
        s = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
        // Scaling by 32767 keeps both ends in range: -1 gives -32767, and 0.5 gives 16383.5,
        // rounded to 16384.
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(pcm)));
}

std::shared_ptr<AudioClip> AudioClip::CreatePcm16(std::string name, int channels, int frequency,
                                                  std::vector<int16_t> samples) {
    if (!ValidLayout(name, channels, frequency, samples.size())) return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

}  // namespace engine
