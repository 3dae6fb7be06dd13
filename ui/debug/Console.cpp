/*
 * Runs a debug console: a panel of log rows with a command line, an FPS readout and keys for
 * pausing, stepping and screenshots. Update drives it once a frame, first taking in queued engine
 * log lines, then the toggle keys, then editing and redrawing while the panel is open. Lines that
 * arrive while it is closed wait as plain text and become rows at the next opening. An entered
 * line goes to all commands, and what they leave in tempConsoleOutput is logged as the answer.
 */
#include "ui/debug/Console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiKit.h"
#include "ui/debug/ConsoleCommand.h"
#include "ui/debug/ConsoleLogEntry.h"
#include "ui/debug/UnderLine.h"

namespace Brindle {

using engine::Input;
using engine::KeyCode;

namespace {

// The section sign. Typed as text it opens and closes the console just as the backquote key does,
// and HandleTyping keeps it out of the command line.
constexpr char32_t kSection = 0x00A7;

// Turns UTF-8 into code points, so that the cursor and deletion work on whole characters instead
// of bytes. The lead byte tells how many bytes follow, and each of those adds six bits: in C3 A9
// the lead keeps its low five bits, 3, and 3 * 64 + 0x29 gives 0xE9. A sequence cut off by the end
// of the text, or with a wrong following byte, is passed over one byte at a time.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            ++i;  // a broken byte: skip it
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        i += ok ? extra + 1 : 1;
        if (ok) out.push_back(cp);
    }
    return out;
}

// The reverse of Decode; the size of the code point decides between one and four bytes. 0xA7 lies
// in the two-byte range and becomes C2 A7.
std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, so the bytes of non-ASCII text
    // must come in as unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The platform's arrow-key codes that some keyboards send as characters.
bool IsFunctionKeyCode(char32_t c) {
    return c >= 0xF700 && c <= 0xF703;
}

}  // namespace

// The mutex and the queue are shared because the log listener keeps its own references to them. A
// thread still inside the listener while the console is destroyed then works on live objects.
Console::Console()
    : pendingMutex_(std::make_shared<std::mutex>()), pending_(std::make_shared<std::deque<Pending>>()) {}

Console::~Console() = default;

