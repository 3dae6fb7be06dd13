/*
 * Records a session's input to a binary file and plays it back frame by frame. The file is a mark
 * and a format version, then checksummed records: one header, a step record for each frame
 * followed by that frame's events, and an end record with the totals. On the writing side Frame
 * must come before the frame's events and Finish must close the recording, or Parse rejects it. On
 * the reading side the whole file is checked before ReplayInputSource uses it, and NextFrame must
 * come before Poll.
 */
#include "engine/input/InputRecording.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr char kMagic[16] = {'W', 'A', 'K', 'E', 'F', 'L', 'I', 'P', '-', 'R', 'E', 'P', 'L', 'A', 'Y', '\n'};
constexpr uint8_t kHeader = 'H', kFrame = 'F', kEvent = 'E', kEnd = 'Z';
constexpr size_t kRecordOverhead = 1 + 4 + 4;  // kind, length, checksum

// Standard table-driven CRC-32. The value is inverted on entry and on exit, so passing an earlier
// result as crc continues that checksum over more data.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    // The table is computed once, on the first call; entry i is the effect of shifting the byte i
    // through all eight bit steps.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Builds a payload in memory. Integers go out lowest byte first by shifting, so the file does not
// depend on the machine's byte order: 0x01020304 becomes 04 03 02 01.
class Out {
  public:
    std::vector<uint8_t> bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) {
        uint32_t u;
        // Copies the bit pattern, so a float comes back exactly as it was and playback gets the
        // same steps and positions.
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void Str(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
};

// Reads fields from one record's payload; any read past its end marks it bad.
class In {
  public:
    In(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    // Once set it stays set, and later number reads return 0 without moving on. Callers can
    // therefore read a run of fields and check once at the end, before using any of them.
    bool bad = false;
    bool done() const { return at_ == n_; }
    uint8_t U8() { return Take(1) ? p_[at_ - 1] : 0; }
    uint32_t U32() {
        if (!Take(4)) return 0;
        uint32_t v = 0;
        // Take has already moved at_ past the four bytes, hence the step back.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p_[at_ - 4 + i]) << (8 * i);
        return v;
    }
    uint64_t U64() {
        // The low half is stored first. Separate declarators fix the order of the two reads, which
        // a single combined expression would not.
        uint64_t lo = U32(), hi = U32();
        return lo | (hi << 32);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        uint32_t u = U32();
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    bool Str(std::string& s, uint32_t limit) {
        uint32_t n = U32();
        // The length comes from the file, so it is checked against both the caller's limit and the
        // bytes left before anything is allocated.
        if (bad || n > limit || n > n_ - at_) return bad = true, false;
        s.assign(reinterpret_cast<const char*>(p_ + at_), n);
        at_ += n;
        return true;
    }
    bool Blob(std::vector<uint8_t>& b, uint32_t limit) {
        uint32_t n = U32();
        if (bad || n > limit || n > n_ - at_) return bad = true, false;
        b.assign(p_ + at_, p_ + at_ + n);
        at_ += n;
        return true;
    }

  private:
    bool Take(size_t k) {
        // Since at_ never exceeds n_, the subtraction cannot wrap, whereas at_ + k could for a
        // huge k.
        if (bad || k > n_ - at_) return bad = true, false;
        at_ += k;
        return true;
    }
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
};

// Accepts a single path component only. An embedded zero byte is refused because a C file call
// would stop reading the name there.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// False with `why` when a recorded event could not have come from an input source.
bool ReadEvent(In& in, InputEvent& e, std::string& why) {
    // The fields must be read in the order ReplayWriter::Event writes them; a change to one side
    // needs the same change to the other and a new format version.
    const uint8_t type = in.U8();
    e.id = in.I32();
    e.position.x = in.F32();
    e.position.y = in.F32();
    const uint8_t key = in.U8();
    e.value = in.F32();
    const uint8_t flag = in.U8();
    in.Str(e.text, 1024);
    if (in.bad || !in.done()) return why = "an input event record has the wrong size", false;
    if (type > static_cast<uint8_t>(InputEvent::Type::Quit)) return why = "an input event has an unknown kind", false;
    if (key >= static_cast<uint8_t>(KeyCode::Count)) return why = "an input event names an unknown key", false;
    if (flag > 1) return why = "an input event has a flag that is neither on nor off", false;
    // The finite tests are needed besides the range test, because comparing NaN with 1 is false
    // and would let it through.
    if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y) || !std::isfinite(e.value) ||
        std::fabs(e.value) > 1.0f)
        return why = "an input event holds a position or axis value that is not a number in range", false;
    // The casts wait until the numbers are known to name real enumerators, since Input indexes and
    // switches on them.
    e.type = static_cast<InputEvent::Type>(type);
    e.key = static_cast<KeyCode>(key);
    e.flag = flag != 0;
    return true;
}

bool ReadHeader(In& in, ReplayHeader& h, std::string& why) {
    in.Str(h.build, ReplayLimits::kMaxStringBytes);
    h.seed = in.U64();
    const uint32_t argc = in.U32();
    // The count is bounded before the resize, so a damaged one cannot ask for a huge allocation.
    if (in.bad || argc > ReplayLimits::kMaxArgs) return why = "the header's option list is damaged", false;
    h.args.resize(argc);
    for (std::string& a : h.args) in.Str(a, ReplayLimits::kMaxStringBytes);
    const uint32_t files = in.U32();
    if (in.bad || files > ReplayLimits::kMaxFiles) return why = "the header's file list is damaged", false;
    h.files.resize(files);
    for (auto& f : h.files) {
        in.Str(f.name, 255);
        in.Blob(f.bytes, ReplayLimits::kMaxHeaderBytes);
        // A failed read leaves the name empty, which would look like a bad name; testing bad first
        // lets the check after the loop report the damage instead.
        if (!in.bad && !PlainFileName(f.name)) return why = "the header names a file outside its folder", false;
    }
    if (in.bad || !in.done()) return why = "the header record is damaged", false;
    return true;
}

}  // namespace

