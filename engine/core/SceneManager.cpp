/*
 * Keeps the table of scene builders and carries out loads, and holds the application's quit, focus
 * and pause flags. LoadScene() only notes a name, and a later request replaces an earlier one.
 * RunPendingLoad() then unloads the old objects before it calls the builder. All scene bookkeeping
 * sits in one shared SceneState.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct SceneState {
    // The transparent comparator lets lookups take a string_view without making a string.
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::string active;
    std::string pending;
    bool hasPending = false;
    bool held = false;
    int loads = 0;
};

// Built on first use, so registering from another file's static initialiser works in any order.
SceneState& State() {
    static SceneState s;
    return s;
}

}  // namespace

// Registering a name again replaces its builder.
void SceneManager::Register(std::string name, Builder builder) {
    State().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return State().builders.count(name) > 0;
}

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : State().builders)
        names.push_back(name);
    return names;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("LoadScene: no scene named \"", name, "\"");
        return false;
    }
    State().pending = std::string(name);
    State().hasPending = true;
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name)) return false;
    RunPendingLoad();
    return true;
}

const std::string& SceneManager::activeSceneName() {
    return State().active;
}

int SceneManager::loadCount() {
    return State().loads;
}

bool SceneManager::hasPendingLoad() {
    // RunPendingLoad() does not look at held, which is how LoadSceneNow() gets through a hold;
    // code that honours the hold has to ask here first.
    return State().hasPending && !State().held;
}

void SceneManager::HoldPendingLoads(bool hold) {
    State().held = hold;
}

const std::string& SceneManager::pendingSceneName() {
    static const std::string none;
    // The pending text outlives its load, so the flag decides whether it counts.
    return State().hasPending ? State().pending : none;
}

void SceneManager::RunPendingLoad() {
    SceneState& s = State();
    if (!s.hasPending) return;
    // Cleared before the builder runs, so a LoadScene() made by the builder stays queued for
    // later.
    s.hasPending = false;
    std::string name = s.pending;
    Engine::Get().UnloadSceneObjects();
    s.active = name;
    // Counted before the builder is called, so the builder sees its own load included.
    s.loads++;
    auto it = s.builders.find(name);
    if (it != s.builders.end()) {
        Engine::BuildScope scope;
        it->second();
    }
}

void SceneManager::ClearRegistry() {
    SceneState& s = State();
    s.builders.clear();
    s.active.clear();
    s.pending.clear();
    s.hasPending = false;
    s.held = false;
    s.loads = 0;
}

bool Application::quitting_ = false;
bool Application::focused_ = true;
bool Application::paused_ = false;

void Application::Quit() {
    quitting_ = true;
}
bool Application::isQuitting() {
    return quitting_;
}
// Restores focus and pause as well as the quit flag.
void Application::ResetQuit() {
    quitting_ = false;
    focused_ = true;
    paused_ = false;
}
bool Application::isFocused() {
    return focused_;
}
bool Application::isPaused() {
    return paused_;
}

}  // namespace engine