void Console::Awake() {
    // A second console removes itself before claiming anything. It does not set mine_, so its
    // OnDestroy leaves the first console's instance, flags and commands alone.
    if (instance && instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    mine_ = true;
    // Forced, because the plain call returns early when the console already counts as closed and
    // would leave the holder as it was.
    DisableConsole(true);
    GenerateCommands();
    consoleGenerated = true;

    // The engine's log, every level; lines from other threads wait for the next frame here.
    logListener_ = engine::Log::Subscribe(
        [mutex = pendingMutex_, queue = pending_](engine::LogLevel level, const std::string& text) {
            std::lock_guard<std::mutex> lock(*mutex);
            queue->push_back({level, text});
        });

    DrawStartupASCIIArt();
    HideFPS();
    engine::Object::DontDestroyOnLoad(gameObject());
}

void Console::OnDestroy() {
    if (!mine_) return;
    engine::Log::Unsubscribe(logListener_);
    logListener_ = -1;
    if (instance.get() == this) instance = nullptr;
    consoleGenerated = false;
    isEnabled = false;
    commandHistoryEnabled = false;
    commands.clear();
}

void Console::GenerateCommands() {
    commands.clear();
    commands.push_back(std::make_unique<ConsoleCommand_Cls>());
    commands.push_back(std::make_unique<ConsoleCommand_Exit>());
    commands.push_back(std::make_unique<ConsoleCommand_Fps>());
    commands.push_back(std::make_unique<ConsoleCommand_ListMaps>());
    commands.push_back(std::make_unique<ConsoleCommand_MaxFps>());
    commands.push_back(std::make_unique<ConsoleCommand_ResetMap>());
    commands.push_back(std::make_unique<ConsoleCommand_SwitchMap>());
    commands.push_back(std::make_unique<ConsoleCommand_TimeScale>());
    commands.push_back(std::make_unique<ConsoleCommand_Title>());
}

void Console::DrawStartupASCIIArt() {
    Log("Brindle Console " + version);
    Log(colorBad + "2018" + endFormat);
    Log(std::string());
}

void Console::Update() {
    DrainLogQueue();
    transform().SetAsFirstSibling();

    const std::u32string typed = Decode(Input::inputString());
    const bool toggle = Input::GetKeyDown(KeyCode::BackQuote) ||
                        (Input::GetKey(KeyCode::Tab) && Input::GetKeyDown(KeyCode::Q)) ||
                        typed.find(kSection) != std::u32string::npos;
    if (toggle) {
        if (!isEnabled)
            EnableConsole();
        else
            DisableConsole(false);
    } else if (isEnabled) {
        if (Input::GetKeyDown(KeyCode::Escape)) {
            // Noted for EscapeTaken. The first press leaves history browsing, and only the next
            // one closes the panel.
            escapeFrame_ = engine::Time::frameCount();
            if (commandHistoryEnabled)
                DisableCommandHistory();
            else
                DisableConsole(false);
        }
        // Asked again, since Escape may just have closed the panel.
        if (isEnabled) {
            HandleTyping();
            HandleCursorKeys();
            HandleHistoryKeys();
            HandleResize();
            Redraw();
        }
    }

    const float dt = engine::Time::unscaledDeltaTime();
    // A running average that moves a tenth of the way to the newest frame time, so the number
    // stays readable. From 0.020 s, a frame of 0.010 s gives 0.019 s, shown as 53 FPS. Unscaled
    // time keeps it going while the game is paused.
    deltaTime_ += (dt - deltaTime_) * 0.1f;
    fps = deltaTime_ > 0.0f ? 1.0f / deltaTime_ : 0.0f;
    if (fpsVisible && fpsText) fpsText->text = "FPS " + std::to_string(static_cast<long>(std::lround(fps)));

    HandleTimeKeys();

    // Moved down by the panel's height while it is open, so the panel does not cover it.
    if (infoContents)
        infoContents->anchoredPosition = isEnabled ? engine::Vector2{0, -height_} : engine::Vector2{0, 0};
    // A closed panel draws no rows: they are laid out when it opens.
    if (rowsDirty_ && isEnabled) LayoutRows();
}

void Console::HandleTyping() {
    std::u32string typed = Decode(Input::inputString());
    // Desktop keyboards report these as keys rather than text.
    if (Input::GetKeyDown(KeyCode::Backspace) && typed.find(U'\b') == std::u32string::npos)
        typed.push_back(U'\b');
    if (Input::GetKeyDown(KeyCode::Return) && typed.find_first_of(U"\n\r") == std::u32string::npos)
        typed.push_back(U'\n');
    for (char32_t c : typed) {
        if (c == U'\b') {
            DeleteBeforeCursor();
            DisableCommandHistory();
        } else if (c == U'\n' || c == U'\r') {
            // This empties the line, so characters after the line break in the same frame begin a
            // new command.
            ExecuteCommand(inputText);
        } else if (c == U'`' || c == kSection || IsFunctionKeyCode(c) || c < 0x20 || c == 0x7F) {
            // Toggle characters, arrow codes and control characters would otherwise end up as text
            // in the command.
            continue;
        } else {
            InsertAtCursor(c);
            DisableCommandHistory();
        }
    }
}

// inputOffset_ counts back from the end: 0 is behind the last character, -1 before it. It needs no
// change here, as the text after the cursor stays the same length: "abc" with -1 takes x at index
// 2, giving "abxc" with the cursor still before c.
void Console::InsertAtCursor(char32_t c) {
    std::u32string s = Decode(inputText);
    const int at = static_cast<int>(s.size()) + inputOffset_;
    s.insert(s.begin() + at, c);
    inputText = Encode(s);
}

void Console::DeleteBeforeCursor() {
    std::u32string s = Decode(inputText);
    const int at = static_cast<int>(s.size()) + inputOffset_;
    // At the start of the line there is nothing to delete.
    if (at <= 0) return;
    s.erase(s.begin() + at - 1);
    inputText = Encode(s);
}

void Console::DeleteAtCursor() {
    std::u32string s = Decode(inputText);
    const int at = static_cast<int>(s.size()) + inputOffset_;
    // An offset of 0 means the cursor is behind the last character, with nothing under it to
    // delete.
    if (inputOffset_ >= 0 || at < 0) return;
    s.erase(s.begin() + at);
    inputText = Encode(s);
    ++inputOffset_;  // the same place, counted from the shorter end
}

void Console::HandleCursorKeys() {
    const int length = static_cast<int>(Decode(inputText).size());
    if (Input::GetKeyDown(KeyCode::Delete)) DeleteAtCursor();
    if (Input::GetKeyDown(KeyCode::LeftArrow)) inputOffset_ = std::max(inputOffset_ - 1, -length);
    if (Input::GetKeyDown(KeyCode::RightArrow)) inputOffset_ = std::min(inputOffset_ + 1, 0);
}

void Console::HandleHistoryKeys() {
    if (commandHistory.empty()) return;
    const int newest = static_cast<int>(commandHistory.size()) - 1;
    bool moved = false;
    if (Input::GetKeyDown(KeyCode::DownArrow)) {
        // The first press of either arrow only enters browsing at the newest command; later
        // presses move from there. With three commands stored, it shows index 2.
        if (!commandHistoryEnabled)
            EnableCommandHistory();
        else
            commandHistoryNumber_ = std::max(commandHistoryNumber_ - 1, 0);
        moved = true;
    } else if (Input::GetKeyDown(KeyCode::UpArrow)) {
        if (!commandHistoryEnabled)
            EnableCommandHistory();
        else
            commandHistoryNumber_ = std::min(commandHistoryNumber_ + 1, newest);
        moved = true;
    }
    if (moved) {
        commandHistoryNumber_ = std::clamp(commandHistoryNumber_, 0, newest);
        // The recalled command replaces whatever was typed. Editing it turns browsing off, so the
        // next arrow press begins at the newest command again.
        inputText = commandHistory[commandHistoryNumber_];
        inputOffset_ = 0;
    }
}

void Console::GrabToResize() {
    // The height and mouse position at the grab are kept, and HandleResize works from them on each
    // frame, so small rounding errors do not add up during a drag.
    resizing_ = true;
    origHeight_ = height_;
    origMousePosition_ = Input::mousePosition();
}

void Console::HandleResize() {
    if (resizing_) {
        if (!Input::GetMouseButton(0)) {
            resizing_ = false;
        } else {
            const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
            // Mouse pixels are divided by the canvas scale to get canvas units: 100 pixels
            // downward at scale 2 make the panel 50 units taller.
            SetHeight(origHeight_ + (origMousePosition_.y - Input::mousePosition().y) / scale);
        }
    }
    const float dt = engine::Time::unscaledDeltaTime();
    if (Input::GetKey(KeyCode::PageDown)) SetHeight(height_ + kPageSpeed * dt);
    if (Input::GetKey(KeyCode::PageUp)) SetHeight(height_ - kPageSpeed * dt);
}

void Console::SetHeight(float h) {
    const float screen = canvas ? canvas->canvasSize().y : static_cast<float>(engine::Screen::height());
    // The upper limit is raised to kMinHeight when the screen is smaller, because std::clamp needs
    // its low bound not to exceed its high one.
    height_ = std::clamp(h, kMinHeight, std::max(kMinHeight, screen));
}

void Console::HandleTimeKeys() {
    ReportScreenshot();
    // Ends the step begun by F10 on the previous call. Standing before the key checks, it gives
    // the game one frame at normal speed before time stops again.
    if (stepping_) {
        engine::Time::setTimeScale(0.0f);
        stepping_ = false;
    }
    if (Input::GetKeyDown(KeyCode::F9)) {
        // Any running speed becomes 0, and resuming goes to 1; a different scale set earlier is
        // not restored.
        engine::Time::setTimeScale(engine::Time::timeScale() > 0.0f ? 0.0f : 1.0f);
    } else if (Input::GetKeyDown(KeyCode::F10)) {
        engine::Time::setTimeScale(1.0f);
        stepping_ = true;
    }
    if (Input::GetKeyDown(KeyCode::F8)) TakeScreenshot();
}

void Console::TakeScreenshot() {
    auto* rs = engine::RenderSystem::instance();
    auto* gl = rs ? dynamic_cast<engine::GlRenderBackend*>(&rs->backend()) : nullptr;
    if (!gl || !gl->ok()) {
        Log(colorBad + "Screenshots need a window" + endFormat);
        return;
    }
    engine::KeyValueStore& store = engine::KeyValueStore::Shared();
    const int64_t count = store.GetInt("ShotsTaken", 0) + 1;
    // The count is stored before the picture is written, so a failed shot uses up its number too.
    // With 4 stored, the next file is Shot_5.png.
    store.SetInt("ShotsTaken", count);
    const std::string file = "Shot_" + std::to_string(count) + ".png";
    // Written by the renderer once this frame is drawn, beside the saves.
    gl->RequestScreenshot(engine::DataFolder::FullPath("/" + file));
    // The renderer writes it at the end of this frame; the next frame says how that went.
    pendingShot_ = count;
}

void Console::ReportScreenshot() {
    if (pendingShot_ <= 0) return;
    auto* rs = engine::RenderSystem::instance();
    auto* gl = rs ? dynamic_cast<engine::GlRenderBackend*>(&rs->backend()) : nullptr;
    // Still waiting for the renderer; pendingShot_ stays set and the question comes up again next
    // frame.
    if (gl && gl->screenshotPending()) return;
    if (gl && gl->lastScreenshotOk())
        Log("Screenshot " + std::to_string(pendingShot_) + " saved");
    else
        Log(colorBad + "Screenshot " + std::to_string(pendingShot_) + " could not be saved" + endFormat);
    pendingShot_ = 0;
}

void Console::Redraw() {
    if (consoleHolder) consoleHolder->sizeDelta.y = height_;
    if (textField) {
        if (textFieldUnderline) {
            // The underline sits under the character at the cursor: measure the text before it,
            // once per change of the line or the cursor.
            if (!cursorMeasured_ || inputText != oldInputText || inputOffset_ != oldInputOffset_) {
                const std::u32string s = Decode(inputText);
                const int at =
                    std::clamp(static_cast<int>(s.size()) + inputOffset_, 0, static_cast<int>(s.size()));
                // The visible field doubles as the measuring tool: it briefly holds just the text
                // up to the cursor. For "abc" with offset -1 that is the prompt and "ab". The full
                // line is put back below, before this method returns.
                textField->text = "\\" + Encode(s.substr(0, at));
                cursorX_ = textField->preferredSize().x;
                cursorMeasured_ = true;
            }
            // Changes about every fifth of a second: 0.4 s rounds to 2 and shows the underline,
            // 0.6 s rounds to 3 and hides it. Unscaled time keeps it blinking during a pause.
            const bool blinkOn = std::lround(engine::Time::unscaledTime() * 5.0f) % 2 == 0;
            textFieldUnderline->Place(cursorX_, blinkOn && isEnabled);
        }
        textField->text = "\\" + inputText;
    }
    oldInputText = inputText;
    oldInputOffset_ = inputOffset_;
}

void Console::EnableConsole() {
    if (isEnabled) return;
    isEnabled = true;
    if (consoleHolder) consoleHolder->gameObject()->SetActive(true);
    // Must come before the layout, so that the lines which arrived while the panel was closed get
    // their places in the same pass.
    MakeWaitingRows();
    if (rowsDirty_) LayoutRows();
    resizing_ = false;
    DisableCommandHistory();
    Redraw();
    RefreshFps();
}

void Console::DisableConsole(bool forceDisable) {
    if (!forceDisable && !isEnabled) return;
    isEnabled = false;
    if (consoleHolder) consoleHolder->gameObject()->SetActive(false);
    // With isEnabled already false, this also hides the cursor underline.
    Redraw();
    RefreshFps();
}

void Console::RefreshFps() {
    // Follows fpsVisible alone, so the readout can stay on screen while the console is closed.
    if (fpsHolder) fpsHolder->gameObject()->SetActive(fpsVisible);
}

void Console::ToggleFps() {
    if (fpsVisible)
        HideFPS();
    else
        DisplayFPS();
}

void Console::DisplayFPS() {
    fpsVisible = true;
    RefreshFps();
}

void Console::HideFPS() {
    fpsVisible = false;
    RefreshFps();
}

bool Console::EscapeTaken() {
    // True for the rest of the frame in which Update handled Escape, so other code can leave that
    // key press alone. Asked before the console's Update has run, it still answers false.
    return escapeFrame_ == engine::Time::frameCount();
}

std::string Console::TextFromBool(bool value) {
    return value ? wordEnabled : wordDisabled;
}

void Console::DrainLogQueue() {
    // Swapped with a kept buffer: most frames log nothing, and a fresh deque allocates even empty.
    {
        // The lock covers only the swap. Making rows happens outside it, so an engine log line
        // caused by that work can enter the queue without a deadlock, and it is shown next frame.
        std::lock_guard<std::mutex> lock(*pendingMutex_);
        if (pending_->empty()) return;
        drained_.swap(*pending_);
    }
    for (const Pending& p : drained_) {
        switch (p.level) {
            case engine::LogLevel::Error:
                Log(colorBad + p.text + endFormat);
                break;
            case engine::LogLevel::Warning:
                Log(colorWarning + p.text + "</color>");
                break;
            default:
                Log(p.text);
        }
    }
    // The next swap hands this buffer to the listener as its queue, so lines left in it would be
    // logged twice.
    drained_.clear();
}

void Console::Log(const std::string& text) {
    const float now = engine::Time::unscaledTime();
    // With the panel closed, a line costs no game object. Its arrival time is kept so that the
    // flash of a row made later still counts from then.
    if (isEnabled) {
        MakeRow(text, now);
    } else {
        waiting_.push_back({text, now});
    }
    // Rows and waiting lines share one limit. Made rows go first, since they arrived before the
    // lines still waiting.
    while (logHistory.size() + waiting_.size() > kMaxLogRows)
        DropOldest();
    // Laid out once a frame (in Update), not once a line: a race logs a line for every coin missed.
    rowsDirty_ = true;
}

void Console::MakeRow(const std::string& text, float arrivedAt) {
    engine::GameObject* parent = historyHolder ? historyHolder->gameObject() : gameObject();
    engine::GameObject* row = nullptr;
    if (logHistoryTemplate) row = logHistoryTemplate->Instantiate(parent);
    ConsoleLogEntry* entry = row ? row->GetComponent<ConsoleLogEntry>() : nullptr;
    if (!entry) {
        // No template (a bare console): a row of plain text still keeps the line.
        if (row) engine::Object::Destroy(row);
        engine::RectTransform& rt =
            engine::UiKit::Element(parent, "LogRow", {0, 0}, {0, 0}, {100, rowHeight});
        entry = rt.gameObject()->AddComponent<ConsoleLogEntry>();
        // The entry needs its text component before SetText is called below.
        entry->textField = rt.gameObject()->AddComponent<engine::Text>();
        row = rt.gameObject();
    }
    row->SetActive(true);
    entry->index = static_cast<int>(logHistory.size());
    entry->SetText(text);
    logHistory.emplace_back(entry);
    entry->StartFlashFrom(arrivedAt);
}

void Console::MakeWaitingRows() {
    // Oldest first, after the rows already made, so the order is the order of arrival.
    while (!waiting_.empty()) {
        MakeRow(waiting_.front().text, waiting_.front().arrivedAt);
        waiting_.pop_front();
    }
    rowsDirty_ = true;
}

void Console::DropOldest() {
    if (logHistory.empty()) {
        if (!waiting_.empty()) waiting_.pop_front();
        return;
    }
    if (ConsoleLogEntry* old = logHistory.front().get()) {
        // Taken out of the holder at once, because LayoutRows shades rows by their place among its
        // children.
        old->transform().SetParent(nullptr, false);
        engine::Object::Destroy(old->gameObject());
    }
    // Removed even when the row object is already gone; otherwise the loop in Log would not come
    // to an end.
    logHistory.erase(logHistory.begin());
}

void Console::Log(int value) {
    Log(std::to_string(value));
}

void Console::Log(float value) {
    std::ostringstream os;
    // A stream drops trailing zeros, so 0.5 logs as "0.5", where std::to_string would give
    // "0.500000".
    os << value;
    Log(os.str());
}

void Console::LayoutRows() {
    rowsDirty_ = false;
    const int n = static_cast<int>(logHistory.size());
    for (int i = 0; i < n; ++i) {
        ConsoleLogEntry* e = logHistory[i].get();
        if (!e) continue;
        if (auto* rt = e->GetComponent<engine::RectTransform>()) {
            // Newest at the bottom of the list, older ones above it.
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 0};
            rt->pivot = {0, 0};
            rt->sizeDelta = {0, rowHeight};
            // With three rows, the first sits two row heights up, the second one and the last at
            // 0.
            rt->anchoredPosition = {0, (n - 1 - i) * rowHeight};
        }
    }
    // The shading goes by place among the siblings, counted in one pass: once the oldest row has
    // gone, every row's remembered place is off by one and asking each in turn would search.
    engine::GameObject* holder = historyHolder ? historyHolder->gameObject() : gameObject();
    int place = 0;
    for (engine::Transform* child : holder->transform().children()) {
        if (auto* e = child->gameObject()->GetComponent<ConsoleLogEntry>(); e && !e->isDestroying())
            e->SetShaded(place % 2 == 1);
        ++place;
    }
}

