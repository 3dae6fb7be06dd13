// "random": prints draws of the game's random source, so a designer can check what a seed gives.

#include <charconv>
#include <cstdio>

#include "engine/core/Random.h"
#include "tools/ToolRegistry.h"

namespace {

// Both arguments are optional and go by position; with none, five draws of seed 1 are printed. A
// COUNT of 0 prints nothing and still succeeds.
int Run(const std::vector<std::string>& args) {
    uint64_t seed = 1;
    int count = 5;
    if (!args.empty()) {
        // The seed is unsigned, so from_chars refuses a minus sign as well as a value beyond 64
        // bits.
        auto r = std::from_chars(args[0].data(), args[0].data() + args[0].size(), seed);
        if (r.ec != std::errc() || r.ptr != args[0].data() + args[0].size()) {
            std::fprintf(stderr, "random: SEED must be a whole number\n");
            return 2;
        }
    }
    if (args.size() > 1) {
        auto r = std::from_chars(args[1].data(), args[1].data() + args[1].size(), count);
        if (r.ec != std::errc() || count < 0 || count > 100000) {
            std::fprintf(stderr, "random: COUNT must be between 0 and 100000\n");
            return 2;
        }
    }
    // Seeded once, before the loop, so the lines are successive draws of one sequence; seeding
    // inside it would restart the sequence for each line.
    engine::Random::InitState(seed);
    for (int i = 0; i < count; ++i)
        std::printf("%.6f\n", engine::Random::value());
    return 0;
}

tools::ToolRegistrar reg{{"random", "[SEED] [COUNT]", "prints COUNT uniform draws in [0, 1] for SEED", &Run}};

}  // namespace
