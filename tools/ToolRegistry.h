#pragma once
// Subcommands of wakeflip-tool. A command file registers itself with a static ToolRegistrar:
//
//   static tools::ToolRegistrar reg{{"economy", "--levels A..B", "prints the economy per level", &Run}};

#include <string>
#include <vector>

namespace tools {

struct ToolCommand {
    const char* name;
    const char* usage;                                 // arguments after the name
    const char* summary;                               // one line for the help text
    int (*run)(const std::vector<std::string>& args);  // returns the exit code
};

class ToolRegistry {
  public:
    static void Add(const ToolCommand& command);
    static const ToolCommand* Find(const std::string& name);
    static std::vector<ToolCommand> All();  // sorted by name
};

struct ToolRegistrar {
    explicit ToolRegistrar(const ToolCommand& command) { ToolRegistry::Add(command); }
};

}  // namespace tools