std::vector<std::string> Console::LogLines() const {
    std::vector<std::string> lines;
    for (const auto& e : logHistory)
        if (e && e->textField) lines.push_back(e->textField->text);
    // Waiting lines are newer than the rows, so adding them last keeps the order of arrival,
    // whether or not the panel has been opened.
    for (const Waiting& w : waiting_)
        lines.push_back(w.text);
    return lines;
}

void Console::LogCommand(const std::string& txt) {
    // Repeating the same command in a row stores it once, so browsing does not stop on copies.
    if (commandHistory.empty() || commandHistory.back() != txt) commandHistory.push_back(txt);
}

void Console::EnableCommandHistory() {
    commandHistoryEnabled = true;
    commandHistoryNumber_ = commandHistory.empty() ? 0 : static_cast<int>(commandHistory.size()) - 1;
}

void Console::DisableCommandHistory() {
    commandHistoryEnabled = false;
}

void Console::ClearConsoleHistory() {
    for (const auto& e : logHistory)
        if (e) {
            e->transform().SetParent(nullptr, false);
            engine::Object::Destroy(e->gameObject());
        }
    logHistory.clear();
    waiting_.clear();
    // ExecuteCommand stores a line before running it, so a command that calls this method also
    // loses its own entry.
    commandHistory.clear();
    commandHistoryNumber_ = 0;
    commandHistoryEnabled = false;
}

