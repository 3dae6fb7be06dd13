// The screen-building kit as a screen uses it: where anchored elements land, push buttons under the
// finger (sinking face, looks, sounds), best-fit and underlined text, and fill bars.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Builds small canvases through UiKit, then reads back rectangles, draw lists and component state
// to check them. Each test makes its own canvas and either measures at once, where only layout
// matters, or advances frames with Step or Simulate so that scripted touches and animations take
// effect. Button tests go through PushButtonTest, which adds one styled button and a counting
// sound listener on top of this fixture. That listener is registered in a static slot shared by
// all buttons, so TearDown clears it while the fixture's members are still alive.
class UiKitTest : public ui_test::UiTest {
  protected:
    void TearDown() override {
        PushButton::SetSoundListener(nullptr);
        UiTest::TearDown();
    }
};

// Counts the two callbacks separately, so a test can tell a press still held (1 and 0) from a
// finished one (1 and 1). The tag is taken on the press only.
struct Sounds : ButtonSoundListener {
    int pressed = 0, released = 0;
    std::string lastTag;
    void OnButtonPressed(const PushButton& b) override {
        ++pressed;
        lastTag = b.soundTag;
    }
    void OnButtonReleased(const PushButton&) override { ++released; }
};

// Allows a thousandth of a unit for float rounding. The text in what only labels a failure, which
// matters when calls run in a loop.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// Each expected corner is the parent's corner + anchor × parent size + position − pivot × own
// size. For the top-left case, x = 100 + 0 + 48 − 0 = 148 and y = 200 + 400 − 48 − 120 = 432, with
// y growing upwards.
TEST_F(UiKitTest, AnchoredElementsLandWhereTheirAnchorPivotAndSizeSay) {
    Canvas* canvas = MakeCanvas();
    // A 600 x 400 parent whose lower-left corner is at (100, 200).
    RectTransform& parent =
        UiKit::Element(canvas->gameObject(), "Parent", {0, 0}, {100, 200}, {600, 400}, {0, 0});
    struct Case {
        Vector2 anchor, pos, size, pivot;
        Rect want;  // canvas units
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}, {350, 375, 100, 50}},  // centred
        {{0, 1}, {48, -48}, {120, 120}, {0, 1}, {148, 432, 120, 120}},         // hung in the top-left corner
        {{1, 1}, {-48, -48}, {120, 120}, {1, 1}, {532, 432, 120, 120}},        // top-right
        {{1, 0}, {-10, 10}, {200, 80}, {1, 0}, {490, 210, 200, 80}},           // bottom-right
        {{0.5f, 0}, {0, 30}, {300, 60}, {0.5f, 0.5f}, {250, 200, 300, 60}},    // bottom centre, pivot centred
        {{0.25f, 0.75f}, {10, -10}, {40, 20}, {0.5f, 0.5f}, {240, 480, 40, 20}},  // inside, off the axes
    };
    for (const Case& c : cases) {
        RectTransform& rt = UiKit::Element(parent.gameObject(), "E", c.anchor, c.pos, c.size, c.pivot);
        ExpectRect(rt.canvasRect(), c.want,
                   "anchor " + std::to_string(c.anchor.x) + "," + std::to_string(c.anchor.y));
    }
    // Filling with margins follows the parent when it grows.
    RectTransform& fill = UiKit::Fill(parent.gameObject(), "Fill", 10, 20, 30, 40);
    ExpectRect(fill.canvasRect(), {110, 220, 560, 340}, "fill");
    // The parent's pivot is its lower-left corner, so growing it leaves that corner at (100, 200)
    // and only the child's width and height change, to 800 − 40 and 500 − 60. No frame is stepped
    // in between: the rectangle must be right as soon as it is read.
    parent.sizeDelta = {800, 500};
    ExpectRect(fill.canvasRect(), {110, 220, 760, 440}, "fill after growing");
}

