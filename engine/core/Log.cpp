#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Info;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "[debug] ";
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::vector<Listener> copy;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (level >= s.stderrLevel)
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), (int)text.size(), text.data());
        copy.reserve(s.listeners.size());
        for (auto& [id, l] : s.listeners)
            copy.push_back(l);
    }
    // Called outside the lock so a listener may log or unsubscribe.
    std::string line(text);
    for (auto& l : copy)
        l(level, line);
}

int Log::Subscribe(Listener listener) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::Unsubscribe(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

void Log::SetStderrLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().stderrLevel = level;
}

LogLevel Log::stderrLevel() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().stderrLevel;
}

}  // namespace engine
