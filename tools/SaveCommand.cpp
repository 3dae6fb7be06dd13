// "save": shows a progress, shop or mission file as JSON and writes one back from JSON, so support
// staff and testers can inspect and mend saves without the game.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "core/SaveJson.h"
#include "engine/platform/AtomicFile.h"
#include "tools/ToolRegistry.h"

namespace {

// JSON reaches stdout only after the whole file has been decoded, and errors go to stderr, so
// redirected output is not mixed with messages.
int Dump(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "save dump: cannot open \"%s\"\n", file.c_str());
        return 1;
    }
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto json = SaveJson::Dump(bytes, &error);
    if (!json) {
        std::fprintf(stderr, "save dump: \"%s\" is not a readable save file: %s\n", file.c_str(),
                     error.c_str());
        return 1;
    }
    // fputs, because a percent sign in the JSON would be taken as a format by printf.
    std::fputs(json->c_str(), stdout);
    return 0;
}

// Standard input is read to its end and parsed before the file is touched, so bad JSON leaves the
// existing save as it was.
int Write(const std::string& file) {
    std::ostringstream text;
    text << std::cin.rdbuf();
    std::string error;
    auto bytes = SaveJson::Parse(text.str(), &error);
    if (!bytes) {
        std::fprintf(stderr, "save write: %s; \"%s\" is unchanged\n", error.c_str(), file.c_str());
        return 1;
    }
    if (!engine::AtomicFile::Replace(file, *bytes)) {
        std::fprintf(stderr, "save write: cannot write \"%s\"\n", file.c_str());
        return 1;
    }
    return 0;
}

// Exit codes: 0 for success, 1 when the file or its data fails, 2 for wrong usage.
int Run(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    if (args.size() == 2 && args[0] == "write") return Write(args[1]);
    std::fprintf(stderr, "usage: wakeflip-tool save dump FILE | save write FILE < JSON\n");
    return 2;
}

tools::ToolRegistrar reg{{"save", "dump FILE | write FILE < JSON",
                          "prints a progress, shop or mission file as JSON, or writes one from JSON", &Run}};

}  // namespace
