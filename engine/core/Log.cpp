#include "engine/core/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace {

using ListenerList = std::vector<std::pair<int, Log::Listener>>;

struct LogState {
    std::mutex mutex;
    // Replaced whole on (un)subscribing, so a line takes the list with one count instead of a copy
    // of every listener: a race logs a line for every coin missed.
    std::shared_ptr<const ListenerList> listeners = std::make_shared<const ListenerList>();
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
    std::shared_ptr<const ListenerList> listeners;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (level >= s.stderrLevel)
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), (int)text.size(), text.data());
        listeners = s.listeners;
    }
    if (listeners->empty()) return;
    // Called outside the lock so a listener may log or unsubscribe.
    std::string line(text);
    for (auto& [id, l] : *listeners)
        l(level, line);
}

int Log::Subscribe(Listener listener) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    auto next = std::make_shared<ListenerList>(*s.listeners);
    next->emplace_back(id, std::move(listener));
    s.listeners = std::move(next);
    return id;
}

void Log::Unsubscribe(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto next = std::make_shared<ListenerList>(*s.listeners);
    std::erase_if(*next, [id](auto& p) { return p.first == id; });
    s.listeners = std::move(next);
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
