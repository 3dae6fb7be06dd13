#pragma once
// The console's commands. Each one looks at every executed line (already lower-cased) and, when one
// of its phrases matches, acts and leaves its answer in Console::tempConsoleOutput. An answer of
// "null" means "done, nothing to print"; no answer at all makes the line an invalid command.

#include <optional>
#include <string>
#include <vector>

namespace Brindle {

class ConsoleCommand {
  public:
    virtual ~ConsoleCommand() = default;

    std::vector<std::string> name;  // trigger phrases
    std::string variable;

    virtual void Execute(const std::string& inputTxt) {}
    // Exact match of a phrase, or (with startsWith) the phrase followed by one space and more.
    bool CanExecute(const std::string& inputTxt, bool startsWith) const;

  protected:
    // What follows the matched phrase and its space, trimmed; empty when nothing does.
    static std::string Argument(const std::string& inputTxt, size_t prefixLength);
    // The whole argument as a number, or none ("12abc", "", "nan" and "inf" are not numbers).
    static std::optional<float> ParseFloat(const std::string& text);
    static std::optional<long long> ParseInt(const std::string& text);
    // Sets the console's answer to a line in the console's bad colour.
    static void Refuse(const std::string& text);
    static void Answer(const std::string& text);
};

class ConsoleCommand_Cls : public ConsoleCommand {
  public:
    ConsoleCommand_Cls() { name = {"cls", "clr"}; }
    void Execute(const std::string& inputTxt) override;
};

class ConsoleCommand_Exit : public ConsoleCommand {
  public:
    ConsoleCommand_Exit() { name = {"/quit", "quit", "exit"}; }
    void Execute(const std::string& inputTxt) override;
};

class ConsoleCommand_Fps : public ConsoleCommand {
  public:
    ConsoleCommand_Fps() { name = {"toggle fps", "fps"}; }
    void Execute(const std::string& inputTxt) override;
};

class ConsoleCommand_ListMaps : public ConsoleCommand {
  public:
    ConsoleCommand_ListMaps() {
        name = {"list scenes", "list all scenes", "list maps", "list all maps", "all scenes", "all maps"};
    }
    void Execute(const std::string& inputTxt) override;
};

class ConsoleCommand_MaxFps : public ConsoleCommand {
  public:
    // A target frame rate outside this range would freeze the game or mean nothing.
    static constexpr int kMinFps = 1;
    static constexpr int kMaxFps = 1000;
    ConsoleCommand_MaxFps() { name = {"max fps"}; }
    void Execute(const std::string& inputTxt) override;
};

class ConsoleCommand_ResetMap : public ConsoleCommand {
  public:
    ConsoleCommand_ResetMap() { name = {"reset", "restart"}; }
    void Execute(const std::string& inputTxt) override;
};

class ConsoleCommand_SwitchMap : public ConsoleCommand {
  public:
    ConsoleCommand_SwitchMap() { name = {"map"}; }
    void Execute(const std::string& inputTxt) override;
};

class ConsoleCommand_TimeScale : public ConsoleCommand {
  public:
    // Faster than this the fixed steps of one frame pile up past anything playable.
    static constexpr float kMaxTimeScale = 100.0f;
    ConsoleCommand_TimeScale() { name = {"time scale", "time speed"}; }
    void Execute(const std::string& inputTxt) override;
};

class ConsoleCommand_Title : public ConsoleCommand {
  public:
    ConsoleCommand_Title() { name = {"title"}; }
    void Execute(const std::string& inputTxt) override;
};

}  // namespace Brindle
