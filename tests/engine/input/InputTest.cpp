/*
 * Runs scripted input through InputSystem and checks what Input reports frame by frame. A test
 * installs its script first and then steps the engine; a Recorder component copies the input state
 * in every Update, so one-frame signals can still be read after several steps. Tests that need the
 * state between frames step once at a time and ask Input directly. The last test leaves the script
 * out and hands SDL events straight to SdlInputSource::Translate.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// What Update sees each frame, so the tests read input the way game code does.
struct Recorder : Component {
    // A copy of the state, since down, up and text hold for a single frame and would be gone by
    // the time a test has stepped several.
    struct Frame {
        bool down, held, up;
        Vector2 pos;
        int touches;
        bool backDown;
        std::string text;
    };
    std::vector<Frame> frames;
    std::vector<bool> pauses, focuses;
    void Update() override {
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::mousePosition(), Input::touchCount(), Input::GetKeyDown(KeyCode::Escape),
                          Input::inputString()});
    }
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
    void OnApplicationFocus(bool f) override { focuses.push_back(f); }
};

class InputTest : public testing_support::EngineTest {
  protected:
    // The source is taken out while the engine still stands, the reverse of the order in which
    // fixture and script were set up.
    void TearDown() override {
        InputSystem::Uninstall();
        EngineTest::TearDown();
    }
    // InputSystem owns the source after Install. The returned reference lets a test chain its
    // script, and it must not be used once the source is uninstalled.
    ScriptedInputSource& Script() {
        auto src = std::make_unique<ScriptedInputSource>();
        auto* raw = src.get();
        InputSystem::Install(std::move(src));
        return *raw;
    }
    void SetUp() override {
        EngineTest::SetUp();
        rec = GameObject::Create("rec")->AddComponent<Recorder>();
    }
    // Not owned here: the component belongs to its game object.
    Recorder* rec = nullptr;
};

constexpr float kDt = 0.1f;  // frame n (from 0) sees script time n * 0.1

TEST_F(InputTest, ScriptedDragGivesDownHeldUpOnTheRightFrames) {
    // Two drag steps between 0.1 and 0.3 put the pointer at 60 in frame 2 and at 110 in frame 3,
    // where it is also released. The tap at 0.5 presses and releases within frame 5.
    Script().Drag(0.1f, 0.3f, {10, 20}, {110, 20}, 2).Tap(0.5f, {7, 8});
    Step(7, kDt);
    ASSERT_EQ(rec->frames.size(), 7u);
    // In the tap's frame down and up are both true while held is false, as held tells the state at
    // the end of the frame's events. Between gestures the position stays where the pointer was
    // last, 110 and then 7.
    struct Want {
        bool down, held, up;
        float x;
    } want[] = {{false, false, false, 0},  {true, true, false, 10},    {false, true, false, 60},
                {false, false, true, 110}, {false, false, false, 110}, {true, false, true, 7},
                {false, false, false, 7}};
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec->frames[i].down, want[i].down);
        EXPECT_EQ(rec->frames[i].held, want[i].held);
        EXPECT_EQ(rec->frames[i].up, want[i].up);
        EXPECT_FLOAT_EQ(rec->frames[i].pos.x, want[i].x);
    }
    // The released touch is still listed (as ended) in its release frame, then gone.
    EXPECT_EQ(rec->frames[3].touches, 1);
    EXPECT_EQ(rec->frames[4].touches, 0);
}

TEST_F(InputTest, SecondFingerIsATouchButNotThePrimaryPointer) {
    // The last argument is the finger. Touches are listed in the order they were pressed, so index
    // 0 is finger 1 and index 1 is finger 2.
    Script().Press(0, {1, 1}, 1).Press(0.1f, {50, 50}, 2).Move(0.2f, {60, 55}, 2).Release(0.3f, {1, 1}, 1);
    Step(1, kDt);
    Step(1, kDt);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Step(1, kDt);
    Touch t = Input::GetTouch(1);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // From (50, 50) to (60, 55) within this one frame.
    EXPECT_EQ(t.deltaPosition, (Vector2{10, 5}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::mousePosition(), (Vector2{1, 1}));  // the primary did not move
    Step(1, kDt);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));  // finger 2 is down but did not take over mid-gesture
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A bad index is logged and harmless.
    EXPECT_EQ(Input::GetTouch(9).fingerId, 0);
}

TEST_F(InputTest, KeysTextBackAndGamepad) {
    // The arrow is held for 0.25, which ends between frame 2 and frame 3, so its release is first
    // seen in frame 3 at 0.3. Both texts fall in frame 1 and are joined in script order.
    Script()
        .Key(0, KeyCode::RightArrow, 0.25f)
        .Back(0.1f)
        .Text(0.1f, "ab")
        .Text(0.1f, "中")
        .GamepadButton(0.2f, 19, true)
        .GamepadAxis(0.2f, -0.5f)
        .GamepadButton(0.3f, 19, false);
    Step(1, kDt);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_FLOAT_EQ(Input::GetAxisHorizontal(), 1.0f);
    Step(1, kDt);
    EXPECT_TRUE(rec->frames[1].backDown);
    EXPECT_EQ(rec->frames[1].text, "ab中");
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));  // pressed and released inside one frame
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::RightArrow));
    Step(1, kDt);
    EXPECT_TRUE(Input::GetJoystickButtonDown(19));
    // Keys and stick add up: 1 - 0.5 = 0.5. One frame later the arrow is released and the stick's
    // -0.5 is left alone.
    EXPECT_FLOAT_EQ(Input::GetAxisHorizontal(), 0.5f);  // right arrow + half left stick
    EXPECT_EQ(rec->frames[2].text, "");
    Step(1, kDt);
    EXPECT_TRUE(Input::GetJoystickButtonUp(19));
    EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
    EXPECT_FLOAT_EQ(Input::GetAxisHorizontal(), -0.5f);
    // An untouched button and a key value outside the known ones both read as not pressed.
    EXPECT_FALSE(Input::GetJoystickButton(20));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(999)));
}

TEST_F(InputTest, LosingFocusReleasesEverythingAndReachesComponents) {
    // Neither the press nor the space key is ever released by the script, so the release seen in
    // frame 1 can only come from losing focus.
    Script()
        .Press(0, {5, 5})
        .KeyDown(0, KeyCode::Space)
        .Focus(0.1f, false)
        .Pause(0.1f, true)
        .Focus(0.2f, true);
    Step(3, kDt);
    EXPECT_TRUE(rec->frames[1].up);
    EXPECT_FALSE(rec->frames[1].held);
    // Only changes are reported: no call comes for the focus held at the start.
    EXPECT_EQ((std::vector<bool>{false, true}), rec->focuses);
    EXPECT_EQ((std::vector<bool>{true}), rec->pauses);
    // Focus came back in frame 2, but the script never ends the pause, so regaining focus must not
    // end it either.
    EXPECT_TRUE(Application::isPaused());
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, SdlEventsBecomePixelsFromBottomLeftAndSpaceIsAPointer) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    {
        // The inner block ends the source's life before the window is destroyed and the video
        // subsystem shut down.
        SdlInputSource src;
        std::vector<InputEvent> out;
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.windowID = SDL_GetWindowID(w);
        e.button.x = 20;
        e.button.y = 10;
        src.Translate(e, out);
        // SDL_Event is a union, so it is cleared between events to keep fields of the last kind
        // from being read as fields of the next.
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_SPACE;
        src.Translate(e, out);
        e.key.repeat = 1;  // held keys repeat; no new press
        src.Translate(e, out);
        e = {};
        e.type = SDL_FINGERDOWN;
        e.tfinger.fingerId = 77;
        e.tfinger.windowID = SDL_GetWindowID(w);
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.25f;
        src.Translate(e, out);
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_AC_BACK;
        src.Translate(e, out);
        // Five calls give five events, but not one each: the first space press gives two, a
        // pointer and a key, and its repeat gives none.
        ASSERT_EQ(out.size(), 5u);
        EXPECT_EQ(out[0].type, InputEvent::Type::PointerDown);
        // SDL counts y from the top, so in a window 100 high y = 10 becomes 100 - 10 = 90. The
        // space pointer has no place of its own and takes this last mouse position.
        EXPECT_EQ(out[0].position, (Vector2{20, 90}));
        EXPECT_EQ(out[1].id, SdlInputSource::kSpacePointer);
        EXPECT_EQ(out[1].position, (Vector2{20, 90}));
        EXPECT_EQ(out[2].key, KeyCode::Space);
        // SDL gives fingers as fractions of the window: 0.5 * 200 = 100 across, and 100 - 0.25 *
        // 100 = 75 up.
        EXPECT_EQ(out[3].position, (Vector2{100, 75}));
        EXPECT_GT(out[3].id, 0);
        EXPECT_EQ(out[4].key, KeyCode::Escape);
    }
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
