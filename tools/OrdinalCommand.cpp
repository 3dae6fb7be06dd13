// "ordinal": a race position with its English ending, as the race screens show it.

#include <charconv>
#include <cstdio>

#include "tools/ToolRegistry.h"
#include "util/Math.h"

namespace {

int Run(const std::vector<std::string>& args) {
    int n = 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "ordinal: usage: ordinal N\n");
        return 2;
    }
    // Accepted only if from_chars uses the whole text: "3rd" stops at the r, and 2147483648 is out
    // of range. Negative numbers pass.
    auto r = std::from_chars(args[0].data(), args[0].data() + args[0].size(), n);
    if (r.ec != std::errc() || r.ptr != args[0].data() + args[0].size()) {
        std::fprintf(stderr, "ordinal: N must be a whole number that fits 32 bits, got \"%s\"\n",
                     args[0].c_str());
        return 2;
    }
    // Only the ending comes from GetLastIntegerSuffix; the digits are printed here, so 2 becomes
    // "2" followed by "nd".
    std::printf("%d%s\n", n, Brindle::Math::Math::GetLastIntegerSuffix(n).c_str());
    return 0;
}

tools::ToolRegistrar reg{{"ordinal", "N", "prints N with its ordinal ending (1st, 2nd, 11th)", &Run}};

}  // namespace