// ---- writing ----

ReplayWriter::~ReplayWriter() {
    // Reached with an open file only when Finish was not called. The file is closed without an end
    // record, so it will not load.
    if (file_) std::fclose(file_);
}

std::unique_ptr<ReplayWriter> ReplayWriter::Create(const std::string& path, const ReplayHeader& header,
                                                   std::string& error) {
    std::unique_ptr<ReplayWriter> w(new ReplayWriter());
    w->path_ = path;
    w->file_ = std::fopen(path.c_str(), "wb");
    if (!w->file_) {
        error = "cannot create the recording \"" + path + "\": " + std::strerror(errno);
        return nullptr;
    }
    Out start;
    start.Bytes(kMagic, sizeof kMagic);
    start.U32(ReplayLimits::kVersion);
    // A failure is only noted here. Record then writes nothing, and the ok_ test after the header
    // reports the error.
    if (std::fwrite(start.bytes.data(), 1, start.bytes.size(), w->file_) != start.bytes.size()) w->ok_ = false;
    Out h;
    h.Str(header.build);
    h.U64(header.seed);
    h.U32(static_cast<uint32_t>(header.args.size()));
    for (const std::string& a : header.args) h.Str(a);
    h.U32(static_cast<uint32_t>(header.files.size()));
    for (const auto& f : header.files) {
        h.Str(f.name);
        h.U32(static_cast<uint32_t>(f.bytes.size()));
        h.Bytes(f.bytes.data(), f.bytes.size());
    }
    // Parse applies the same limit, so an oversized header is refused now and not when someone
    // tries to play it. Returning destroys the writer, which closes the file.
    if (h.bytes.size() > ReplayLimits::kMaxHeaderBytes) {
        error = "the recording's header (the starting data folder) is larger than a replay may hold";
        return nullptr;
    }
    w->Record(kHeader, h.bytes);
    if (!w->ok_) {
        error = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
        return nullptr;
    }
    return w;
}

// Frames a payload as kind, length, payload and checksum, the checksum covering everything before
// it. A 4-byte frame step thus takes 13 bytes. After the first failed write ok_ stays false and
// later calls do nothing, so nothing is appended after a torn record.
void ReplayWriter::Record(uint8_t kind, const std::vector<uint8_t>& payload) {
    if (!ok_ || !file_) return;
    Out r;
    r.U8(kind);
    r.U32(static_cast<uint32_t>(payload.size()));
    r.Bytes(payload.data(), payload.size());
    const uint32_t crc = Crc32(r.bytes.data(), r.bytes.size());
    r.U32(crc);
    if (std::fwrite(r.bytes.data(), 1, r.bytes.size(), file_) != r.bytes.size()) {
        Log::Error("Recording: writing \"", path_, "\" failed (", std::strerror(errno),
                   "); the recording stops here and will not play");
        ok_ = false;
    }
}

