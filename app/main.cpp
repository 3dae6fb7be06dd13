/*
 * Parses the command line, then prints the usage text or runs the game and passes on its exit
 * code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    app::CommandLine options;
    std::string error;
    // Starts at argv + 1 to skip the program's name.
    if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "wakeflip: %s\n%s", error.c_str(), app::CommandLine::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(app::CommandLine::Usage(), stdout);
        return 0;
    }
    return app::GameApp(std::move(options)).Run();
}
