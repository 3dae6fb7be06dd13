/*
 * Mixes the sources through OpenAL, or keeps their clocks running when there is no voice to play
 * them. Opening a backend gives voices to the sources already marked as playing, and closing takes
 * the voices away without clearing that mark, so sounds survive a change of device. Render runs
 * the per-frame work: it follows the pause state, checks the device, updates each voice and ends
 * finished sounds. Clips are uploaded on first use and cached by clip id until the clip or the
 * backend goes.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/BufferCache.h"
#include "engine/audio/detail/LiveSystem.h"
#include "engine/audio/detail/SpatialMix.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Set by the constructor and cleared by the destructor. Sources and clips reach the system through
// it while being destroyed, without creating one as Get() would.
AudioSystem* g_live = nullptr;

ALCdevice* AsDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* AsContext(void* p) {
    return static_cast<ALCcontext*>(p);
}

// The game uses no effect slots, and every voice of the mixer (OpenAL Soft keeps 256 whatever
// the source count) carries state for each send it may feed: asking for none keeps about 0.8 MB
// off the heap and changes nothing that is heard.
const ALCint kContextAttributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};

// Our frame is +z forward; OpenAL's listener looks down -z.
void ToAl(const Vector3& v, ALfloat out[3]) {
    // Flipping z converts between the two frames: a sound straight ahead at (0, 0, 1) becomes (0,
    // 0, -1).
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

AudioSystem* detail::LiveAudioSystem() {
    return g_live;
}

void detail::ReleaseClipBuffer(uint64_t clipId) {
    if (g_live) g_live->ReleaseBuffer(clipId);
}

AudioSystem& AudioSystem::Get() {
    // Never deleted: sources and clips held by statics may go away after main returns, and must find
    // a system (or a closed one) rather than freed memory. Close() at exit releases the device.
    static AudioSystem* sys = [] {
        auto* s = new AudioSystem();
        Engine::Get().AddSystem(s);
        std::atexit([] {
            if (g_live) g_live->Close();
        });
        return s;
    }();
    return *sys;
}

AudioSystem::AudioSystem() {
    g_live = this;
}

AudioSystem::~AudioSystem() {
    Close();
    g_live = nullptr;
}

void AudioSystem::EnsureOpen() {
    // A failed open leaves the Null backend, not None, so later sounds do not try the device again
    // each time they start.
    if (backend_ == AudioBackend::None) Open(AudioBackend::Device);
}

bool AudioSystem::OpenDevice(const std::string& name) {
    return OpenBackend(AudioBackend::Device, 0, name);
}

bool AudioSystem::Open(AudioBackend backend, int loopbackFrequency) {
    return OpenBackend(backend, loopbackFrequency, "");
}

// Replaces the current backend. If the device or loopback mixer cannot be made, the Null backend
// takes over and the result is false; asking for Null itself returns true. An empty name selects
// the default device.
bool AudioSystem::OpenBackend(AudioBackend backend, int loopbackFrequency, const std::string& wanted) {
    Close();
    bool ok = true;
    if (backend == AudioBackend::Device) {
        ALCdevice* dev = alcOpenDevice(wanted.empty() ? nullptr : wanted.c_str());
        ALCcontext* ctx = dev ? alcCreateContext(dev, kContextAttributes) : nullptr;
        if (ctx && alcMakeContextCurrent(ctx)) {
            device_ = dev;
            context_ = ctx;
            const ALCchar* name = nullptr;
            if (alcIsExtensionPresent(dev, "ALC_ENUMERATE_ALL_EXT"))
                name = alcGetString(dev, ALC_ALL_DEVICES_SPECIFIER);
            if (!name) name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
            deviceName_ = name ? name : "";
            backend_ = AudioBackend::Device;
            // A pause may have been recorded while no device was open, so it is applied to the new
            // one.
            if (devicePaused_) SetDevicePaused(true);
            Log::Info("audio: playing on \"", deviceName_, "\"");
        } else {
            // Either step may have failed, so each handle is tested, and the context goes before
            // the device it belongs to.
            if (ctx) alcDestroyContext(ctx);
            if (dev) alcCloseDevice(dev);
            Log::Warning("audio: no sound device could be opened; sounds run silently on the null device");
            backend_ = AudioBackend::Null;
            ok = false;
        }
    } else if (backend == AudioBackend::Loopback) {
        // The loopback calls are extensions and have to be looked up at run time. Without the open
        // function no device is made, and without the render function the mixer is given up even
        // if the context exists.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto render =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        ALCdevice* dev = open ? open(nullptr) : nullptr;
        // Key and value pairs ended by a 0. Stereo float output is what RenderLoopback counts on
        // when it takes two floats per frame.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_FLOAT_SOFT,
                                ALC_FREQUENCY,
                                loopbackFrequency,
                                ALC_HRTF_SOFT,
                                ALC_FALSE,
                                ALC_OUTPUT_LIMITER_SOFT,
                                ALC_FALSE,
                                ALC_MAX_AUXILIARY_SENDS,
                                0,
                                0};
        ALCcontext* ctx = dev ? alcCreateContext(dev, attrs) : nullptr;
        if (render && ctx && alcMakeContextCurrent(ctx)) {
            device_ = dev;
            context_ = ctx;
            renderSamples_ = reinterpret_cast<void*>(render);
            loopbackFrequency_ = loopbackFrequency;
            deviceName_ = "loopback";
            backend_ = AudioBackend::Loopback;
        } else {
            if (ctx) alcDestroyContext(ctx);
            if (dev) alcCloseDevice(dev);
            Log::Warning(
                "audio: the loopback mixer could not be made; sounds run silently on the null device");
            backend_ = AudioBackend::Null;
            ok = false;
        }
    } else if (backend == AudioBackend::Null) {
        Log::Info("audio: null device, sounds are silent (playback time still runs)");
        backend_ = AudioBackend::Null;
    }
    if (hasVoices()) {
        // Distances are rolled off by our own rule (AudioSource.h), so OpenAL only pans.
        alDistanceModel(AL_NONE);
        alDopplerFactor(0.0f);
        // Close has cleared the voices and buffers, so playing sources get new ones here and
        // resume from their saved time_.
        for (AudioSource* s : sources_)
            if (s->playing_) StartVoice(*s);
    }
    return ok;
}

// Tears the backend down but leaves playing_ alone, so a later open can resume the sounds. With no
// context, as on the Null backend, there is nothing to free.
void AudioSystem::Close() {
    if (!context_) {
        backend_ = AudioBackend::None;
        return;
    }
    // Voices go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source. The context must still be current for both, so it is released afterwards.
    for (AudioSource* s : sources_)
        StopVoice(*s);
    for (auto& [id, buf] : buffers_)
        alDeleteBuffers(1, &buf);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context_));
    alcCloseDevice(AsDevice(device_));
    context_ = device_ = renderSamples_ = nullptr;
    deviceName_.clear();
    loopbackFrequency_ = 0;
    backend_ = AudioBackend::None;
}

bool AudioSystem::RenderLoopback(std::span<float> out) {
    // Silence is written first, so the caller gets defined samples even when the result is false.
    std::fill(out.begin(), out.end(), 0.0f);
    if (backend_ != AudioBackend::Loopback || out.size() < 2) return false;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_);
    // The size is in floats and the mixer counts stereo frames: 960 floats ask for 480 frames.
    render(AsDevice(device_), out.data(), static_cast<ALCsizei>(out.size() / 2));
    return true;
}

int AudioSystem::activeVoices() const {
    // Counts device voices, so sources playing silently without one are left out.
    return static_cast<int>(
        std::count_if(sources_.begin(), sources_.end(), [](AudioSource* s) { return s->voice_ != 0; }));
}

void AudioSystem::Remove(AudioSource* s) {
    // The voice is freed while the source still exists; once it leaves sources_, Close could no
    // longer find it.
    StopVoice(*s);
    std::erase(sources_, s);
}

void AudioSystem::ReportAlError(const char* what) {
    // Reading the error also clears it, so the next check starts afresh.
    ALenum err = alGetError();
    if (err == AL_NO_ERROR) return;
    // A broken driver would otherwise fill the log every frame.
    if (reportedAlErrors_++ < 5)
        Log::Error("audio: OpenAL error 0x", std::hex, err, std::dec, " while ", what);
}

// Returns the cached buffer or uploads the clip. 0 means nothing to play: an empty clip or a
// failed upload. Failures are not cached, so the next start tries again.
uint32_t AudioSystem::BufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
    if (clip.pcm().empty()) return 0;
    // Discards an older error, which the check below would otherwise blame on this clip.
    alGetError();
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("audio: no device memory for clip \"", clip.name(), "\"; it plays silently");
        return 0;
    }
    alBufferData(buf, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.pcm().data(),
                 static_cast<ALsizei>(clip.pcm().size() * sizeof(int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("audio: the device refused clip \"", clip.name(), "\"; it plays silently");
        alDeleteBuffers(1, &buf);
        return 0;
    }
    buffers_.emplace(clip.id(), buf);
    return buf;
}

void AudioSystem::ReleaseBuffer(uint64_t clipId) {
    auto it = buffers_.find(clipId);
    // Clips that were never uploaded, or that outlive Close, are not in the map and cause no
    // OpenAL call.
    if (it == buffers_.end()) return;
    alDeleteBuffers(1, &it->second);
    buffers_.erase(it);
}

namespace {
struct ListenerPose {
    Vector3 position;
    Quaternion rotation;
};
ListenerPose CurrentListener() {
    if (AudioListener* l = AudioListener::main())
        return {l->transform().position(), l->transform().rotation()};
    return {Vector3::zero(), Quaternion::identity()};
}
}  // namespace

// Gives a playing source a device voice. On failure voice_ stays 0 and Render keeps the sound's
// clock instead, so it still ends on time.
void AudioSystem::StartVoice(AudioSource& s) {
    if (!hasVoices() || !s.playingClip_ || s.voice_) return;
    ALuint buf = BufferFor(*s.playingClip_);
    if (!buf) return;
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        if (!reportedVoiceShortage_)
            Log::Warning("audio: out of device voices; further sounds play silently");
        reportedVoiceShortage_ = true;
        return;
    }
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buf));
    // ApplyVoice supplies positions already relative to the listener, so OpenAL must not subtract
    // a listener position again.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(id, AL_SEC_OFFSET, static_cast<ALfloat>(s.time_));
    s.voice_ = id;
    ListenerPose pose = CurrentListener();
    // Gain, pitch and position are set before playback, or the first samples could sound with
    // default values.
    ApplyVoice(s, pose.position, pose.rotation);
    alSourcePlay(id);
    ReportAlError("starting a sound");
}

// Frees the voice but leaves playing_ and time_ alone, which lets Close use it without ending the
// sound.
void AudioSystem::StopVoice(AudioSource& s) {
    if (!s.voice_) return;
    if (context_) {
        ALuint id = s.voice_;
        alSourceStop(id);
        alDeleteSources(1, &id);
    }
    s.voice_ = 0;
}

float AudioSystem::VoiceTime(const AudioSource& s) const {
    ALfloat t = 0.0f;
    alGetSourcef(s.voice_, AL_SEC_OFFSET, &t);
    return t;
}

void AudioSystem::SeekVoice(AudioSource& s) {
    alSourcef(s.voice_, AL_SEC_OFFSET, static_cast<ALfloat>(s.time_));
}

void AudioSystem::ApplyVoice(AudioSource& s, const Vector3& listenerPos, const Quaternion& listenerRot) {
    // Moves the source into the listener's own frame. For a listener facing +x with a source 10
    // units further along +x, the offset is (0, 0, 10), straight ahead. The rotation does not
    // change the distance used for the gain.
    Vector3 offset = Quaternion::Inverse(listenerRot) * (s.transform().position() - listenerPos);
    float gain =
        detail::SpatialGain(s.volume, s.spatialBlend, offset.magnitude(), s.minDistance, s.maxDistance);
    ALfloat pos[3];
    ToAl(detail::PanDirection(offset, s.spatialBlend), pos);
    ALuint id = s.voice_;
    alSourcefv(id, AL_POSITION, pos);
    alSourcef(id, AL_GAIN, gain);
    alSourcef(id, AL_PITCH, detail::SanePitch(s.pitch));
    alSourcei(id, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
}

void AudioSystem::SetDevicePaused(bool paused) {
    // Recorded for every backend, so OpenBackend can apply it later and Render does not repeat the
    // call each frame.
    devicePaused_ = paused;
    if (backend_ != AudioBackend::Device ||
        !alcIsExtensionPresent(AsDevice(device_), "ALC_SOFT_pause_device"))
        return;
    const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    // Pause and resume share one signature, so a single function type serves both names.
    if (auto fn = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(AsDevice(device_), name)))
        fn(AsDevice(device_));
}

void AudioSystem::CheckConnection(double dt) {
    sinceConnectionCheck_ += dt;
    if (sinceConnectionCheck_ < 1.0) return;  // a cheap query, but no need to ask every frame
    sinceConnectionCheck_ = 0.0;
    ALCdevice* dev = AsDevice(device_);
    if (!alcIsExtensionPresent(dev, "ALC_EXT_disconnect")) return;
    // Starts as connected, so a query that writes nothing does not cause a reopen.
    ALCint connected = 1;
    alcGetIntegerv(dev, ALC_CONNECTED, 1, &connected);
    if (connected) return;
    Log::Warning("audio: the sound device \"", deviceName_, "\" went away; opening the default one again");
    // Closes the lost device first, then restarts the playing sources from the time Render last
    // saved.
    Open(AudioBackend::Device);
}

void AudioSystem::Render() {
    const bool paused = Engine::Get().applicationPaused();
    if (paused != devicePaused_) SetDevicePaused(paused);
    // Done before the loop over the sources, since a reopen replaces their voices.
    if (backend_ == AudioBackend::Device) CheckConnection(Time::unscaledDeltaTime());
    if (sources_.empty()) return;
    // With no time passing during a pause, sounds without a voice stand still just as the paused
    // device does.
    const double dt = paused ? 0.0 : Time::unscaledDeltaTime();
    ListenerPose pose;
    // The pose is left unset without voices; it is read just for sources that have one.
    if (hasVoices()) {
        pose = CurrentListener();
        alListenerf(AL_GAIN, AudioListener::volume());
    }
    for (AudioSource* s : sources_) {
        if (!s->playing_) continue;
        if (s->voice_) {
            ApplyVoice(*s, pose.position, pose.rotation);
            // Starts as stopped, so a query that writes nothing ends the sound rather than leaving
            // it playing for good.
            ALint state = AL_STOPPED;
            alGetSourcei(s->voice_, AL_SOURCE_STATE, &state);
            s->freshStart_ = false;
            if (state == AL_STOPPED) {
                // Stop changes the source but not sources_, so the loop can go on.
                s->Stop();
            } else {
                // Saved each frame so that the sound can resume here if the device is replaced.
                s->time_ = VoiceTime(*s);
            }
            continue;
        }
        // No voice (null device, or the device ran out): keep the clock as if it played.
        if (s->freshStart_) {
            // This frame's dt passed before the sound began. After a 0.5 s hitch, counting it
            // would end a 0.3 s clip at once.
            s->freshStart_ = false;
            continue;
        }
        const float len = s->playingClip_ ? s->playingClip_->length() : 0.0f;
        // Pitch scales the clock as it would the voice: at pitch 2, a frame of 0.016 s moves it
        // 0.032 s.
        s->time_ += dt * detail::SanePitch(s->pitch);
        if (s->time_ >= len) {
            // The length test keeps fmod from dividing by zero, so an empty looping clip stops
            // instead.
            if (s->loop && len > 0.0f) {
                // The remainder copes with a frame longer than the clip: 5.5 s into a 2 s loop
                // gives 1.5 s.
                s->time_ = std::fmod(s->time_, static_cast<double>(len));
            } else {
                s->Stop();
            }
        }
    }
    if (hasVoices()) ReportAlError("mixing");
}

}  // namespace engine