void ReplayWriter::Frame(float dt) {
    Out p;
    p.F32(dt);
    Record(kFrame, p.bytes);
    ++frames_;
}

void ReplayWriter::Event(const InputEvent& e) {
    Out p;
    p.U8(static_cast<uint8_t>(e.type));
    p.I32(e.id);
    p.F32(e.position.x);
    p.F32(e.position.y);
    p.U8(static_cast<uint8_t>(e.key));
    p.F32(e.value);
    p.U8(e.flag ? 1 : 0);
    // Text is typed a few characters a frame; a longer paste is cut at a character boundary.
    std::string text = e.text.substr(0, 1024);
    // UTF-8 continuation bytes have the form 10xxxxxx, so if the first byte left out is one, the
    // cut splits a character. With a three-byte character at bytes 1022 to 1024, the text shrinks
    // from 1024 to 1022 bytes. ReadEvent rejects text above 1024 bytes.
    while (text.size() < e.text.size() && !text.empty() && (static_cast<uint8_t>(e.text[text.size()]) & 0xC0) == 0x80)
        text.pop_back();
    p.Str(text);
    Record(kEvent, p.bytes);
    ++events_;
}

bool ReplayWriter::Finish() {
    // A second call does nothing and repeats the first result.
    if (!file_) return ok_;
    Out p;
    p.U64(frames_);
    p.U64(events_);
    Record(kEnd, p.bytes);
    // Closing flushes buffered data, so a full disk may show only here. The fclose test stands
    // first so that the file is closed even after an earlier failure.
    if (std::fclose(file_) != 0 && ok_) {
        Log::Error("Recording: closing \"", path_, "\" failed (", std::strerror(errno), ")");
        ok_ = false;
    }
    file_ = nullptr;
    return ok_;
}

void RecordingInputSource::Poll(std::vector<InputEvent>& out) {
    // Polls into a buffer of its own, because out may already hold events that did not come from
    // the inner source and must not be recorded.
    polled_.clear();
    if (inner_) inner_->Poll(polled_);
    for (const InputEvent& e : polled_) {
        if (writer_) writer_->Event(e);
        out.push_back(e);
    }
}

// ---- reading ----

bool Replay::Load(const std::string& path, Replay& out, std::string& error) {
    // Opening at the end makes tellg return the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open the replay \"" + path + "\"";
        return false;
    }
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, which must be caught before the conversion to an unsigned size.
    if (size < 0 || static_cast<uint64_t>(size) > ReplayLimits::kMaxFileBytes) {
        error = "the replay \"" + path + "\" is larger than any recording (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read the replay \"" + path + "\"";
        return false;
    }
    if (!Parse(bytes, out, error)) {
        // Parse words its errors as the rest of a sentence, such as "holds no records", so that
        // the path can go in front.
        error = "the replay \"" + path + "\" " + error;
        return false;
    }
    return true;
}

