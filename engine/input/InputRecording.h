#pragma once
// Recording a run's inputs and playing them back.
//
// A recording holds what a run needs to happen again: a header (the build that made it, the random
// seed, the options that shape the run, any files the run started from), then for every frame its
// time step followed by the input events of that frame, then an end record that counts them.
//
// File layout, all numbers little-endian: the 16 bytes "WAKEFLIP-REPLAY\n", a u32 format version,
// then records of { u8 kind, u32 payload length, payload, u32 CRC-32 of kind, length and payload }.
// A file is read whole and checked before anything plays: the first record is the header, every
// record's checksum and fields are checked, and the file must close with its end record, so a cut,
// damaged or foreign file is refused with one clear reason instead of playing half a run.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

struct ReplayHeader {
    std::string build;              // the identity of the build that recorded the run
    uint64_t seed = 0;
    std::vector<std::string> args;  // the options that shape the run
    struct File {
        std::string name;  // a plain file name, no folders
        std::vector<uint8_t> bytes;
    };
    std::vector<File> files;  // the data folder's files when the run began
};

struct ReplayLimits {
    static constexpr uint32_t kVersion = 1;
    static constexpr uint64_t kMaxFileBytes = uint64_t{256} << 20;
    static constexpr uint32_t kMaxHeaderBytes = 32u << 20;  // room for the starting save files
    static constexpr uint32_t kMaxRecordBytes = 4096;       // any record but the header
    static constexpr uint32_t kMaxArgs = 256;
    static constexpr uint32_t kMaxStringBytes = 4096;
    static constexpr uint32_t kMaxFiles = 64;
    static constexpr uint32_t kMaxEventsPerFrame = 4096;
    static constexpr float kMaxFrameStep = 0.25f;  // the engine's cap on one frame
};

// Writes a recording as the run goes. Every write is checked; after the first failure the writer
// stops and ok() stays false, so a run can say its recording is incomplete.
class ReplayWriter {
  public:
    ~ReplayWriter();
    // Creates (or replaces) the file and writes the header; null with `error` filled when it cannot.
    static std::unique_ptr<ReplayWriter> Create(const std::string& path, const ReplayHeader& header,
                                                std::string& error);
    void Frame(float dt);
    void Event(const InputEvent& e);
    // Writes the end record and closes the file. False when any write failed.
    bool Finish();
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

  private:
    ReplayWriter() = default;
    void Record(uint8_t kind, const std::vector<uint8_t>& payload);
    std::FILE* file_ = nullptr;
    std::string path_;
    bool ok_ = true;
    uint64_t frames_ = 0, events_ = 0;
};

// Passes another source's events on and writes each into the recording.
class RecordingInputSource : public InputSource {
  public:
    RecordingInputSource(std::unique_ptr<InputSource> inner, ReplayWriter* writer)
        : inner_(std::move(inner)), writer_(writer) {}
    void Poll(std::vector<InputEvent>& out) override;

  private:
    std::unique_ptr<InputSource> inner_;
    ReplayWriter* writer_;
    std::vector<InputEvent> polled_;
};

// A recording read whole and checked.
struct Replay {
    ReplayHeader header;
    std::vector<float> steps;           // one time step per frame
    std::vector<uint32_t> firstEvent;   // per frame, index of its first event; one more at the end
    std::vector<InputEvent> events;

    // False with `error` saying what is wrong when the file is missing, too large, cut short,
    // damaged or not a recording of this format.
    static bool Load(const std::string& path, Replay& out, std::string& error);
    static bool Parse(const std::vector<uint8_t>& bytes, Replay& out, std::string& error);
};

// Plays a recording's events back frame by frame. Call NextFrame() before each frame for its time
// step; Poll() then gives that frame's recorded events. A live source can be passed for the
// window's own quit request, so a person can close a replay; nothing else of it reaches the game.
class ReplayInputSource : public InputSource {
  public:
    explicit ReplayInputSource(std::shared_ptr<const Replay> replay, std::unique_ptr<InputSource> live = {})
        : replay_(std::move(replay)), live_(std::move(live)) {}
    // The next frame's time step; false once every recorded frame has played.
    bool NextFrame(float& dt);
    void Poll(std::vector<InputEvent>& out) override;
    size_t framesPlayed() const { return frame_; }

  private:
    std::shared_ptr<const Replay> replay_;
    std::unique_ptr<InputSource> live_;
    std::vector<InputEvent> liveEvents_;
    size_t frame_ = 0;  // frames begun
};

}  // namespace engine
