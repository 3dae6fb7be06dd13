#pragma once
// The developer console: a panel over the top of the screen that the backquote key (or Tab+Q, or
// the section sign) opens in every build. It lists every line the game logs (errors in the bad
// colour), runs typed commands, shows the frame rate, and owns three keys that work whether it is
// open or not: F8 saves a screenshot, F9 pauses, F10 steps one frame. One console lives for the
// whole process; a second one destroys itself.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/debug/ConsoleCommand.h"

namespace Brindle {

namespace UI {
class UnderLine;
}
class ConsoleLogEntry;

class Console : public engine::Component {
  public:
    Console();
    ~Console() override;

    static inline std::string version = "3.0a";
    static inline bool consoleGenerated = false;
    static inline bool isEnabled = false;
    static inline engine::Ref<Console> instance;

    // --- Layout (scene) ---
    engine::Ref<engine::RectTransform> infoContents, canvasRect, consoleHolder, historyHolder, fpsHolder;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Canvas> scaler;  // the canvas's own scaling (reference resolution)
    engine::Ref<UI::UnderLine> textFieldUnderline;
    engine::Ref<engine::Text> textField;
    engine::Ref<engine::Text> commandHistoryTemplate;  // not used by the code
    engine::TemplatePtr logHistoryTemplate;            // makes one row with a ConsoleLogEntry
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> fpsText;
    float rowHeight = 30.0f;  // canvas units per log row

    bool fpsVisible = false;

    static inline std::string colorBad = "<color=red><b>";
    static inline std::string colorVariable = "<color=brown><b>";
    static inline std::string endFormat = "</b></color>";
    static inline std::string wordEnabled = "<color=green><b>enabled</b></color>";
    static inline std::string wordDisabled = "<color=red><b>disabled</b></color>";
    // Warnings of the engine's log; not part of the command vocabulary.
    static inline std::string colorWarning = "<color=orange>";

    std::string inputText, oldInputText;
    float fps = 0.0f;
    // The rows made so far, oldest first. Lines logged while the panel is closed wait as text and
    // become rows when it opens (a race logs a line for every coin missed; nobody sees the rows).
    std::vector<engine::Ref<ConsoleLogEntry>> logHistory;
    std::vector<std::string> commandHistory;
    std::string tempConsoleOutput;

    static inline bool commandHistoryEnabled = false;
    static inline std::vector<std::unique_ptr<ConsoleCommand>> commands;
    static inline int64_t escapeFrame_ = -1;

    // Oldest rows go beyond this many, so a long session cannot pile up objects without end.
    static constexpr size_t kMaxLogRows = 500;
    static constexpr float kMinHeight = 16.0f;
    static constexpr float kPageSpeed = 256.0f;  // canvas units per second for Page Up / Page Down

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void EnableConsole();
    void DisableConsole(bool forceDisable);
    void Log(const std::string& text);
    void Log(int value);
    void Log(float value);
    void ExecuteCommand(const std::string& txt);
    std::string FormatCommandOutput(const std::string& currentInput, const std::string& commandOutput) const;
    void ClearConsoleHistory();
    void EnableCommandHistory();
    void DisableCommandHistory();
    void LogCommand(const std::string& txt);
    void ToggleFps();
    void DisplayFPS();
    void HideFPS();
    // The resize handle was pressed: the panel follows the pointer until it is let go.
    void GrabToResize();
    static std::string TextFromBool(bool value);
    // The open console took this frame's Escape (to stop browsing or to close): the back key must
    // not act on it too.
    static bool EscapeTaken();

    virtual void GenerateCommands();
    virtual void DrawStartupASCIIArt();

    float height() const { return height_; }
    void SetHeight(float h);
    int inputOffset() const { return inputOffset_; }
    int commandHistoryNumber() const { return commandHistoryNumber_; }
    bool resizing() const { return resizing_; }
    // The plain text of every line, oldest first, rows and waiting lines alike (tools and tests).
    std::vector<std::string> LogLines() const;
    // Lines logged while the panel was closed that have no row yet.
    size_t waitingLines() const { return waiting_.size(); }

    // Saves a screenshot now (F8): bumps "ShotsTaken" and logs the file name.
    void TakeScreenshot();

  private:
    void HandleTyping();
    void HandleCursorKeys();
    void HandleHistoryKeys();
    void HandleResize();
    void HandleTimeKeys();
    void ReportScreenshot();
    void Redraw();
    void RefreshFps();
    void LayoutRows();
    void DrainLogQueue();
    void MakeRow(const std::string& text, float arrivedAt);
    void MakeWaitingRows();
    void DropOldest();
    void ShowInputLine();
    void InsertAtCursor(char32_t c);
    void DeleteBeforeCursor();
    void DeleteAtCursor();

    float height_ = 160.0f;
    float origHeight_ = 0.0f;
    int inputOffset_ = 0, oldInputOffset_ = 0;
    engine::Vector2 origMousePosition_;
    bool resizing_ = false;
    float deltaTime_ = 0.0f;
    int commandHistoryNumber_ = 0;
    bool rowsDirty_ = false;
    bool cursorMeasured_ = false;
    float cursorX_ = 0.0f;   // canvas units from the left of the input line
    bool stepping_ = false;  // F10: the frame runs at time scale 1, the next one stops again
    int logListener_ = -1;
    int64_t pendingShot_ = 0;  // number of the shot the renderer is writing
    bool mine_ = false;        // this object is the process's console (not a second one going away)

    // The engine's log may be written from other threads; lines wait here for the main thread.
    struct Pending {
        engine::LogLevel level;
        std::string text;
    };
    std::shared_ptr<std::mutex> pendingMutex_;
    std::shared_ptr<std::deque<Pending>> pending_;
    std::deque<Pending> drained_;  // this frame's lines, taken from pending_ under the lock

    // Logged while closed, not yet a row: the text and its moment of arrival (unscaled time), so a
    // row made on opening flashes only for what is left of its flash.
    struct Waiting {
        std::string text;
        float arrivedAt;
    };
    std::deque<Waiting> waiting_;
};

}  // namespace Brindle
