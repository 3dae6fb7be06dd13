// "economy": the upgrade curves per level, so designers can tune prices against boosts and earnings.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/Var.h"
#include "tools/ToolRegistry.h"

namespace {

// Compared with the distance between the ends, not the row count: 1..100000 is 99999 apart and
// prints 100000 rows, while 1..100001 is refused.
constexpr long kMaxRows = 100000;

// True only when the whole text is one number that fits an int: "12x", "" and "+5" fail, "-5"
// passes.
bool ParseInt(std::string_view text, int& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// "A..B" or a single level "A".
bool ParseRange(std::string_view text, int& from, int& to) {
    // "3..8" gives 3 and 8; "3.." and "..8" fail because one half is empty. After a failure `from`
    // may already hold a new value, so the caller must not go on with it.
    const size_t dots = text.find("..");
    if (dots == std::string_view::npos) {
        if (!ParseInt(text, from)) return false;
        to = from;
        return true;
    }
    return ParseInt(text.substr(0, dots), from) && ParseInt(text.substr(dots + 2), to);
}

// Writes the shortest text that reads back as the same double. That form needs at most 24
// characters, so the buffer cannot run out and the error code is not tested.
std::string Short(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Short(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

int Run(const std::vector<std::string>& args) {
    int from = 1, to = 10;
    for (size_t i = 0; i < args.size(); ++i) {
        // A trailing --levels with no value falls through to the unknown-argument message.
        if (args[i] == "--levels" && i + 1 < args.size()) {
            if (!ParseRange(args[++i], from, to)) {
                std::fprintf(stderr, "economy: --levels takes A..B with whole numbers, got \"%s\"\n",
                             args[i].c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "economy: unknown argument \"%s\" (usage: economy --levels A..B)\n",
                         args[i].c_str());
            return 2;
        }
    }
    if (from > to) {
        std::fprintf(stderr, "economy: the range %d..%d is empty; write the lower level first\n", from, to);
        return 2;
    }
    // Widened before subtracting, since ends near the two limits of int would overflow it.
    if (static_cast<long>(to) - static_cast<long>(from) >= kMaxRows) {
        std::fprintf(stderr, "economy: at most %ld levels at once\n", kMaxRows);
        return 2;
    }
    std::printf("level\tGetUpgradePrice\tGetEarningsMultiplier\tGetBoostVal\tGetSpeedMultiplier\n");
    // The counter is wider than int so that a range ending at 2147483647 can step past its last
    // level and stop.
    for (long lvl = from; lvl <= to; ++lvl) {
        const int l = static_cast<int>(lvl);
        std::printf("%d\t%s\t%s\t%s\t%s\n", l, Short(Var::GetUpgradePrice(l)).c_str(),
                    Short(Var::GetEarningsMultiplier(l)).c_str(), Short(Var::GetBoostVal(l)).c_str(),
                    Short(Var::GetSpeedMultiplier(l)).c_str());
    }
    return 0;
}

tools::ToolRegistrar reg{{"economy", "--levels A..B",
                          "prints upgrade price, earnings multiplier, boost and speed multiplier per level",
                          &Run}};

}  // namespace
