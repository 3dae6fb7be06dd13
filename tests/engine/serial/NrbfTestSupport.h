#pragma once
// Builds MS-NRBF bytes by hand, so tests can make encodings our writer never produces.

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nrbf_test {

class Bytes {
  public:
    std::vector<uint8_t> data;

    Bytes& U8(uint8_t b) {
        data.push_back(b);
        return *this;
    }
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& F64(double d) {
        uint64_t u = std::bit_cast<uint64_t>(d);
        for (int i = 0; i < 8; ++i)
            data.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    Bytes& Str(const std::string& s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            data.push_back(n ? (b | 0x80) : b);
        } while (n);
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header(int32_t root) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Library(int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
    Bytes& End() { return U8(11); }
};

// From the build's own record of the source tree: __FILE__ can be relative to the build folder (a
// compiler cache rewrites paths that way), and the tests run from the source folder.
inline std::filesystem::path FixtureDir() {
    return std::filesystem::path(WAKEFLIP_TESTS_DIR) / "engine" / "serial" / "fixtures";
}

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(FixtureDir() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace nrbf_test