TEST_F(UiKitTest, ACounterHangsItsIconOverThePillsLeftEndAndKeepsTheNumberRightOfIt) {
    Canvas* canvas = MakeCanvas();
    LabelStyle number;
    number.size = 60;
    CounterParts c = UiKit::Counter(canvas->gameObject(), "Coins", "coin", "123456789012", {0, 1}, {300, -100},
                                    {340, 90}, PanelStyle{}, number);
    Rect pill = c.pill->canvasRect(), icon = c.icon->rectTransform()->canvasRect();
    Rect box = c.count->rectTransform()->canvasRect();
    // The icon sticks out to the left by 45, half the pill's height of 90.
    EXPECT_NEAR(pill.xMin() - icon.xMin(), 45.0f, 1e-3f);
    EXPECT_NEAR(icon.center().y, pill.center().y, 1e-3f);
    EXPECT_GT(box.xMin(), icon.xMax());
    EXPECT_LT(box.xMax(), pill.xMax());
    // A long number shrinks into its box instead of running over the pill's end.
    EXPECT_LE(c.count->preferredSize().x, box.width + 0.5f);
    EXPECT_LT(c.count->shownFontSize(), 60.0f);
    // The dim layer covers the whole canvas and stops taps from reaching what is below.
    Image* dim = UiKit::Dim(canvas->gameObject(), PanelStyle{Color(0, 0, 0, 0.55f), "white"});
    ExpectRect(dim->rectTransform()->canvasRect(), {0, 0, 1080, 1920}, "dim");
    // The point is the centre of the 1080 x 1920 canvas, and the front of the list is the graphic
    // that gets the touch first.
    EXPECT_EQ(EventSystem::RaycastAll({540, 960}).front().graphic, dim);
}

// Keeps one button with clearly different on and off colours, so a colour check alone shows which
// look is applied. The listener is a member of the fixture, and the inherited TearDown unregisters
// it before it is destroyed.
class PushButtonTest : public UiKitTest {
  protected:
    void SetUp() override {
        UiKitTest::SetUp();
        Canvas* canvas = MakeCanvas();
        // The four colours are face top, face bottom, lip and label. The off face has the same
        // colour at top and bottom, so it shows no gradient.
        style.on = {Color(1, 0.5f, 0, 1), Color(0.9f, 0.4f, 0, 1), Color(0.6f, 0.3f, 0, 1), Color::white()};
        style.off = {Color(0.6f, 0.6f, 0.6f, 1), Color(0.6f, 0.6f, 0.6f, 1), Color(0.4f, 0.4f, 0.4f, 1),
                     Color(0.9f, 0.9f, 0.9f, 1)};
        button = UiKit::Button(canvas->gameObject(), "Play", "PLAY", {0.5f, 0.5f}, {0, 0}, {400, 160}, style);
        button->onClick.AddListener([this] { ++clicks; });
        button->soundTag = "play";
        PushButton::SetSoundListener(&sounds);
        faceRt = button->face->rectTransform();
        // Taken before any touch, as the resting place that later checks measure sinking and
        // rising against.
        rest = faceRt->canvasRect();
    }
    ButtonStyle style;
    PushButton* button = nullptr;
    RectTransform* faceRt = nullptr;
    Rect rest;
    Sounds sounds;
    int clicks = 0;
};

TEST_F(PushButtonTest, TheFaceSitsOnTheLipSinksWhilePressedAndRisesOnRelease) {
    // The lip shows below the face by its height.
    EXPECT_NEAR(rest.yMin() - button->GetComponent<RectTransform>()->canvasRect().yMin(), style.lipHeight,
                1e-3f);
    Script().Press(0.05f, {540, 960}).Release(0.3f, {540, 960});
    // These steps must end between the press at 0.05 s and the release at 0.3 s, and the next
    // twelve must run past the release. Changing the script's times means changing the counts too.
    Step(9);  // pressed
    EXPECT_TRUE(button->faceSunk());
    EXPECT_NEAR(faceRt->canvasRect().y, rest.y - style.pressDepth, 1e-3f);
    EXPECT_EQ(sounds.pressed, 1);
    EXPECT_EQ(sounds.released, 0);
    EXPECT_EQ(sounds.lastTag, "play");
    Step(12);
    EXPECT_FALSE(button->faceSunk());
    EXPECT_NEAR(faceRt->canvasRect().y, rest.y, 1e-3f);
    EXPECT_EQ(sounds.released, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PushButtonTest, OffLooksGreyButStillClicksWhileALockedButtonIgnoresTheFinger) {
    // The colours are read after a frame, here and after SetOn, so that the button has had an
    // update in which to apply its look.
    Step();
    EXPECT_EQ(button->face->color, style.on.faceTop);
    EXPECT_EQ(button->face->gradientBottom, style.on.faceBottom);
    EXPECT_EQ(button->lip->color, style.on.lip);

    button->SetOn(false);
    Step();
    EXPECT_EQ(button->face->color, style.off.faceTop);
    EXPECT_EQ(button->lip->color, style.off.lip);
    EXPECT_EQ(button->label->color, style.off.label);
    Script().Tap(0.05f, {540, 960});
    Step(20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds.pressed, 1);

    // The button is switched back on before it is locked, so the off colours seen below can come
    // only from interactable being false. The counts stay at the 1 left by the earlier tap.
    button->SetOn(true);
    button->interactable = false;
    Script().Tap(0.05f, {540, 960});
    Step(20);
    EXPECT_EQ(button->face->color, style.off.faceTop);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds.pressed, 1);
    EXPECT_NEAR(faceRt->canvasRect().y, rest.y, 1e-3f);
}

