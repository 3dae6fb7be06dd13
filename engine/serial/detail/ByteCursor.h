/*
 * Turns a borrowed run of bytes into integers, floats and text for a decoder. Every read checks
 * its size through Need and then moves one shared position on, so calls must follow the order in
 * which the fields lie in the stream. The cursor owns no bytes, so the span's memory must outlive
 * it.
 */
#pragma once
// Little-endian reads over a byte span that throw NrbfDecodeError instead of reading past the end.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

namespace engine::detail {

class NrbfDecodeError : public std::runtime_error {
  public:
    NrbfDecodeError(const std::string& what, size_t offset)
        : std::runtime_error(what + " at byte " + std::to_string(offset)) {}
};

class ByteCursor {
  public:
    explicit ByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t offset() const { return pos_; }
    size_t remaining() const { return bytes_.size() - pos_; }
    [[noreturn]] void Fail(const std::string& what) const { throw NrbfDecodeError(what, pos_); }

    // Comparing with what remains, rather than adding n to the position, means that a huge n from
    // the stream cannot wrap round.
    void Need(size_t n) const {
        if (n > remaining()) Fail("stream ends early (needs " + std::to_string(n) + " more bytes)");
    }
    uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    // The width runs from 1 to 8. Bytes 34 12 read with width 2 give 0x1234.
    uint64_t Unsigned(int width) {
        Need(static_cast<size_t>(width));
        uint64_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += static_cast<size_t>(width);
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Unsigned(4))); }
    float F32() { return std::bit_cast<float>(static_cast<uint32_t>(Unsigned(4))); }
    double F64() { return std::bit_cast<double>(Unsigned(8)); }

    // A length-prefixed UTF-8 string: the length in 7-bit groups, at most five bytes.
    std::string LengthPrefixedString() {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            if (i == 5) Fail("string length runs over five bytes");
            uint8_t b = U8();
            // The fifth group starts at bit 28, so only its low three bits may be set, which holds
            // the length to 0x7FFFFFFF.
            if (i == 4 && (b & 0xF8)) Fail("string length is too large");
            // Bytes AC 02 give 0x2C + (2 << 7) = 300.
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        Need(length);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // One UTF-8 encoded character, as a code point.
    uint32_t Utf8Char() {
        uint8_t lead = U8();
        int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
        if (extra < 0) Fail("bad UTF-8 character");
        // The mask strips the length marker from the lead byte. For E2 82 AC extra is 2, the mask
        // is 0x0F, and the result is 0x20AC.
        uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            uint8_t b = U8();
            if ((b & 0xC0) != 0x80) Fail("bad UTF-8 character");
            cp = (cp << 6) | (b & 0x3F);
        }
        return cp;
    }

  private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace engine::detail