bool Replay::Parse(const std::vector<uint8_t>& bytes, Replay& out, std::string& error) {
    // Starts from an empty replay, and a failure can leave it partly filled, so out is usable only
    // when the result is true.
    out = Replay{};
    if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "is not a Wakeflip recording (it does not begin with the recording mark)";
        return false;
    }
    In version(bytes.data() + sizeof kMagic, 4);
    if (const uint32_t v = version.U32(); v != ReplayLimits::kVersion) {
        error = "is in recording format " + std::to_string(v) + "; this build plays format " +
                std::to_string(ReplayLimits::kVersion);
        return false;
    }
    size_t at = sizeof kMagic + 4;
    uint64_t records = 0;
    bool ended = false;
    while (at < bytes.size()) {
        const std::string where = "record " + std::to_string(records + 1) + " (byte " + std::to_string(at) + ")";
        if (ended) {
            error = "goes on after its end record, at " + where;
            return false;
        }
        if (bytes.size() - at < kRecordOverhead) {
            error = "is cut short inside " + where;
            return false;
        }
        In head(bytes.data() + at, 5);
        const uint8_t kind = head.U8();
        const uint32_t length = head.U32();
        const uint32_t limit = kind == kHeader ? ReplayLimits::kMaxHeaderBytes : ReplayLimits::kMaxRecordBytes;
        // The length has to be used to find the checksum, before the checksum can vouch for it, so
        // it is capped first.
        if (length > limit) {
            error = "is damaged: " + where + " claims " + std::to_string(length) + " bytes";
            return false;
        }
        // The overhead check above keeps this subtraction from wrapping.
        if (bytes.size() - at - kRecordOverhead < length) {
            error = "is cut short inside " + where;
            return false;
        }
        In tail(bytes.data() + at + 5 + length, 4);
        if (Crc32(bytes.data() + at, 5 + length) != tail.U32()) {
            error = "is damaged: " + where + " fails its checksum";
            return false;
        }
        In p(bytes.data() + at + 5, length);
        std::string why;
        if (records == 0 && kind != kHeader) {
            error = "has no header record at its start";
            return false;
        }
        switch (kind) {
            case kHeader:
                if (records != 0) {
                    error = "has a second header at " + where;
                    return false;
                }
                if (!ReadHeader(p, out.header, why)) {
                    error = "is damaged: " + why;
                    return false;
                }
                break;
            case kFrame: {
                const float dt = p.F32();
                if (p.bad || !p.done() || !std::isfinite(dt) || dt < 0.0f || dt > ReplayLimits::kMaxFrameStep) {
                    error = "is damaged: " + where + " holds no frame step from 0 to 0.25 s";
                    return false;
                }
                // Marks where this frame's events begin in the flat event list. Frames with 2, 0
                // and 1 events give 0, 2, 2, and the closing entry added after the loop is 3.
                out.firstEvent.push_back(static_cast<uint32_t>(out.events.size()));
                out.steps.push_back(dt);
                break;
            }
            case kEvent: {
                // An event belongs to the latest frame, so there must be one; this also keeps
                // firstEvent.back() below valid.
                if (out.steps.empty()) {
                    error = "is damaged: an input event comes before the first frame";
                    return false;
                }
                if (out.events.size() - out.firstEvent.back() >= ReplayLimits::kMaxEventsPerFrame) {
                    error = "is damaged: one frame holds more input events than any input source sends";
                    return false;
                }
                InputEvent e;
                if (!ReadEvent(p, e, why)) {
                    error = "is damaged: " + why + " (" + where + ")";
                    return false;
                }
                out.events.push_back(std::move(e));
                break;
            }
            case kEnd: {
                const uint64_t frames = p.U64(), events = p.U64();
                // Checksums guard single records, while these totals reveal whole records that
                // were lost or repeated.
                if (p.bad || !p.done() || frames != out.steps.size() || events != out.events.size()) {
                    error = "is damaged: its end record counts " + std::to_string(frames) + " frames and " +
                            std::to_string(events) + " events, the file holds " +
                            std::to_string(out.steps.size()) + " and " + std::to_string(out.events.size());
                    return false;
                }
                ended = true;
                break;
            }
            default:
                error = "is damaged: " + where + " is of no known kind";
                return false;
        }
        at += kRecordOverhead + length;
        ++records;
    }
    if (!ended) {
        error = records == 0 ? std::string("holds no records")
                             : "stops after " + std::to_string(out.steps.size()) +
                                   " frames without its end record (the recorded game did not close it: "
                                   "killed, crashed or still running)";
        return false;
    }
    // One entry past the last frame lets Poll take firstEvent[f + 1] as the end for every frame,
    // the last included.
    out.firstEvent.push_back(static_cast<uint32_t>(out.events.size()));
    return true;
}

bool ReplayInputSource::NextFrame(float& dt) {
    if (!replay_ || frame_ >= replay_->steps.size()) return false;
    // After this, frame_ counts the frames started, so the current one is frame_ - 1, which is
    // what Poll uses.
    dt = replay_->steps[frame_++];
    return true;
}

void ReplayInputSource::Poll(std::vector<InputEvent>& out) {
    // Gives nothing before the first NextFrame. Polling twice within a frame delivers the same
    // events again, since only NextFrame advances.
    if (replay_ && frame_ > 0 && frame_ <= replay_->steps.size()) {
        const size_t f = frame_ - 1;
        for (uint32_t i = replay_->firstEvent[f]; i < replay_->firstEvent[f + 1]; ++i)
            out.push_back(replay_->events[i]);
    }
    // Live input is still drained, but only Quit gets through: the player can close the game
    // during playback, and stray keys or touches cannot alter the replayed run.
    if (live_) {
        liveEvents_.clear();
        live_->Poll(liveEvents_);
        for (const InputEvent& e : liveEvents_)
            if (e.type == InputEvent::Type::Quit) out.push_back(e);
    }
}

}  // namespace engine
