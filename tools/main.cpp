// wakeflip-tool: designers' and support commands.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/ToolRegistry.h"

namespace {

void PrintHelp(FILE* out) {
    std::fputs("usage: wakeflip-tool COMMAND [ARGS]\n\ncommands:\n", out);
    for (auto& c : tools::ToolRegistry::All())
        std::fprintf(out, "  %-10s %-28s %s\n", c.name, c.usage, c.summary);
}

}  // namespace

int main(int argc, char** argv) {
    // Help that was asked for goes to stdout with code 0; a bare call is a usage error, so the
    // same text goes to stderr with code 2.
    if (argc < 2 || std::string(argv[1]) == "help" || std::string(argv[1]) == "--help") {
        PrintHelp(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const tools::ToolCommand* cmd = tools::ToolRegistry::Find(argv[1]);
    if (!cmd) {
        std::fprintf(stderr, "wakeflip-tool: unknown command \"%s\"\n", argv[1]);
        PrintHelp(stderr);
        return 2;
    }
    // Drops the program and command names, so args[0] in a command is its own first argument. argc
    // is at least 2 here, which keeps the range valid.
    return cmd->run(std::vector<std::string>(argv + 2, argv + argc));
}
