/*
 * Checks the replay file format from both sides: helpers build files byte by byte for
 * Replay::Parse, while ReplayWriter's output goes to disk and comes back through Replay::Load. A
 * file is a 20-byte start, a header record, frame records each followed by its own events, and an
 * end record with both totals. Playback goes through ReplayInputSource, where NextFrame has to
 * move on before Poll hands out that frame's events. The refusal cases use the same helpers, so
 * their checksums hold except where the damage itself is the point.
 */
#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/ScratchDataFolder.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;
using engine::Replay;
using engine::ReplayHeader;
using engine::ReplayWriter;
using Bytes = std::vector<uint8_t>;

// The format written out independently of the code under test: a file made here that the reader
// takes says the two agree on it.
uint32_t Crc(const Bytes& b) {
    // CRC-32 one bit at a time, lowest bit first. The term 0u - (c & 1u) is all ones when the low
    // bit is set and zero otherwise, so the constant is mixed in without a branch.
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t x : b) {
        c ^= x;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}
// Shifting fixes the order as low byte first whatever the host uses: 0x0102 becomes 02 01 00 00.
void U32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void U64(Bytes& b, uint64_t v) {
    U32(b, static_cast<uint32_t>(v));
    U32(b, static_cast<uint32_t>(v >> 32));
}
// Copies the bit pattern instead of converting the value, so a NaN or an infinity reaches the file
// unchanged; the refusal cases need that.
void F32(Bytes& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(b, u);
}
// The length counts bytes and no terminator follows, so an empty string is just four zero bytes.
void Str(Bytes& b, const std::string& s) {
    U32(b, static_cast<uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}
// A record is nine bytes longer than its payload: one for the kind, four for the length, four for
// the checksum. Crc(r) is worked out before U32 appends to r, so the checksum covers kind, length
// and payload but not itself.
Bytes Record(char kind, const Bytes& payload) {
    Bytes r{static_cast<uint8_t>(kind)};
    U32(r, static_cast<uint32_t>(payload.size()));
    r.insert(r.end(), payload.begin(), payload.end());
    U32(r, Crc(r));
    return r;
}
// The array has 17 chars with its closing zero, of which 16 are written. The version stands
// outside any record and so has no checksum over it.
Bytes Start(uint32_t version = 1) {
    const char magic[] = "WAKEFLIP-REPLAY\n";
    Bytes b(magic, magic + 16);
    U32(b, version);
    return b;
}
// Each list is preceded by its count: two arguments, then one file as name and contents. The name
// is a parameter so that a case can spoil it inside an otherwise correct record.
Bytes HeaderPayload(const std::string& fileName = "saveData.bin") {
    Bytes p;
    Str(p, "build-x");
    U64(p, 77);
    U32(p, 2);
    Str(p, "--autoplay");
    Str(p, "--headless");
    U32(p, 1);
    Str(p, fileName);
    Str(p, "abc");
    return p;
}
Bytes Frame(float dt) {
    Bytes p;
    F32(p, dt);
    return Record('F', p);
}
// With an empty text the payload is 23 bytes and the record 32. The parameters let a case spoil
// one field and leave the others ordinary.
Bytes Event(uint8_t type, uint8_t key = 0, float value = 0.0f, float x = 1.0f, uint8_t flag = 0) {
    Bytes p{type};
    U32(p, 3);
    F32(p, x);
    F32(p, 2.0f);
    p.push_back(key);
    F32(p, value);
    p.push_back(flag);
    Str(p, "");
    return Record('E', p);
}
// The totals are written as given, not counted, so a case can state a wrong one. The record is
// always 25 bytes long, and the case cut before its end record depends on that.
Bytes End(uint64_t frames, uint64_t events) {
    Bytes p;
    U64(p, frames);
    U64(p, events);
    return Record('Z', p);
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Two frames, the second with a key press and a stick tilt.
Bytes GoodFile() {
    return Cat({Start(), Record('H', HeaderPayload()), Frame(0.016f), Frame(0.02f),
                Event(static_cast<uint8_t>(InputEvent::Type::KeyDown), static_cast<uint8_t>(KeyCode::UpArrow)),
                Event(static_cast<uint8_t>(InputEvent::Type::GamepadAxis), 0, -0.5f), End(2, 2)});
}

TEST(InputRecordingTest, AHandMadeFileReadsBackFrameByFrame) {
    Replay r;
    std::string error;
    ASSERT_TRUE(Replay::Parse(GoodFile(), r, error)) << error;
    EXPECT_EQ(r.header.build, "build-x");
    EXPECT_EQ(r.header.seed, 77u);
    EXPECT_EQ(r.header.args, (std::vector<std::string>{"--autoplay", "--headless"}));
    ASSERT_EQ(r.header.files.size(), 1u);
    EXPECT_EQ(r.header.files[0].name, "saveData.bin");
    EXPECT_EQ(r.header.files[0].bytes, (Bytes{'a', 'b', 'c'}));

    engine::ReplayInputSource source(std::make_shared<Replay>(r));
    std::vector<InputEvent> got;
    float dt = 0;
    ASSERT_TRUE(source.NextFrame(dt));
    EXPECT_EQ(dt, 0.016f);
    source.Poll(got);
    EXPECT_TRUE(got.empty()) << "the first frame had no input";
    ASSERT_TRUE(source.NextFrame(dt));
    EXPECT_EQ(dt, 0.02f);
    source.Poll(got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(got[0].key, KeyCode::UpArrow);
    EXPECT_EQ(got[1].type, InputEvent::Type::GamepadAxis);
    EXPECT_EQ(got[1].value, -0.5f);
    EXPECT_FALSE(source.NextFrame(dt)) << "two frames were recorded";
}

TEST(InputRecordingTest, WhatTheWriterWritesReadsBackBitForBit) {
    testing_support::ScratchFolder dir("rec");
    const std::string path = (dir.path() / "run.wfr").string();
    ReplayHeader h;
    h.build = "b";
    // All 64 bits are set, so losing either half of the seed would show.
    h.seed = 0xFFFFFFFFFFFFFFFFull;
    h.args = {"--size", "540x960"};
    h.files.push_back({"prefs.sqlite", Bytes(5000, 7)});
    std::string error;
    auto w = ReplayWriter::Create(path, h, error);
    ASSERT_TRUE(w) << error;
    // Steps that do not print short: the replay has to see the very same float.
    const float steps[] = {1.0f / 60.0f, 0.0123456789f, std::nextafter(0.25f, 0.0f), 0.0f};
    InputEvent text;
    text.type = InputEvent::Type::Text;
    // Five bytes but three characters in UTF-8, so a length counted in characters would cut the
    // text.
    text.text = "\xC3\xA9t\xC3\xA9";
    InputEvent tap;
    tap.type = InputEvent::Type::PointerDown;
    tap.id = 2;
    tap.position = {123.25f, -4.5f};
    InputEvent focus;
    focus.type = InputEvent::Type::Focus;
    focus.flag = true;
    // An event belongs to the frame begun last. Each step gets one tap; the text and the focus
    // change written after the loop join the fourth frame, which then holds three events.
    for (float s : steps) {
        w->Frame(s);
        w->Event(tap);
    }
    w->Event(text);
    w->Event(focus);
    // Finish has to come before Load, because a file without its end record is refused.
    ASSERT_TRUE(w->Finish());

    Replay r;
    ASSERT_TRUE(Replay::Load(path, r, error)) << error;
    EXPECT_EQ(r.header.seed, h.seed);
    EXPECT_EQ(r.header.args, h.args);
    ASSERT_EQ(r.header.files.size(), 1u);
    EXPECT_EQ(r.header.files[0].bytes, h.files[0].bytes);
    ASSERT_EQ(r.steps.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r.steps[i], steps[i]) << i;
    ASSERT_EQ(r.events.size(), 6u);
    // Frame i owns the events from firstEvent[i] up to but not including firstEvent[i + 1], so
    // there is one entry more than there are frames. The last frame runs from 3 to 6: tap, text,
    // focus.
    EXPECT_EQ(r.firstEvent, (std::vector<uint32_t>{0, 1, 2, 3, 6}));
    EXPECT_EQ(r.events[0].id, 2);
    EXPECT_EQ(r.events[0].position.x, 123.25f);
    EXPECT_EQ(r.events[0].position.y, -4.5f);
    EXPECT_EQ(r.events[4].text, text.text);
    EXPECT_TRUE(r.events[5].flag);
}

TEST(InputRecordingTest, DamagedCutOrForeignFilesAreRefusedWithTheirReason) {
    const Bytes good = GoodFile();
    Bytes flipped = good;
    // The end record takes the last 25 bytes, so this is the final payload byte of the event
    // before it, the top byte of its text length. The case expects the checksum to be blamed, not
    // the absurd length.
    flipped[good.size() - 30] ^= 0x10;  // inside the last event
    Bytes hugeLength = Cat({Start(), Record('H', HeaderPayload())});
    Bytes bogus{'F'};
    // The smallest possible record in size, nine bytes, but with a length field of nearly 2 GB.
    // The reader has to compare the claim with what is left in the file.
    U32(bogus, 0x7FFFFFFF);
    U32(bogus, 0);
    hugeLength.insert(hugeLength.end(), bogus.begin(), bogus.end());
    const auto head = [] { return Cat({Start(), Record('H', HeaderPayload())}); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;  // part of the message
    };
    // Where a case is about content, its records are framed and summed correctly, so the refusal
    // has to come from the check named in the reason and not from an earlier one.
    const std::vector<Case> cases = {
        {"empty", {}, "not a Wakeflip recording"},
        {"a picture", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1},
         "not a Wakeflip recording"},
        {"a later format", Cat({Start(2), Record('H', HeaderPayload()), End(0, 0)}), "format 2"},
        {"only the mark", Start(), "holds no records"},
        {"cut inside a record", Bytes(good.begin(), good.end() - 3), "cut short"},
        {"cut before its end record", Bytes(good.begin(), good.end() - 25), "without its end record"},
        {"a flipped bit", flipped, "checksum"},
        {"a record claiming 2 GB", hugeLength, "claims"},
        {"no header first", Cat({Start(), Frame(0.01f), End(1, 0)}), "no header"},
        {"two headers", Cat({head(), Record('H', HeaderPayload()), End(0, 0)}), "second header"},
        {"an unknown record", Cat({head(), Record('Q', Bytes{1}), End(0, 0)}), "no known kind"},
        {"bytes after the end", Cat({good, Frame(0.01f)}), "after its end"},
        {"end counts too many frames", Cat({head(), Frame(0.01f), End(2, 0)}), "counts 2 frames"},
        {"a NaN step", Cat({head(), Frame(nan), End(1, 0)}), "frame step"},
        {"a negative step", Cat({head(), Frame(-0.01f), End(1, 0)}), "frame step"},
        {"a step of a second", Cat({head(), Frame(1.0f), End(1, 0)}), "frame step"},
        {"an event before any frame", Cat({head(), Event(0), End(0, 1)}), "before the first frame"},
        {"an unknown event kind", Cat({head(), Frame(0.01f), Event(200), End(1, 1)}), "unknown kind"},
        {"an unknown key", Cat({head(), Frame(0.01f), Event(4, 250), End(1, 1)}), "unknown key"},
        {"a stick past full tilt", Cat({head(), Frame(0.01f), Event(9, 0, 3.0f), End(1, 1)}), "in range"},
        {"an infinite position", Cat({head(), Frame(0.01f), Event(0, 0, 0, INFINITY), End(1, 1)}), "in range"},
        {"a flag of 7", Cat({head(), Frame(0.01f), Event(10, 0, 0, 1, 7), End(1, 1)}), "flag"},
        {"a file name with a folder", Cat({Start(), Record('H', HeaderPayload("../saveData.bin")), End(0, 0)}),
         "outside its folder"},
        {"a header string longer than its record", Cat({Start(), Record('H', Bytes{0xFF, 0xFF, 0, 0}), End(0, 0)}),
         "damaged"},
    };
    // Replay and error are new for each case, so a message left from the case before cannot
    // satisfy the search.
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(Replay::Parse(c.bytes, r, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(InputRecordingTest, AMissingOrOversizedFileIsRefusedBeforeReading) {
    testing_support::ScratchFolder dir("rec");
    Replay r;
    std::string error;
    EXPECT_FALSE(Replay::Load((dir.path() / "none.wfr").string(), r, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    const std::string big = (dir.path() / "big.wfr").string();
    {
        // The block closes the stream, so the byte is in the file before Load looks at its size.
        // Writing one byte at offset limit + 1 gives a length of limit + 2.
        std::ofstream out(big, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(engine::ReplayLimits::kMaxFileBytes) + 1);
        out.put('x');  // sparse: no disk space taken
    }
    EXPECT_FALSE(Replay::Load(big, r, error));
    EXPECT_NE(error.find("larger than any recording"), std::string::npos) << error;
}

TEST(InputRecordingTest, TheRecordingSourcePassesEventsOnAndWritesThem) {
    testing_support::ScratchFolder dir("rec");
    const std::string path = (dir.path() / "run.wfr").string();
    std::string error;
    auto w = ReplayWriter::Create(path, ReplayHeader{}, error);
    ASSERT_TRUE(w) << error;
    auto inner = std::make_unique<engine::ReplayInputSource>(std::make_shared<Replay>([] {
        Replay r;
        std::string e;
        Replay::Parse(GoodFile(), r, e);
        return r;
    }()));
    // Ownership moves to the recording source on the next line, but the loop still has to advance
    // the inner one, so a plain pointer is kept. It is good for as long as rec lives.
    engine::ReplayInputSource* innerRaw = inner.get();
    engine::RecordingInputSource rec(std::move(inner), w.get());
    std::vector<InputEvent> out;
    float dt;
    while (innerRaw->NextFrame(dt)) {
        // The frame is written before its events are polled. The other way round, the second
        // frame's two events would be filed under the first, and firstEvent would read 0, 2, 2
        // instead of 0, 0, 2.
        w->Frame(dt);
        rec.Poll(out);
    }
    ASSERT_EQ(out.size(), 2u);
    ASSERT_TRUE(w->Finish());
    Replay again;
    ASSERT_TRUE(Replay::Load(path, again, error)) << error;
    EXPECT_EQ(again.steps, (std::vector<float>{0.016f, 0.02f}));
    EXPECT_EQ(again.firstEvent, (std::vector<uint32_t>{0, 0, 2}));
}

}  // namespace