TEST_F(PushButtonTest, SlidingOffCancelsTheClickButStillPlaysTheRelease) {
    // The button is 160 tall around y 960, so it spans 880 to 1040 and the move to 1400 leaves it
    // well before the finger lifts. The release sound still has to come, so that every press heard
    // is paired with one.
    Script().Press(0.05f, {540, 960}).Move(0.15f, {540, 1400}).Release(0.25f, {540, 1400});
    Step(30);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(sounds.pressed, 1);
    EXPECT_EQ(sounds.released, 1);
    EXPECT_FALSE(button->faceSunk());
}

TEST_F(UiKitTest, ButtonLabelsShrinkToTheirFaceOnOneLine) {
    Canvas* canvas = MakeCanvas();
    ButtonStyle st;
    st.label.size = 64;
    PushButton* b =
        UiKit::Button(canvas->gameObject(), "B", "CONGRATULATIONS", {0.5f, 0.5f}, {}, {300, 140}, st);
    Text* t = b->label.get();
    ASSERT_NE(t, nullptr);
    Vector2 size = t->preferredSize();
    Rect box = t->rectTransform()->rect();
    EXPECT_LT(t->shownFontSize(), 64.0f);
    EXPECT_LE(size.x, box.width + 0.5f);
    // The label has no space to break at, so a second line here would mean the word had been cut
    // to fit instead of shrunk.
    EXPECT_EQ(t->layout().lineWidths.size(), 1u);
}

// One best-fit trial: fontSize is the size asked for, minSize the floor, and shrinks says whether
// the box should force a smaller size than asked.
struct FitCase {
    const char* text;
    Vector2 box;
    bool wrap;
    float fontSize, minSize;
    bool shrinks;
};

TEST_F(UiKitTest, BestFitShrinksLongTextUntilItFitsWithoutCuttingAWord) {
    Canvas* canvas = MakeCanvas();
    // At about 1.45 sizes per line, 72 needs roughly 104 units of height: "OK" fits in 120, while
    // a box 100 tall forces shrinking by height alone. The 90 in the tag would need about 130, so
    // the tagged digits have to shrink along with the rest.
    const FitCase cases[] = {
        {"OK", {300, 120}, false, 72, 12, false},  // the face's line is about 1.45 sizes tall
        {"CONGRATULATIONS", {300, 100}, false, 72, 12, true},
        {"恭喜获得全新快艇", {300, 100}, false, 72, 12, true},
        {"<size=90>999</size> COINS", {260, 100}, false, 60, 12, true},
        // Wrapping: the long word must shrink to fit a line rather than break in the middle.
        {"UNBELIEVABLE jump", {260, 200}, true, 72, 12, true},
        // Chinese may break between characters, and must still fit the height.
        {"完成三次后空翻并收集五百金币获得奖励", {300, 120}, true, 60, 12, true},
    };
    for (const FitCase& c : cases) {
        RectTransform& rt = UiKit::Element(canvas->gameObject(), "T", {0.5f, 0.5f}, {}, c.box);
        Text* t = rt.gameObject()->AddComponent<Text>();
        t->text = c.text;
        t->fontSize = c.fontSize;
        t->wrap = c.wrap;
        t->bestFit = true;
        t->minFontSize = c.minSize;
        // Measured first, so the layout and shown size read below belong to the settings just
        // made.
        Vector2 size = t->preferredSize();
        EXPECT_LE(size.x, c.box.x + 0.5f) << c.text;
        EXPECT_LE(size.y, c.box.y + 0.5f) << c.text;
        EXPECT_FALSE(t->layout().brokeWord) << c.text;
        if (c.shrinks) {
            EXPECT_LT(t->shownFontSize(), c.fontSize) << c.text;
            // As large as fits: one pixel more would not.
            Text* bigger = UiKit::Element(canvas->gameObject(), "B", {0.5f, 0.5f}, {}, c.box)
                               .gameObject()
                               ->AddComponent<Text>();
            bigger->text = c.text;
            bigger->wrap = c.wrap;
            // Best fit stays off on this copy, so it is laid out at exactly the size given.
            bigger->fontSize = t->shownFontSize() + 1.0f;
            Vector2 over = bigger->preferredSize();
            // The cut word counts as a failure of its own: a wrapped word that is too wide can be
            // split into pieces that each stay inside the box, and then neither width nor height
            // would show the problem.
            EXPECT_TRUE(over.x > c.box.x + 0.5f || over.y > c.box.y + 0.5f || bigger->layout().brokeWord)
                << c.text;
        } else {
            EXPECT_FLOAT_EQ(t->shownFontSize(), c.fontSize) << c.text;
        }
    }
    // Without best fit the same word overflows; below the floor it overflows too rather than vanish.
    RectTransform& rt = UiKit::Element(canvas->gameObject(), "Floor", {0.5f, 0.5f}, {}, {40, 40});
    Text* t = rt.gameObject()->AddComponent<Text>();
    t->text = "CONGRATULATIONS";
    t->fontSize = 60;
    t->wrap = false;
    EXPECT_GT(t->preferredSize().x, 40.0f);
    t->bestFit = true;
    t->minFontSize = 20;
    // The returned size is not needed; the call measures the text again under the new best-fit
    // settings before the shown size is read.
    t->preferredSize();
    EXPECT_FLOAT_EQ(t->shownFontSize(), 20.0f);
}

