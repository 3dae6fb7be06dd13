/*
 * Drives the debug console through its commands and through timed keyboard, text and pointer
 * events, then checks its log, input line, panel and effects on the engine. The fixture installs a
 * scripted input source and two empty scenes; a test builds a console with MakeConsole, queues
 * events or calls ExecuteCommand, and advances frames with Step, Simulate or RunTo before it
 * checks. The console instance, its open and browsing flags, the clock, the scenes and the
 * key-value store are global, so setup and teardown put much of that state back. Scripted events
 * have to be queued before the frames that should deliver them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "boats/PlayerControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKit.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "ui/Cheats.h"
#include "ui/debug/Console.h"
#include "ui/debug/ConsoleCommand.h"
#include "ui/debug/ConsoleLogEntry.h"
#include "ui/debug/UnderLine.h"

namespace {

using Brindle::Console;
using engine::KeyCode;
using engine::ScriptedInputSource;

// The length of one test frame in seconds, used to turn event times into frame margins and
// tolerances.
constexpr float kDt = 1.0f / 60.0f;

// The line expected after a command was recognised: the input as it was typed, upper case
// included, in a faint white, then the result. The colour is written out here, so a change to the
// echo's colour fails the tests.
std::string Ok(const std::string& input, const std::string& output) {
    return "<color=#FFFFFF32>" + input + "</color> - " + output;
}
// Text in the console's error colour. It uses the console's own tags, so it checks which text is
// wrapped and not which colour that is.
std::string Bad(const std::string& text) {
    return Console::colorBad + text + Console::endFormat;
}

class ConsoleTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The clock is global and one test below ends with the time scale at 0, so each test
        // starts from a reset one.
        engine::Time::Reset();
        data_ = std::make_unique<testing_support::ScratchDataFolder>("console");
        // Two scenes are needed to tell a restart of the current map from a switch to another.
        // They have to be registered before one can be loaded by name.
        engine::SceneManager::Register("Game", [] {});
        engine::SceneManager::Register("Other", [] {});
        engine::SceneManager::LoadSceneNow("Game");
        // The height of 960 is the upper limit that the resize test expects for the panel.
        engine::Screen::SetSize(540, 960);
        auto src = std::make_unique<ScriptedInputSource>();
        // The raw pointer is taken before ownership moves to the input system. It stays usable for
        // queuing events until TearDown uninstalls the source.
        script_ = src.get();
        engine::InputSystem::Install(std::move(src));
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::InputSystem::Uninstall();
        // The scratch folder object is a member and outlives TearDown, so the store is closed
        // while its folder is still held.
        engine::KeyValueStore::CloseShared();
        // The cheat flags are static and would otherwise carry over into the next test.
        Cheats::alwaysPerfect = Cheats::godmode = Cheats::noAds = false;
    }

    // A log row with its shading and, when asked, its arrival flash.
    static std::shared_ptr<engine::ObjectTemplate> RowTemplate(bool withFlash) {
        // The template holds a factory that builds a fresh row on each call. It runs long after
        // RowTemplate has returned, so the flag is captured by value.
        return std::make_shared<engine::ObjectTemplate>("Row", [withFlash] {
            engine::RectTransform& rt = engine::UiKit::Fill(nullptr, "Row");
            auto* e = rt.gameObject()->AddComponent<Brindle::ConsoleLogEntry>();
            e->textField = rt.gameObject()->AddComponent<engine::Text>();
            engine::RectTransform& bg = engine::UiKit::Fill(rt.gameObject(), "Bg");
            e->background = bg.gameObject()->AddComponent<engine::Image>();
            if (withFlash) {
                engine::RectTransform& flash = engine::UiKit::Fill(rt.gameObject(), "Flash");
                e->flashImage = flash.gameObject()->AddComponent<engine::Image>();
                // The flash starts inactive, so it is seen only when the log entry itself turns it
                // on. Without a flash the entry's flashImage stays unset.
                flash.gameObject()->SetActive(false);
            }
            return rt.gameObject();
        });
    }

    // A console with its panel, as the interface builds it, minus the looks.
    Console* MakeConsole(const char* name = "Console") {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The console is added inside the scope, so it does not wake until this function returns,
        // with its holders and text fields assigned. Outside it, the console could start with
        // those fields still empty.
        engine::Engine::BuildScope scope;
        Console* c = go->AddComponent<Console>();
        // The 160 here is the panel's starting height, which the resize test reads back before it
        // presses a key.
        engine::RectTransform& holder =
            engine::UiKit::Element(go, "Holder", {0, 1}, {0, 0}, {100, 160}, {0, 1});
        c->consoleHolder = &holder;
        engine::RectTransform& fps = engine::UiKit::Element(go, "Fps", {0, 1}, {0, 0}, {100, 30}, {0, 1});
        c->fpsHolder = &fps;
        c->fpsText = fps.gameObject()->AddComponent<engine::Text>();
        // The FPS label doubles as the info area, so moving that area with the panel's height
        // moves the label.
        c->infoContents = &fps;
        engine::RectTransform& line =
            engine::UiKit::Element(holder.gameObject(), "Input", {0, 0}, {0, 0}, {100, 30});
        c->textField = line.gameObject()->AddComponent<engine::Text>();
        engine::RectTransform& under =
            engine::UiKit::Element(line.gameObject(), "Under", {0, 0}, {0, 0}, {16, 4});
        auto* u = under.gameObject()->AddComponent<Brindle::UI::UnderLine>();
        u->image = under.gameObject()->AddComponent<engine::Image>();
        c->textFieldUnderline = u;
        engine::RectTransform& history =
            engine::UiKit::Element(holder.gameObject(), "History", {0, 0}, {0, 0}, {100, 100});
        c->historyHolder = &history;
        // No row template is set here. Tests that look at shading or flashes assign one before
        // their first Step.
        return c;
    }
    // An empty log gives an empty string, so a missing line shows up as a failed comparison
    // instead of reading past the end of an empty vector.
    std::string Last(Console* c) {
        auto lines = c->LogLines();
        return lines.empty() ? std::string() : lines.back();
    }
    // Runs frames until the script's events at time `t` have been delivered and seen.
    void RunTo(float t) {
        // At least one frame runs even if the time has already passed. The margin of a frame and a
        // half makes up for rounding in the summed frame times: for t 0.05 it steps until 0.075
        // has elapsed, so an event due at 0.05 has been handled by then.
        Step();
        while (script_->elapsed() < t + 1.5 * kDt)
            Step();
    }

    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    ScriptedInputSource* script_ = nullptr;
};

TEST_F(ConsoleTest, StartsClosedWithItsBannerAndRegistersEveryCommand) {
    Console* c = MakeConsole();
    Step();
    EXPECT_EQ(Console::instance.get(), c);
    EXPECT_TRUE(Console::consoleGenerated);
    EXPECT_FALSE(Console::isEnabled);
    EXPECT_FALSE(c->consoleHolder->gameObject()->activeSelf());
    EXPECT_FALSE(c->fpsHolder->gameObject()->activeSelf());
    const std::vector<std::string> banner = {"Brindle Console 3.0a", Bad("2018"), ""};
    const auto lines = c->LogLines();
    ASSERT_GE(lines.size(), 3u);
    // Only the first three lines are compared, because the engine may have logged more after the
    // banner.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), banner);
    EXPECT_EQ(Console::commands.size(), 9u);
    EXPECT_TRUE(c->gameObject()->dontDestroyOnLoad());
}

// This needs no engine, so it runs without the fixture. A whole match must equal one of the
// command's names, and fps has two. A prefix match needs the name, a space and at least one more
// character, so "max fps30" and "max fps " are both refused.
TEST(ConsoleCommandMatch, ExactAndPrefix) {
    Brindle::ConsoleCommand_MaxFps maxFps;
    Brindle::ConsoleCommand_Fps fps;
    struct Case {
        const Brindle::ConsoleCommand* cmd;
        const char* input;
        bool startsWith, expected;
    } cases[] = {
        {&maxFps, "max fps", false, true},   {&maxFps, "max fps 30", false, false},
        {&maxFps, "max fps 30", true, true}, {&maxFps, "max fps30", true, false},
        {&maxFps, "max fps ", true, false},  {&maxFps, "max fp", true, false},
        {&fps, "fps", false, true},          {&fps, "toggle fps", false, true},
        {&fps, "fps ", false, false},        {&fps, "toggle", true, false},
        {&fps, "FPS", false, false},  // lower-casing is the console's job, before matching
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.cmd->CanExecute(k.input, k.startsWith), k.expected)
            << k.input << " prefix=" << k.startsWith;
}

TEST_F(ConsoleTest, EachCommandsOutputAndEffect) {
    Console* c = MakeConsole();
    Step();
    struct Case {
        // The rows share one console and build on each other: "FPS" switches off the counter that
        // "toggle fps" switched on, and "restart" has to bring back the scale of 2 left by "Time
        // Speed 2". Mixed case is matched in lower case but echoed as typed.
        std::string input, lastLine;
    } cases[] = {
        {"toggle fps", Ok("toggle fps", "FPS counter " + Console::wordEnabled)},
        {"FPS", Ok("FPS", "FPS counter " + Console::wordDisabled)},
        {"MAX FPS 30", Ok("MAX FPS 30", "Max FPS set to 30")},
        {"time scale 0.5",
         Ok("time scale 0.5", "Time scale set to " + Console::colorVariable + "0.5" + Console::endFormat)},
        {"Time Speed 2",
         Ok("Time Speed 2", "Time scale set to " + Console::colorVariable + "2" + Console::endFormat)},
        {"list all maps", Ok("list all maps", "All scenes listed")},
        {"restart",
         Ok("restart", "Map " + Console::colorVariable + "Game" + Console::endFormat + " restarted")},
        {"fly away", Bad("'fly away' is an invalid command")},
        {"quit", Ok("quit", "Quitting the game...")},
    };
    for (const Case& k : cases) {
        // Cleared before every command, so a quit request seen after "quit" can only have come
        // from that command.
        engine::Application::ResetQuit();
        c->ExecuteCommand(k.input);
        EXPECT_EQ(Last(c), k.lastLine) << k.input;
        EXPECT_TRUE(c->inputText.empty());
        EXPECT_TRUE(c->tempConsoleOutput.empty());
        if (k.input == "toggle fps") {
            EXPECT_TRUE(c->fpsVisible && c->fpsHolder->gameObject()->activeSelf());
        }
        if (k.input == "FPS") {
            EXPECT_FALSE(c->fpsVisible);
        }
        if (k.input == "MAX FPS 30") {
            EXPECT_EQ(engine::Time::targetFrameRate(), 30);
        }
        if (k.input == "time scale 0.5") {
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
        }
        if (k.input == "Time Speed 2") {
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
        }
        if (k.input == "list all maps") {
            auto lines = c->LogLines();
            // Scene names are logged ahead of the closing line, so one of them stands directly
            // above it.
            EXPECT_EQ(lines[lines.size() - 2], "Game");
        }
        if (k.input == "restart") {
            // A restart only requests the load. No frame runs in this loop, so the request is
            // still pending here, while the time scale is reset at once.
            EXPECT_TRUE(engine::SceneManager::hasPendingLoad());
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        }
        if (k.input == "quit") {
            EXPECT_TRUE(engine::Application::isQuitting());
        }
    }
    // The quit request is global and would otherwise still be set for the tests that follow.
    engine::Application::ResetQuit();
}

TEST_F(ConsoleTest, SwitchMapLoadsTheNamedSceneAndLogsNothing) {
    Console* c = MakeConsole();
    Step();
    // A paused game has to come out of its pause when the map changes, so the scale starts at 0 to
    // make the reset visible.
    engine::Time::setTimeScale(0.0f);
    const size_t before = c->LogLines().size();
    // Map names match regardless of case. A successful switch is silent, and the new scene becomes
    // active only in the next frame.
    c->ExecuteCommand("map OTHER");
    EXPECT_EQ(c->LogLines().size(), before);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Step();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Other");
    // The console outlived the load with its log.
    ASSERT_TRUE(Console::instance);
    EXPECT_EQ(Console::instance.get(), c);
    EXPECT_EQ(c->LogLines().size(), before);
}

TEST_F(ConsoleTest, ClsAndTitle) {
    Console* c = MakeConsole();
    Step();
    c->ExecuteCommand("time scale 1");
    c->ExecuteCommand("cls");
    // The cls command leaves no trace of itself: it is neither echoed to the log nor added to the
    // history it has just emptied.
    EXPECT_TRUE(c->LogLines().empty());
    EXPECT_TRUE(c->commandHistory.empty());
    Step();
    EXPECT_EQ(c->historyHolder->transform().childCount(), 0);
    c->ExecuteCommand("title");
    // The banner comes back without an echo of the command, so the log holds exactly its three
    // lines.
    EXPECT_EQ(c->LogLines(), (std::vector<std::string>{"Brindle Console 3.0a", Bad("2018"), ""}));
}

TEST_F(ConsoleTest, BadArgumentsAreRefusedInTheBadColourAndChangeNothing) {
    Console* c = MakeConsole();
    Step();
    // Known values are set first, so that any change made by a refused command shows up.
    engine::Time::setTargetFrameRate(60);
    engine::Time::setTimeScale(1.0f);
    // The numbers cover text, zero, negative, too large, trailing letters, a fraction, and the
    // special values nan and inf, which parse as floats yet make no usable scale. "map gam" shows
    // that part of a scene name is not enough.
    const char* lines[] = {"max fps abc",    "max fps 0",      "max fps -5",      "max fps 100000",
                           "max fps 30x",    "max fps 2.5",    "time scale fast", "time scale -1",
                           "time scale nan", "time scale inf", "time scale 1e9",  "map nowhere",
                           "map gam"};
    for (const char* line : lines) {
        c->ExecuteCommand(line);
        const std::string last = Last(c);
        // Searching backwards from position 0 is a test for a prefix: the line must be the normal
        // echo followed at once by the error colour. The wording of the message is left open.
        EXPECT_EQ(last.rfind(Ok(line, Console::colorBad), 0), 0u) << line << " -> " << last;
        EXPECT_NE(last.find(Console::endFormat), std::string::npos) << line;
        EXPECT_EQ(engine::Time::targetFrameRate(), 60) << line;
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << line;
        EXPECT_FALSE(engine::SceneManager::hasPendingLoad()) << line;
    }
    // A wrongly accepted map would become active in this frame.
    Step();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
}

TEST_F(ConsoleTest, HistoryKeepsNoRepeatsAndBrowsesWithinBounds) {
    Console* c = MakeConsole();
    Step();
    for (const char* line : {"fps", "fps", "title", "nope", "nope"})
        c->ExecuteCommand(line);
    // Only a repeat of the entry directly before is dropped, and commands that were not recognised
    // are kept as well.
    ASSERT_EQ(c->commandHistory, (std::vector<std::string>{"fps", "title", "nope"}));
    c->ExecuteCommand("fps");  // equal to an older entry, not the last: kept
    ASSERT_EQ(c->commandHistory.size(), 4u);

    // Down: newest, then older, stopping at the oldest; Up: newer, stopping at the newest.
    struct Step_ {
        KeyCode key;
        // The history is fps, title, nope, fps, at indices 0 to 3. The first Down starts at 3, the
        // next three reach 0 and the fifth stays there. Up then goes to 1, 2 and 3, and the last
        // press stays at 3.
        const char* expected;
    } steps[] = {{KeyCode::DownArrow, "fps"}, {KeyCode::DownArrow, "nope"}, {KeyCode::DownArrow, "title"},
                 {KeyCode::DownArrow, "fps"}, {KeyCode::DownArrow, "fps"},  {KeyCode::UpArrow, "title"},
                 {KeyCode::UpArrow, "nope"},  {KeyCode::UpArrow, "fps"},    {KeyCode::UpArrow, "fps"}};
    script_->Key(0.05f, KeyCode::BackQuote, 0.0f);
    float t = 0.1f;
    for (const Step_& s : steps) {
        script_->Key(t, s.key, 0.0f);
        t += 0.1f;
    }
    // The backquote opens the panel first, because the arrows browse the history only in an open
    // console.
    RunTo(0.05f);
    ASSERT_TRUE(Console::isEnabled);
    float at = 0.1f;
    for (const Step_& s : steps) {
        RunTo(at);
        at += 0.1f;
        EXPECT_TRUE(Console::commandHistoryEnabled);
        EXPECT_EQ(c->inputText, s.expected) << "at " << at;
    }
    // The index ends at the newest of the four entries.
    EXPECT_EQ(c->commandHistoryNumber(), 3);
    // Escape first stops browsing, then closes the panel.
    script_->Key(t + 0.1f, KeyCode::Escape, 0.0f).Key(t + 0.2f, KeyCode::Escape, 0.0f);
    RunTo(t + 0.1f);
    EXPECT_FALSE(Console::commandHistoryEnabled);
    EXPECT_TRUE(Console::isEnabled);
    // Stepping one frame at a time stops on the very frame that closes the panel. EscapeTaken is
    // true only around then and false one frame later, so RunTo would step past it. The time limit
    // keeps a failure from looping forever.
    while (Console::isEnabled && script_->elapsed() < t + 0.3)
        Step();
    EXPECT_FALSE(Console::isEnabled);
    EXPECT_TRUE(Console::EscapeTaken()) << "the back key leaves the console's Escape alone";
    Step();
    EXPECT_FALSE(Console::EscapeTaken());
}

TEST_F(ConsoleTest, UpStartsBrowsingAtTheNewestAndTypingStopsIt) {
    Console* c = MakeConsole();
    Step();
    c->ExecuteCommand("fps");
    c->ExecuteCommand("title");
    // Up starts from the newest entry when nothing is being browsed, just as Down does. The typed
    // x is appended to the recalled line, so leaving the history keeps its text.
    script_->Key(0.05f, KeyCode::BackQuote, 0.0f).Key(0.1f, KeyCode::UpArrow, 0.0f).Text(0.2f, "x");
    RunTo(0.1f);
    EXPECT_EQ(c->inputText, "title");
    EXPECT_TRUE(Console::commandHistoryEnabled);
    RunTo(0.2f);
    EXPECT_EQ(c->inputText, "titlex");
    EXPECT_FALSE(Console::commandHistoryEnabled);
}

TEST_F(ConsoleTest, ToggleKeysOpenAndClose) {
    MakeConsole();
    // The last argument of Key is how long the key is held. Tab is down from 0.3 to 0.5, so the Q
    // at 0.4 toggles and the one at 0.6 does not. A toggle key also delivers its character as
    // text, and that must not end up in the input line.
    script_->Key(0.05f, KeyCode::BackQuote, 0.0f)
        .Text(0.05f, "`")
        .Text(0.2f, "\xC2\xA7")  // the section sign
        .Key(0.3f, KeyCode::Tab, 0.2f)
        .Key(0.4f, KeyCode::Q, 0.0f)
        .Text(0.4f, "q")
        .Key(0.6f, KeyCode::Q, 0.0f);  // Q without Tab types, it does not toggle
    RunTo(0.05f);
    EXPECT_TRUE(Console::isEnabled);
    EXPECT_TRUE(Console::instance->inputText.empty());  // the backquote is not typed
    // The section sign arrives only as text with no key event, so the console has to recognise it
    // in the typed characters.
    RunTo(0.2f);
    EXPECT_FALSE(Console::isEnabled);
    RunTo(0.4f);
    EXPECT_TRUE(Console::isEnabled);
    EXPECT_TRUE(Console::instance->inputText.empty());
    RunTo(0.6f);
    EXPECT_TRUE(Console::isEnabled);
}

TEST_F(ConsoleTest, TypingEditsAtTheCursorAndReturnRuns) {
    Console* c = MakeConsole();
    // The cursor offset is counted back from the end of the line: 0 is the end and negative values
    // lie to the left. Inserting or backspacing before the cursor leaves it alone, while Delete
    // moves it one closer to 0.
    script_->Key(0.05f, KeyCode::BackQuote, 0.0f)
        .Text(0.1f, "fps")
        .Key(0.2f, KeyCode::LeftArrow, 0.0f)
        .Key(0.25f, KeyCode::LeftArrow, 0.0f)
        .Text(0.3f, "X")                        // fXps
        .Key(0.35f, KeyCode::Delete, 0.0f)      // fXs
        .Key(0.4f, KeyCode::Backspace, 0.0f)    // fs
        .Key(0.45f, KeyCode::RightArrow, 0.0f)  // at the end
        .Key(0.5f, KeyCode::RightArrow, 0.0f)   // stays at the end
        .Text(0.55f,
              "\xEF\x9C\x80"
              "\t")               // a function-key code and a tab: ignored
        .Text(0.6f, "\xC3\xA9");  // é
    RunTo(0.1f);
    EXPECT_EQ(c->inputText, "fps");
    // The shown line has a backslash as its prompt, which is not part of inputText.
    EXPECT_EQ(c->textField->text, "\\fps");
    RunTo(0.3f);
    EXPECT_EQ(c->inputText, "fXps");
    // Two lefts set the offset to -2. The X goes in before "ps", so the cursor is still two
    // characters from the end.
    EXPECT_EQ(c->inputOffset(), -2);
    RunTo(0.35f);
    EXPECT_EQ(c->inputText, "fXs");
    EXPECT_EQ(c->inputOffset(), -1);
    RunTo(0.4f);
    EXPECT_EQ(c->inputText, "fs");
    RunTo(0.5f);
    EXPECT_EQ(c->inputOffset(), 0);
    RunTo(0.6f);
    EXPECT_EQ(c->inputText, "fs\xC3\xA9");
    // Left past the start stops at the start; backspace there deletes nothing.
    for (int i = 0; i < 5; ++i)
        script_->Key(0.7f + 0.05f * i, KeyCode::LeftArrow, 0.0f);
    script_->Key(1.0f, KeyCode::Backspace, 0.0f);
    RunTo(1.0f);
    // The line has four bytes but three characters. The offset stops at -3, so the cursor moves by
    // whole characters and cannot land inside the accented one.
    EXPECT_EQ(c->inputOffset(), -3);
    EXPECT_EQ(c->inputText, "fs\xC3\xA9");
    // Return runs the line wherever the cursor is.
    script_->Key(1.1f, KeyCode::Delete, 0.0f)
        .Key(1.2f, KeyCode::Delete, 0.0f)
        .Key(1.3f, KeyCode::Delete, 0.0f)
        .Text(1.4f, "fps")
        .Key(1.5f, KeyCode::Return, 0.0f);
    RunTo(1.5f);
    EXPECT_EQ(Last(c), Ok("fps", "FPS counter " + Console::wordEnabled));
    EXPECT_TRUE(c->inputText.empty());
    EXPECT_EQ(c->inputOffset(), 0);
}

TEST_F(ConsoleTest, TheCursorBlinksUnderTheCharacterAtTheCursor) {
    Console* c = MakeConsole();
    // Without wrapping the text stays on one line, so a smaller x really means further left and
    // not the start of another row.
    c->textField->wrap = false;
    script_->Key(0.05f, KeyCode::BackQuote, 0.0f).Text(0.1f, "abcdef").Key(0.2f, KeyCode::LeftArrow, 0.0f);
    RunTo(0.1f);
    const float atEnd = c->textFieldUnderline->x();
    EXPECT_GT(atEnd, 0.0f);
    RunTo(0.2f);
    EXPECT_LT(c->textFieldUnderline->x(), atEnd);
    // The marker is an object of its own and is not inserted into the text, so the shown line does
    // not change as the cursor moves.
    EXPECT_EQ(c->textField->text, "\\abcdef");
    // Five blinks a second: over half a second it is seen both on and off.
    bool on = false, off = false;
    for (int i = 0; i < 30; ++i) {
        Step();
        (c->textFieldUnderline->shown() ? on : off) = true;
    }
    EXPECT_TRUE(on && off);
}

TEST_F(ConsoleTest, EngineLogReachesTheConsoleWithColours) {
    Console* c = MakeConsole();
    Step();
    engine::Log::Info("plain line");
    engine::Log::Warning("careful");
    engine::Log::Error("it broke");
    // The thread is joined before the next frame, so its message is already there when that frame
    // runs and its place as the last line is certain.
    std::thread([] { engine::Log::Error("from a worker"); }).join();
    Step();
    auto lines = c->LogLines();
    ASSERT_GE(lines.size(), 4u);
    // Only the last four lines are compared, because the banner and possibly other lines come
    // before them.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"plain line", Console::colorWarning + "careful</color>",
                                        Bad("it broke"), Bad("from a worker")}));
}

TEST_F(ConsoleTest, ASecondConsoleDestroysItselfAndTheFirstKeepsItsLog) {
    Console* first = MakeConsole("First");
    Step();
    first->Log("kept");
    const auto lines = first->LogLines();
    // The first console has to survive a scene change before the second appears, as happens when a
    // scene brings a console of its own.
    engine::SceneManager::LoadScene("Other");
    Step();
    Console* second = MakeConsole("Second");
    engine::GameObject* secondGo = second->gameObject();
    // The second console removes itself in this frame, so its pointer must not be used afterwards.
    // The check looks it up by name instead.
    Step();
    EXPECT_EQ(Console::instance.get(), first);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(first->LogLines(), lines);
    // Still nine: the second console must not register the commands again.
    EXPECT_EQ(Console::commands.size(), 9u);
    // A line logged now appears once, in the first console.
    engine::Log::Info("once");
    Step();
    EXPECT_EQ(Last(first), "once");
    // Exactly one line more. If the second console had stayed subscribed to the engine's log, the
    // line could turn up twice.
    EXPECT_EQ(first->LogLines().size(), lines.size() + 1);
    (void)secondGo;
}

TEST_F(ConsoleTest, ResizeByPageKeysAndDragWithinBounds) {
    Console* c = MakeConsole();
    script_->Key(0.05f, KeyCode::BackQuote, 0.0f).Key(0.1f, KeyCode::PageDown, 1.0f);
    RunTo(0.05f);
    EXPECT_FLOAT_EQ(c->height(), 160.0f);
    RunTo(1.2f);
    // One second of PageDown adds 256 units. The tolerance is two frames of growth, about 8.5
    // units, because press and release fall on frame boundaries.
    EXPECT_NEAR(c->height(), 160.0f + 256.0f, 256.0f * 2 * kDt);
    EXPECT_FLOAT_EQ(c->consoleHolder->sizeDelta.y, c->height());
    // The info area sits directly below the panel, so its offset is the height with the sign
    // turned.
    EXPECT_FLOAT_EQ(c->infoContents->anchoredPosition.y, -c->height());
    // Shrinking from about 416 takes under two seconds at this speed. Holding for five shows that
    // the height stops at the minimum.
    script_->Key(1.3f, KeyCode::PageUp, 5.0f);
    RunTo(6.4f);
    EXPECT_FLOAT_EQ(c->height(), Console::kMinHeight);

    // Drag: pressing at y=500 and moving down to 400 pixels grows the panel by 100 (canvas scale 1).
    script_->Press(7.0f, {50, 500});
    RunTo(7.0f);
    // The grab is called by hand because this console has no drag handle. It has to follow the
    // frame that delivered the press, as the drag is measured from the pointer's position at y
    // 500.
    c->GrabToResize();
    EXPECT_TRUE(c->resizing());
    script_->Move(7.2f, {50, 400});
    RunTo(7.2f);
    EXPECT_FLOAT_EQ(c->height(), Console::kMinHeight + 100.0f);
    script_->Move(7.3f, {50, -100000});
    RunTo(7.3f);
    EXPECT_FLOAT_EQ(c->height(), 960.0f);  // no taller than the screen
    // The release is back at y 400, yet the height stays at 960: letting go ends the drag without
    // applying one more move.
    script_->Release(7.4f, {50, 400});
    RunTo(7.4f);
    EXPECT_FALSE(c->resizing());
    EXPECT_FLOAT_EQ(c->height(), 960.0f);
    // Closed: the info area goes back to the top.
    c->DisableConsole(false);
    Step();
    EXPECT_FLOAT_EQ(c->infoContents->anchoredPosition.y, 0.0f);
}

TEST_F(ConsoleTest, F9PausesAndF10StepsOneFrame) {
    MakeConsole();
    script_->Key(0.05f, KeyCode::F9, 0.0f).Key(0.2f, KeyCode::F10, 0.0f).Key(0.4f, KeyCode::F9, 0.0f);
    RunTo(0.05f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    const float paused = engine::Time::time();
    RunTo(0.15f);
    // Scripted time keeps running during the pause while game time stands still, which is why
    // later keys still arrive.
    EXPECT_FLOAT_EQ(engine::Time::time(), paused);
    // The loop stops on the frame in which F10 sets the scale to 1. RunTo would step beyond the
    // single frame that is let through, and its effect could not be measured.
    while (engine::Time::timeScale() == 0.0f && script_->elapsed() < 0.3)
        Step();
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "F10 lets one frame run";
    const float before = engine::Time::time();
    // This is the one frame let through: game time moves by one frame length and the scale is back
    // at 0 when it ends.
    Step();
    EXPECT_NEAR(engine::Time::time() - before, kDt, 1e-5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    const float after = engine::Time::time();
    Step(3);
    EXPECT_FLOAT_EQ(engine::Time::time(), after);
    RunTo(0.4f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);  // the second F9 resumes
}

TEST_F(ConsoleTest, RowsAlternateTheirShadingAndFlashOnArrival) {
    Console* c = MakeConsole();
    c->logHistoryTemplate = RowTemplate(true);
    Step();
    c->EnableConsole();
    // The banner is cleared first, so the four lines below are rows 0 to 3 and the odd ones carry
    // the shading.
    c->ExecuteCommand("cls");
    for (const char* line : {"a", "b", "c", "d"})
        c->Log(line);
    Step();
    ASSERT_EQ(c->logHistory.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c->logHistory[i]->background->enabled(), i % 2 == 1) << i;
        EXPECT_EQ(c->logHistory[i]->transform().GetSiblingIndex(), i);
    }
    Brindle::ConsoleLogEntry* row = c->logHistory[3].get();
    EXPECT_TRUE(row->flashImage->gameObject()->activeSelf());
    // One frame into the fade the alpha is already below its starting value but still well above
    // half.
    EXPECT_LT(row->flashImage->color.a, Brindle::ConsoleLogEntry::kFlashAlpha);
    EXPECT_GT(row->flashImage->color.a, 0.5f);
    // The flash runs in unscaled time: a paused game does not hold it.
    engine::Time::setTimeScale(0.0f);
    // A whole flash lasts 0.2 s, so 0.25 s is enough even with the time scale at 0.
    Simulate(0.25f);
    EXPECT_FALSE(row->flashImage->gameObject()->activeSelf());
    // The newest row is at the bottom of the list.
    EXPECT_FLOAT_EQ(c->logHistory[3]->GetComponent<engine::RectTransform>()->anchoredPosition.y, 0.0f);
    // Positions count upwards from the newest row at 0, so the oldest of four rows sits three row
    // heights up.
    EXPECT_FLOAT_EQ(c->logHistory[0]->GetComponent<engine::RectTransform>()->anchoredPosition.y,
                    3 * c->rowHeight);
}

TEST_F(ConsoleTest, LinesThatWaitedWhileClosedFlashOnlyForWhatIsLeftOfTheirFlash) {
    Console* c = MakeConsole();
    c->logHistoryTemplate = RowTemplate(true);
    Step();
    c->ExecuteCommand("cls");
    c->Log("old");
    Simulate(0.5f);  // longer than a whole flash
    c->Log("recent");
    // The flash's time runs from when a line is logged and not from when its row is made. With
    // 0.05 of 0.2 s gone, three quarters of the alpha must be left when the console opens.
    Step(3);  // 0.05 s of the 0.2 s flash gone
    // Opening builds the rows at once, so they are checked without another frame that would fade
    // them further.
    c->EnableConsole();
    ASSERT_EQ(c->logHistory.size(), 2u);
    // This line is older than a whole flash, so its row must appear already settled.
    EXPECT_FALSE(c->logHistory[0]->flashImage->gameObject()->activeSelf());
    EXPECT_FALSE(c->logHistory[0]->flashing());
    Brindle::ConsoleLogEntry* recent = c->logHistory[1].get();
    EXPECT_TRUE(recent->flashImage->gameObject()->activeSelf());
    EXPECT_NEAR(recent->flashImage->color.a, Brindle::ConsoleLogEntry::kFlashAlpha * 0.75f, 0.02f);
    Simulate(0.2f);
    EXPECT_FALSE(recent->flashImage->gameObject()->activeSelf());
}

TEST_F(ConsoleTest, AClosedConsoleKeepsEveryLineAndLaysThemOutWhenItOpens) {
    Console* c = MakeConsole();
    c->logHistoryTemplate = RowTemplate(false);
    Step();
    ASSERT_FALSE(c->isEnabled);
    c->ExecuteCommand("cls");
    // More than the log holds, so the oldest rows go and every survivor's place moves.
    const size_t total = Console::kMaxLogRows + 7;
    for (size_t i = 0; i < total; ++i)
        engine::Log::Info("coin missed ", i);
    Step(3);
    // Closed, the lines wait as text: no row objects are made for a panel nobody sees.
    EXPECT_TRUE(c->logHistory.empty());
    EXPECT_EQ(c->historyHolder->transform().childCount(), 0);
    EXPECT_EQ(c->waitingLines(), Console::kMaxLogRows);
    ASSERT_EQ(c->LogLines().size(), Console::kMaxLogRows);
    EXPECT_EQ(c->LogLines().front(), "coin missed 7");
    EXPECT_EQ(c->LogLines().back(), "coin missed " + std::to_string(total - 1));

    // Opening turns the waiting text into rows, and that must neither change, lose nor reorder a
    // line, so the log is compared before and after.
    const std::vector<std::string> before = c->LogLines();
    c->EnableConsole();
    ASSERT_EQ(c->logHistory.size(), Console::kMaxLogRows);
    EXPECT_EQ(c->waitingLines(), 0u);
    EXPECT_EQ(c->LogLines(), before);
    EXPECT_EQ(c->historyHolder->transform().childCount(), static_cast<int>(Console::kMaxLogRows));
    const int n = static_cast<int>(c->logHistory.size());
    for (int i = 0; i < n; ++i) {
        Brindle::ConsoleLogEntry* row = c->logHistory[i].get();
        ASSERT_NE(row, nullptr);
        // Each row's place follows from its distance to the newest one: the last has 0 and the
        // first has n - 1 row heights.
        EXPECT_FLOAT_EQ(row->GetComponent<engine::RectTransform>()->anchoredPosition.y,
                        static_cast<float>(n - 1 - i) * c->rowHeight)
            << i;
        // Shading follows the row's place among its siblings, so it has to be right even for rows
        // that were laid out together.
        EXPECT_EQ(row->background->enabled(), row->transform().GetSiblingIndex() % 2 == 1) << i;
    }
    // Lines arriving while it is open are laid out in the frame they arrive.
    c->Log("open");
    Step();
    EXPECT_FLOAT_EQ(c->logHistory.back()->GetComponent<engine::RectTransform>()->anchoredPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(c->logHistory.front()->GetComponent<engine::RectTransform>()->anchoredPosition.y,
                    static_cast<float>(Console::kMaxLogRows - 1) * c->rowHeight);
}

TEST_F(ConsoleTest, TheLogKeepsItsNewestRowsOnly) {
    // Open and closed alike: rows made while open, lines waiting while closed, then open again
    // so the waiting ones join the rows; the oldest go either way.
    for (bool startOpen : {true, false}) {
        SCOPED_TRACE(startOpen ? "open" : "closed");
        // Only one console can live at a time, so each pass builds its own and destroys it at the
        // end.
        Console* c = MakeConsole(startOpen ? "Open" : "Closed");
        Step();
        c->ExecuteCommand("cls");
        if (startOpen) c->EnableConsole();
        for (size_t i = 0; i < Console::kMaxLogRows / 2; ++i)
            c->Log(static_cast<int>(i));
        // The first half of the lines was logged in the starting state and the rest are logged in
        // the opposite one, so the limit has to hold across rows and waiting text together.
        if (startOpen)
            c->DisableConsole(false);
        else
            c->EnableConsole();
        for (size_t i = Console::kMaxLogRows / 2; i < Console::kMaxLogRows + 20; ++i)
            c->Log(static_cast<int>(i));
        c->EnableConsole();
        Step();
        ASSERT_EQ(c->logHistory.size(), Console::kMaxLogRows);
        const std::vector<std::string> lines = c->LogLines();
        // Twenty lines more than the limit were logged, so 0 to 19 are gone and line i reads i +
        // 20.
        for (size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(lines[i], std::to_string(i + 20)) << i;
        EXPECT_EQ(c->historyHolder->transform().childCount(), static_cast<int>(Console::kMaxLogRows));
        c->Log(2.5f);
        EXPECT_EQ(Last(c), "2.5");
        engine::Object::Destroy(c->gameObject());
        // Destruction takes effect during a frame. Without this one the next pass's console could
        // find the old one still in place and remove itself.
        Step();
    }
}

TEST_F(ConsoleTest, FpsLabelReadsTheSmoothedRate) {
    Console* c = MakeConsole();
    Step();
    c->ExecuteCommand("fps");
    // The rate is smoothed, so it needs a few seconds of even frames to settle close to 60.
    Simulate(3.0f);
    EXPECT_NEAR(c->fps, 60.0f, 0.5f);
    EXPECT_EQ(c->fpsText->text, "FPS 60");
}

TEST_F(ConsoleTest, F8WithoutAWindowSaysSoAndCountsNothing) {
    Console* c = MakeConsole();
    script_->Key(0.05f, KeyCode::F8, 0.0f);
    // The fixture opens no window, so the screenshot must fail with a message. The counter is not
    // even created, so a failed shot uses up no number.
    RunTo(0.05f);
    EXPECT_EQ(Last(c), Bad("Screenshots need a window"));
    EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("ShotsTaken"));
}

TEST_F(ConsoleTest, F8SavesNumberedShotsAndCountsThem) {
    engine::WindowOptions o;
    o.width = o.height = 64;
    o.hidden = true;
    // A small hidden window without vertical sync gives a real GL context without showing anything
    // or waiting for the display.
    o.vsync = false;
    auto window = engine::Window::Create(o);
    ASSERT_TRUE(window) << "no GL context (SDL_VIDEODRIVER=offscreen is set by ctest)";
    auto backend = std::make_unique<engine::GlRenderBackend>(*window, 64, 64);
    ASSERT_TRUE(backend->ok());
    engine::RenderSystem::Install(std::move(backend));
    // The stored count is that of shots already taken, so from 4 the next two are numbered 5 and 6
    // and the count ends at 6.
    engine::KeyValueStore::Shared().SetInt("ShotsTaken", 4);
    Console* c = MakeConsole();
    script_->Key(0.05f, KeyCode::F8, 0.0f).Key(0.15f, KeyCode::F8, 0.0f);
    RunTo(0.15f);
    EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("ShotsTaken"), 6);
    auto lines = c->LogLines();
    // Gives a line's index, or the size of the log when it is absent. The first comparison alone
    // would pass with shot 6 missing, so the second one checks that its line is really there.
    const auto at = [&](const char* line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("Screenshot 5 saved"), at("Screenshot 6 saved"));
    EXPECT_LT(at("Screenshot 6 saved"), static_cast<long>(lines.size()));
    EXPECT_TRUE(std::filesystem::exists(data_->path() / "Shot_5.png"));
    EXPECT_TRUE(std::filesystem::exists(data_->path() / "Shot_6.png"));
    // The order matters: the objects go first, then the backend, which was built on this window,
    // and the window last. The window is local and would be gone before TearDown runs, so this
    // cannot be left to the fixture.
    engine::Engine::Get().Reset();
    engine::RenderSystem::Uninstall();
    window.reset();
}

}  // namespace
