// "format": shows how an amount reads on screen, suffix and size tag included.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/ToolRegistry.h"
#include "util/Math.h"

namespace {

bool ParseDouble(const std::string& text, double& out) {
    // Needs its own test: for empty text strtod leaves `end` at the start, which is also the end,
    // and the check below would pass.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);  // accepts 1e12 and 2.5E6 as designers write them
    // Requires strtod to have used the whole text, so "5x" and "5 " fail. Leading spaces, "inf"
    // and "nan" still parse, which is why Run tests the suffix size with isfinite as well.
    return end == text.c_str() + text.size();
}

int Run(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 3) {
        std::fprintf(stderr, "format: usage: format NUMBER [maxPrecision] [suffixSize]\n");
        return 2;
    }
    double num = 0;
    if (!ParseDouble(args[0], num)) {
        std::fprintf(stderr, "format: NUMBER must be a number, got \"%s\"\n", args[0].c_str());
        return 2;
    }
    int maxPrecision = 2;
    if (args.size() > 1) {
        // The whole argument must be digits of an int, so "2.5" is refused at the dot; both 0 and
        // 17 are accepted.
        auto r = std::from_chars(args[1].data(), args[1].data() + args[1].size(), maxPrecision);
        if (r.ec != std::errc() || r.ptr != args[1].data() + args[1].size() || maxPrecision < 0 ||
            maxPrecision > 17) {
            std::fprintf(stderr, "format: maxPrecision must be a whole number from 0 to 17\n");
            return 2;
        }
    }
    // Plain suffix by default; pass the game's Var::suffixSize (50) to see the size tag.
    float suffixSize = -1.0f;
    // Optional arguments go by position, so a size can be given only after a precision: "format
    // 1500 2 50".
    if (args.size() > 2) {
        double size = 0;
        if (!ParseDouble(args[2], size) || !std::isfinite(size)) {
            std::fprintf(stderr, "format: suffixSize must be a number (-1 for no size tag)\n");
            return 2;
        }
        suffixSize = static_cast<float>(size);
    }
    std::printf(
        "%s\n",
        Brindle::Math::Math::GetNumberWithSuffix(num, maxPrecision, false, suffixSize, false).c_str());
    return 0;
}

tools::ToolRegistrar reg{{"format", "NUMBER [maxPrecision] [suffixSize]",
                          "prints NUMBER as the game shows amounts (defaults 2 and -1: no size tag)", &Run}};

}  // namespace
