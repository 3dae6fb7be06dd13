#pragma once
// The mixer behind every AudioSource: owns the OpenAL device and context, uploads clips once, and
// once per frame (Render phase, after LateUpdate) moves each playing source relative to the listener
// and advances the bookkeeping of those without a device voice.
//
// Backends:
//   Device    the system's default output; if it cannot be opened, the null device takes over
//   Null      no output at all (headless runs, no sound card); playback time still runs
//   Loopback  a real OpenAL mixer that renders only when asked (RenderLoopback), for tests
//
// While the app is paused (in the background on a phone) the device is paused too and no playback
// time passes. A device that goes away (headphones pulled, a USB card unplugged) is reopened.
//
// The first Play opens the Device backend unless another was opened before.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Vector3.h"

namespace engine {

class AudioClip;
class AudioSource;
struct Quaternion;
namespace detail {
void ReleaseClipBuffer(uint64_t clipId);
}

enum class AudioBackend { None, Device, Null, Loopback };

class AudioSystem final : public EngineSystem {
  public:
    static AudioSystem& Get();

    // Closes whatever is open, then opens `backend`. Device falls back to Null when no device
    // opens, with one log line; returns false then (and when a loopback device cannot be made).
    // Playing sources keep their time and carry on silently on the new backend.
    bool Open(AudioBackend backend, int loopbackFrequency = 44100);
    // The Device backend on a device picked by name (as OpenAL lists them), with the same fallback.
    bool OpenDevice(const std::string& name);
    void Close();
    AudioBackend backend() const { return backend_; }
    // Name of the opened output ("No Output" for OpenAL's own null driver), empty without one.
    const std::string& deviceName() const { return deviceName_; }
    bool hasVoices() const { return backend_ == AudioBackend::Device || backend_ == AudioBackend::Loopback; }

    // Loopback only: mixes the next out.size() / 2 stereo frames (float, interleaved L R) now.
    // Returns false, leaving `out` silent, on another backend.
    bool RenderLoopback(std::span<float> out);
    int loopbackFrequency() const { return loopbackFrequency_; }

    // Sources currently holding a device voice (for diagnostics and benchmarks).
    int activeVoices() const;

    int order() const override { return 100; }  // after cameras have moved in the same phase
    void Render() override;

  private:
    friend class AudioSource;
    friend void detail::ReleaseClipBuffer(uint64_t);
    AudioSystem();
    ~AudioSystem() override;

    bool OpenBackend(AudioBackend backend, int loopbackFrequency, const std::string& deviceName);
    void EnsureOpen();
    void Add(AudioSource* s) { sources_.push_back(s); }
    void Remove(AudioSource* s);
    void StartVoice(AudioSource& s);
    void StopVoice(AudioSource& s);
    void ApplyVoice(AudioSource& s, const Vector3& listenerPos, const Quaternion& listenerRot);
    float VoiceTime(const AudioSource& s) const;
    void SeekVoice(AudioSource& s);
    uint32_t BufferFor(const AudioClip& clip);
    void ReleaseBuffer(uint64_t clipId);
    void ReportAlError(const char* what);
    void SetDevicePaused(bool paused);
    void CheckConnection(double dt);

    AudioBackend backend_ = AudioBackend::None;
    void* device_ = nullptr;         // ALCdevice*
    void* context_ = nullptr;        // ALCcontext*
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT on a loopback device
    std::string deviceName_;
    int loopbackFrequency_ = 0;
    std::vector<AudioSource*> sources_;
    std::unordered_map<uint64_t, uint32_t> buffers_;  // clip id -> AL buffer
    bool devicePaused_ = false;
    double sinceConnectionCheck_ = 0.0;  // s
    bool reportedVoiceShortage_ = false;
    int reportedAlErrors_ = 0;
};

}  // namespace engine