void Console::ExecuteCommand(const std::string& txt) {
    if (txt.empty()) return;
    LogCommand(txt);
    // Cleared first, so that an empty text after the loop means no command answered.
    tempConsoleOutput.clear();
    const std::string lowered = Lower(txt);
    // There is no lookup by name: each command gets the whole lowered line and decides itself
    // whether it is meant, and the loop does not stop at the first answer.
    for (size_t i = 0; i < commands.size(); ++i)
        if (commands[i]) commands[i]->Execute(lowered);
    const std::string result = FormatCommandOutput(txt, tempConsoleOutput);
    if (!result.empty()) Log(result);
    resizing_ = false;
    DisableCommandHistory();
    tempConsoleOutput.clear();
    inputOffset_ = 0;
    // Cleared last, because HandleTyping passes inputText itself as txt and the answer above still
    // needs it.
    inputText.clear();
}

// An empty output means no command took the line, and "null" means one did but has nothing to say,
// so nothing is logged. Any other output follows the line as it was typed, with its capitals, not
// the lowered copy.
std::string Console::FormatCommandOutput(const std::string& currentInput,
                                         const std::string& commandOutput) const {
    if (commandOutput.empty()) return colorBad + "'" + currentInput + "' is an invalid command" + endFormat;
    if (commandOutput == "null") return {};
    return "<color=#FFFFFF32>" + currentInput + "</color> - " + commandOutput;
}

}  // namespace Brindle
