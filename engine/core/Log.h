#pragma once
// Levelled log lines to stderr and to subscribers (the debug console, tests).

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
  public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, std::string_view text);

    template <class... Args>
    static void Debug(const Args&... a) {
        Emit(LogLevel::Debug, a...);
    }
    template <class... Args>
    static void Info(const Args&... a) {
        Emit(LogLevel::Info, a...);
    }
    template <class... Args>
    static void Warning(const Args&... a) {
        Emit(LogLevel::Warning, a...);
    }
    template <class... Args>
    static void Error(const Args&... a) {
        Emit(LogLevel::Error, a...);
    }

    // Returns an id for Unsubscribe. Listeners run on the thread that logs.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);
    // Lines below this level are not printed to stderr (subscribers still get everything).
    static void SetStderrLevel(LogLevel level);
    static LogLevel stderrLevel();

  private:
    template <class... Args>
    static void Emit(LogLevel level, const Args&... a) {
        std::ostringstream os;
        (os << ... << a);
        Write(level, os.str());
    }
};

}  // namespace engine