TEST_F(UiKitTest, UnderlineAndShadowAddQuadsUnderTheLine) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rt = UiKit::Element(canvas->gameObject(), "T", {0.5f, 0.5f}, {}, {800, 100});
    LabelStyle ls;
    ls.size = 50;
    Text* t = UiKit::AddText(rt, "Daily missions", ls);
    // Starts from an empty mesh on each call, so counts never add up across calls. The text is the
    // only thing on this canvas, so every quad belongs to it.
    auto quads = [&] {
        UiMesh mesh;
        canvas->BuildDrawList(mesh);
        return mesh;
    };
    UiMesh plain = quads();
    size_t glyphs = plain.quadCount();
    ASSERT_GT(glyphs, 5u);
    t->underline = true;
    UiMesh under = quads();
    ASSERT_EQ(under.quadCount(), glyphs + 1);  // one bar for the one line
    // The bar is the first quad drawn, as wide as the line and below the letters' baseline.
    float barTop = std::max(under.vertices[1].position.y, under.vertices[2].position.y);
    float barWidth = under.vertices[3].position.x - under.vertices[0].position.x;
    EXPECT_NEAR(barWidth, t->layout().lineWidths[0], 0.5f);
    EXPECT_LT(barTop, t->layout().lines[0].baseline + 960.0f);  // canvas centre is at y 960
    t->shadow = true;
    // The shadow copies the bar as well as the letters: 13 glyphs and a bar make 14 quads, or 28
    // with the shadow.
    EXPECT_EQ(quads().quadCount(), 2 * (glyphs + 1));
}

TEST_F(UiKitTest, FillBarsAnimateToANewValueEvenWithTheGameFrozen) {
    Canvas* canvas = MakeCanvas();
    BarStyle st;
    st.duration = 0.5f;
    FillBar* bar = UiKit::Bar(canvas->gameObject(), "Bar", {0.5f, 0.5f}, {}, {800, 40}, st, 0.2f);
    EXPECT_FLOAT_EQ(bar->shownValue(), 0.2f);
    Time::setTimeScale(0.0f);
    bar->SetValue(0.9f);
    // The target changes at once, while shownValue() travels towards it over the style's duration.
    EXPECT_FLOAT_EQ(bar->value(), 0.9f);
    // Half of the 0.5 s duration, so the bar must be on its way. The further 0.4 s below takes the
    // total to 0.65 s, past the end.
    Simulate(0.25f);
    EXPECT_GT(bar->shownValue(), 0.3f);  // moving, not jumped
    EXPECT_LT(bar->shownValue(), 0.9f);
    Simulate(0.4f);
    EXPECT_FLOAT_EQ(bar->shownValue(), 0.9f);
    // A new value mid-way starts from where the bar is, and out-of-range values clamp.
    bar->SetValue(7.0f);
    Step(3);
    EXPECT_GT(bar->shownValue(), 0.9f);
    Simulate(1.0f);
    EXPECT_FLOAT_EQ(bar->shownValue(), 1.0f);
    // Passing false skips the animation, so the shown value is checked without stepping a frame.
    bar->SetValue(0.1f, false);
    EXPECT_FLOAT_EQ(bar->shownValue(), 0.1f);
    // The time scale is global and would otherwise stay at zero for later tests. The checks above
    // are EXPECTs, which do not leave the test on failure, so this line is still reached.
    Time::setTimeScale(1.0f);
}

}  // namespace
