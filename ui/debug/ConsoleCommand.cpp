/*
 * Carries out the lines typed into the console. Each Execute first tests the line with CanExecute
 * and returns without an answer when it is not its own, so one line can be offered to every
 * command in turn. A match acts on the engine or on the shared Console instance, then reports
 * through Answer, or through Refuse when the input is bad. Commands that take a value cut it off
 * with Argument and check it before they change any engine state.
 */
#include "ui/debug/ConsoleCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "ui/debug/Console.h"

namespace Brindle {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The registered scene whose name matches without regard to case: the console lower-cases every
// line, and scene names are capitalised.
std::string FindScene(const std::string& lowered) {
    // Only the registered name is lower-cased here, so the argument must already be. The first
    // match wins and is returned in its registered spelling; an empty result means no match.
    for (const std::string& scene : engine::SceneManager::RegisteredNames())
        if (Lower(scene) == lowered) return scene;
    return {};
}

}  // namespace

bool ConsoleCommand::CanExecute(const std::string& inputTxt, bool startsWith) const {
    for (const std::string& phrase : name) {
        if (inputTxt == phrase) return true;
        // At least one character must follow the space: for "map", "map x" passes (5 > 4), while
        // "map " and "mapx" do not.
        if (startsWith && inputTxt.size() > phrase.size() + 1 &&
            inputTxt.compare(0, phrase.size(), phrase) == 0 && inputTxt[phrase.size()] == ' ')
            return true;
    }
    return false;
}

// prefixLength counts the phrase and its space: with 4, "map  foo " leaves " foo ", trimmed to
// "foo", and a bare "map" gives an empty string.
std::string ConsoleCommand::Argument(const std::string& inputTxt, size_t prefixLength) {
    if (inputTxt.size() <= prefixLength) return {};
    std::string rest = inputTxt.substr(prefixLength);
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    rest.erase(rest.begin(), std::find_if(rest.begin(), rest.end(), notSpace));
    rest.erase(std::find_if(rest.rbegin(), rest.rend(), notSpace).base(), rest.end());
    return rest;
}

std::optional<float> ConsoleCommand::ParseFloat(const std::string& text) {
    if (text.empty()) return std::nullopt;
    float v = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so r.ptr short of the end exposes
    // trailing text. It also takes no leading '+', so "+2" is refused.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> ConsoleCommand::ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    long long v = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    // "2.5" stops at the point and is refused, as is a number too large for long long.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

void ConsoleCommand::Refuse(const std::string& text) {
    Answer(Console::colorBad + text + Console::endFormat);
}

void ConsoleCommand::Answer(const std::string& text) {
    // There is one answer slot, so a later answer replaces an earlier one.
    if (Console* c = Console::instance.get()) c->tempConsoleOutput = text;
}

void ConsoleCommand_Cls::Execute(const std::string& inputTxt) {
    if (!CanExecute(inputTxt, false)) return;
    if (Console* c = Console::instance.get()) c->ClearConsoleHistory();
    Answer("null");
}

void ConsoleCommand_Exit::Execute(const std::string& inputTxt) {
    if (!CanExecute(inputTxt, false)) return;
    Answer("Quitting the game...");
    engine::Application::Quit();
}

void ConsoleCommand_Fps::Execute(const std::string& inputTxt) {
    if (!CanExecute(inputTxt, false)) return;
    Console* c = Console::instance.get();
    if (!c) return;
    c->ToggleFps();
    Answer("FPS counter " + Console::TextFromBool(c->fpsVisible));
}

void ConsoleCommand_ListMaps::Execute(const std::string& inputTxt) {
    if (!CanExecute(inputTxt, false)) return;
    // One scene is loaded at a time: the active one.
    if (Console* c = Console::instance.get()) c->Log(engine::SceneManager::activeSceneName());
    Answer("All scenes listed");
}

void ConsoleCommand_MaxFps::Execute(const std::string& inputTxt) {
    if (!CanExecute(inputTxt, true)) return;
    // 8 is the length of "max fps" plus its space.
    const std::string arg = Argument(inputTxt, 8);
    const std::optional<long long> fps = ParseInt(arg);
    if (!fps) {
        Refuse("'" + arg + "' is not a whole number of frames per second");
        return;
    }
    // The range is checked on the long long, before the cast: 4294967297 narrowed to int first
    // would typically pass as 1.
    if (*fps < kMinFps || *fps > kMaxFps) {
        Refuse("Max FPS must be between " + std::to_string(kMinFps) + " and " + std::to_string(kMaxFps));
        return;
    }
    engine::Time::setTargetFrameRate(static_cast<int>(*fps));
    Answer("Max FPS set to " + arg);
}

void ConsoleCommand_ResetMap::Execute(const std::string& inputTxt) {
    if (!CanExecute(inputTxt, false)) return;
    const std::string scene = engine::SceneManager::activeSceneName();
    if (scene.empty() || !engine::SceneManager::LoadScene(scene)) {
        Refuse("No scene to restart");
        return;
    }
    Answer("Map " + Console::colorVariable + scene + Console::endFormat + " restarted");
    // A restart from a stopped game (scale 0) would otherwise stay frozen.
    engine::Time::setTimeScale(1.0f);
}

void ConsoleCommand_SwitchMap::Execute(const std::string& inputTxt) {
    if (!CanExecute(inputTxt, true)) return;
    const std::string arg = Argument(inputTxt, 4);
    const std::string scene = FindScene(arg);
    if (scene.empty()) {
        Refuse("There is no scene '" + arg + "'");
        return;
    }
    engine::Time::setTimeScale(1.0f);
    engine::SceneManager::LoadScene(scene);
    Answer("null");
}

void ConsoleCommand_TimeScale::Execute(const std::string& inputTxt) {
    if (!CanExecute(inputTxt, true)) return;
    // Both phrases are 10 characters long, so 11 fits either; a phrase of another length would
    // need its own prefix.
    const std::string arg = Argument(inputTxt, 11);
    const std::optional<float> scale = ParseFloat(arg);
    if (!scale) {
        Refuse("'" + arg + "' is not a number");
        return;
    }
    // Zero is accepted and stops scaled time. NaN would slip through both comparisons, but
    // ParseFloat has already turned it away.
    if (*scale < 0.0f || *scale > kMaxTimeScale) {
        Refuse("Time scale must be between 0 and " + std::to_string(static_cast<int>(kMaxTimeScale)));
        return;
    }
    engine::Time::setTimeScale(*scale);
    Answer("Time scale set to " + Console::colorVariable + arg + Console::endFormat);
}

void ConsoleCommand_Title::Execute(const std::string& inputTxt) {
    if (!CanExecute(inputTxt, false)) return;
    if (Console* c = Console::instance.get()) c->DrawStartupASCIIArt();
    Answer("null");
}

}  // namespace Brindle
