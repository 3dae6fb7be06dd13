// Which element the pointer finds and who gets the press: draw order, canvases' sort order,
// blockers, canvas groups, inactive objects and masks.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Fixture for pointer picking and press routing. The tests build canvases from blocks, then either
// ask EventSystem directly which elements lie under a point, or queue taps and keys on the script
// and step frames until they have been handled. Direct questions are also asked right after a
// change, before any step; the scripted tests depend on how many frames each Step call runs.
class EventSystemTest : public ui_test::UiTest {
  protected:
    // Turns the raycast results into names in the order they came, topmost first, so a test can
    // compare a whole stack at once. An empty list means nothing took the ray.
    static std::vector<std::string> NamesUnder(Vector2 p) {
        std::vector<std::string> out;
        for (const RaycastResult& r : EventSystem::RaycastAll(p))
            out.push_back(r.gameObject->name);
        return out;
    }
};

TEST_F(EventSystemTest, EveryElementUnderThePointTopmostFirst) {
    Canvas* low = MakeCanvas(0);
    Canvas* high = MakeCanvas(5);
    // Blocks are placed by their middle: LowBack covers 300 to 700 on both axes, LowFront 450 to
    // 550 and Popup 470 to 570. So 510,510 lies in all three, 350,350 in LowBack alone and 10,10
    // in none.
    Block(low->gameObject(), "LowBack", {500, 500}, {400, 400});
    Block(low->gameObject(), "LowFront", {500, 500}, {100, 100});
    // Created first but sorted above: canvas order beats creation order.
    Block(high->gameObject(), "Popup", {520, 520}, {100, 100});
    Block(high->gameObject(), "Elsewhere", {900, 900}, {50, 50});
    EXPECT_EQ(NamesUnder({510, 510}), (std::vector<std::string>{"Popup", "LowFront", "LowBack"}));
    EXPECT_EQ(NamesUnder({350, 350}), (std::vector<std::string>{"LowBack"}));
    EXPECT_TRUE(NamesUnder({10, 10}).empty());
    // No step follows the new order, so the raycast has to use sortOrder as it stands at the call.
    // With 10 against 5 the low canvas moves in front as a whole, while its own two blocks keep
    // their order.
    low->sortOrder = 10;
    EXPECT_EQ(NamesUnder({510, 510}), (std::vector<std::string>{"LowFront", "LowBack", "Popup"}));
}

TEST_F(EventSystemTest, WhatTheRaycastSkips) {
    Canvas* canvas = MakeCanvas();
    // Base spans 300 to 700 on both axes and so lies under every point tried below. When the cover
    // is skipped the list starts with Base instead of being empty, which is why the check looks at
    // the front name.
    Block(canvas->gameObject(), "Base", {500, 500}, {400, 400});
    // A mask two levels up over a grandchild that reaches half out of it.
    static constexpr auto MaskedGrandchild = [](GameObject* g) {
        // The argument is the case's cover, so the mask lands on its holder, which spans x 400 to
        // 600. The cover's own image stops taking rays, which leaves the grandchild to answer:
        // shifted by 150 it spans 550 to 750, so 580 is inside the mask and 650 is cut off.
        g->transform().parent()->gameObject()->AddComponent<RectMask>();
        g->GetComponent<Image>()->raycastTarget = false;
        // Carries the cover's name because the loop judges a hit by that name.
        GameObject* deep = GameObject::Create("Cover", g);
        RectTransform& rt = EnsureRectTransform(deep);
        rt.sizeDelta = {200, 200};
        rt.anchoredPosition = {150, 0};
        deep->AddComponent<Image>();
    };
    struct Case {
        const char* name;
        // A plain function pointer is enough: the setups capture nothing and reach the holder as
        // the cover's parent.
        void (*setup)(GameObject* cover);
        bool hit;
        // The shared middle of holder and cover, used by the cases that give no point of their
        // own.
        Vector2 point{500, 500};
    };
    const Case cases[] = {
        {"plain", [](GameObject*) {}, true},
        {"inactive", [](GameObject* g) { g->SetActive(false); }, false},
        {"inactive parent", [](GameObject* g) { g->transform().parent()->gameObject()->SetActive(false); },
         false},
        {"image disabled", [](GameObject* g) { g->GetComponent<Image>()->setEnabled(false); }, false},
        {"not a raycast target", [](GameObject* g) { g->GetComponent<Image>()->raycastTarget = false; },
         false},
        {"group lets rays through",
         [](GameObject* g) {
             g->transform().parent()->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         false},
        {"disabled group does nothing",
         [](GameObject* g) {
             auto* grp = g->transform().parent()->gameObject()->AddComponent<CanvasGroup>();
             grp->blocksRaycasts = false;
             grp->setEnabled(false);
         },
         true},
        // Invisible but still in the way, as a fading popup is until it is switched off.
        {"alpha zero still blocks",
         [](GameObject* g) { g->transform().parent()->gameObject()->AddComponent<CanvasGroup>()->alpha = 0; },
         true},
        // The cover pokes 150 units out of its holder (which ends at x = 600).
        {"outside the holder",
         [](GameObject* g) {
             // The cover now spans x 550 to 750, so 650 hits it although it lies outside the
             // holder: a parent without a mask does not clip its children.
             g->GetComponent<RectTransform>()->anchoredPosition = {150, 0};
         },
         true,
         {650, 500}},
        {"outside the holder's mask",
         [](GameObject* g) {
             g->transform().parent()->gameObject()->AddComponent<RectMask>();
             g->GetComponent<RectTransform>()->anchoredPosition = {150, 0};
         },
         false,
         {650, 500}},
        {"inside the holder's mask",
         [](GameObject* g) {
             g->transform().parent()->gameObject()->AddComponent<RectMask>();
             g->GetComponent<RectTransform>()->anchoredPosition = {150, 0};
         },
         true,
         {580, 500}},
        // A flat bar turned upright reaches 80 units above the middle; lying flat it would not.
        {"turned a quarter",
         [](GameObject* g) {
             // The point lies 80 above the middle. Flat, the bar reaches 20 up; upright, it
             // reaches 100. A test against the unturned rectangle would miss it.
             g->GetComponent<RectTransform>()->sizeDelta = {200, 40};
             g->transform().setLocalEulerAngles({0, 0, 90});
         },
         true,
         {500, 580}},
        {"lying flat",
         [](GameObject* g) { g->GetComponent<RectTransform>()->sizeDelta = {200, 40}; }, false, {500, 580}},
        // What a group or a mask does reaches every level below it.
        {"group two levels up lets rays through",
         [](GameObject* g) {
             g->transform().parent()->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             // With the cover's own image out of the way, a hit could come only from the
             // grandchild, two levels below the group.
             g->GetComponent<Image>()->raycastTarget = false;
             GameObject* deep = GameObject::Create("Cover", g);
             EnsureRectTransform(deep).sizeDelta = {200, 200};
             deep->AddComponent<Image>();
         },
         false},
        {"mask two levels up clips a grandchild",
         MaskedGrandchild,
         false,
         {650, 500}},
        {"a grandchild inside the mask",
         MaskedGrandchild,
         true,
         {580, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& holder = Element(canvas->gameObject(), "Holder", {0, 0}, {500, 500}, {200, 200});
        RectTransform& cover = Element(holder.gameObject(), "Cover", {0.5f, 0.5f}, {0, 0}, {200, 200});
        cover.gameObject()->AddComponent<Image>();
        c.setup(cover.gameObject());
        auto names = NamesUnder(c.point);
        // The empty check has to come first, since front() on an empty vector is undefined.
        bool coverHit = !names.empty() && names.front() == "Cover";
        EXPECT_EQ(coverHit, c.hit);
        EXPECT_EQ(EventSystem::AnyRaycastTargetUnder(c.point), !names.empty());
        // A holder left standing would keep its Cover over the next case's point and answer for
        // it, so it is destroyed and a step run before the next one is built.
        Object::Destroy(holder.gameObject());
        Step();
    }
}

// The quick answer looks only at the graphics switched on that take the pointer; it must agree
// with the walk everywhere, whatever lies between those graphics and their canvas, and right after
// any change.
TEST_F(EventSystemTest, TheQuickAnswerAgreesWithTheWalkEverywhere) {
    Canvas* low = MakeCanvas(0);
    Canvas* high = MakeCanvas(3);
    Block(low->gameObject(), "Panel", {300, 1500}, {400, 300});
    // A holder that takes nothing itself, with a turned, scaled child poking out of it.
    RectTransform& holder = Element(low->gameObject(), "Holder", {0, 0}, {700, 500}, {300, 300});
    // Scaled by 1.5 the bar is 750 units long in a holder 300 wide, and it is tilted as well. A
    // shortcut that tested the holder's rectangle first would lose the bar's ends.
    RectTransform& bar = Element(holder.gameObject(), "Bar", {0.5f, 0.5f}, {0, 0}, {500, 60});
    bar.gameObject()->AddComponent<Image>();
    bar.transform().setLocalEulerAngles({0, 0, 30});
    bar.transform().setLocalScale({1.5f, 1.0f, 1.0f});
    // Clipped by a mask, and behind a group that lets rays through.
    RectTransform& window = Element(low->gameObject(), "Window", {0, 0}, {300, 700}, {200, 200});
    window.gameObject()->AddComponent<RectMask>();
    // Placed from the window's lower-left corner, so its middle is at 400,700 on the canvas and it
    // spans x 250 to 550. The mask ends at x = 400, so the right half must not be hit.
    Block(window.gameObject(), "Clipped", {200, 100}, {300, 100});
    RectTransform& glass = Element(high->gameObject(), "Glass", {0, 0}, {800, 1200}, {300, 300});
    glass.gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Block(glass.gameObject(), "BehindGlass", {150, 150}, {200, 200});
    // A nested canvas drawn apart, and an element cut off from its canvas by an object without a
    // RectTransform.
    Canvas* nested = Canvas::CreateNested(window.gameObject(), "Nested", 7);
    Block(nested->gameObject(), "OnNested", {0, 0}, {120, 120});
    GameObject* plain = GameObject::Create("NoRect", high->gameObject());
    Block(plain, "CutOff", {100, 100}, {150, 150});
    // Starts out not taking the pointer, so that the first change can bring an existing graphic
    // into play without creating one.
    Image* hidden = Block(low->gameObject(), "Hidden", {900, 1700}, {200, 200});
    hidden->raycastTarget = false;

    // Compares both answers on a grid of 36 by 64 points, 30 apart. Disagreements are counted and
    // checked once at the end, so one fault gives one message and not one for each point.
    auto agreeEverywhere = [&](const char* after) {
        SCOPED_TRACE(after);
        int hits = 0, misses = 0, disagree = 0;
        for (float y = 5; y < 1920; y += 30)
            for (float x = 5; x < 1080; x += 30) {
                const bool walk = !EventSystem::RaycastAll({x, y}).empty();
                (walk ? hits : misses) += 1;
                if (EventSystem::AnyRaycastTargetUnder({x, y}) != walk) ++disagree;
            }
        EXPECT_EQ(disagree, 0);
        // Two answers that said no everywhere would agree as well. These floors make sure each
        // layout offers real hits and real misses.
        EXPECT_GT(hits, 20);
        EXPECT_GT(misses, 200);
    };
    agreeEverywhere("as built");

    struct Change {
        const char* what;
        // Needs std::function and not a function pointer, because the changes capture the test's
        // local objects.
        std::function<void()> apply;
    };
    // The changes pile up, each applied to what the earlier ones left, so their order matters: the
    // popup must be made before it is looked up and destroyed, and the panel switched off before
    // it comes back.
    const Change changes[] = {
        {"a graphic becomes a raycast target", [&] { hidden->raycastTarget = true; }},
        {"the glass blocks after all",
         [&] { glass.gameObject()->GetComponent<CanvasGroup>()->blocksRaycasts = true; }},
        {"the holder moves and turns",
         [&] {
             holder.anchoredPosition = {400, 900};
             holder.transform().setLocalEulerAngles({0, 0, -45});
         }},
        {"the mask goes", [&] { Object::Destroy(window.gameObject()->GetComponent<RectMask>()); }},
        {"the panel is switched off", [&] { low->transform().Find("Panel")->gameObject()->SetActive(false); }},
        {"the panel comes back", [&] { low->transform().Find("Panel")->gameObject()->SetActive(true); }},
        {"the bar's image is disabled", [&] { bar.gameObject()->GetComponent<Image>()->setEnabled(false); }},
        {"a new popup", [&] { Block(high->gameObject(), "Popup", {540, 960}, {600, 400}); }},
        {"the popup is destroyed", [&] { Object::Destroy(high->transform().Find("Popup")->gameObject()); }},
        {"the screen shrinks", [&] { engine::Screen::SetSize(540, 960); }},
        {"the high canvas is switched off", [&] { high->gameObject()->SetActive(false); }},
    };
    for (const Change& c : changes) {
        c.apply();
        // Asked once before any frame has run, where an answer kept from before the change would
        // show, and again after a step, once the frame has done its own work.
        agreeEverywhere(c.what);
        Step();
        agreeEverywhere(c.what);
    }
}

TEST_F(EventSystemTest, TheQuickAnswerSeesWhatABuildMadeBeforeItWakes) {
    Canvas* canvas = MakeCanvas();
    {
        // The inner braces set the build's lifetime: the first two checks run while it is open,
        // the last two after it has closed, with no step in between. Fresh spans 400 to 600, so
        // 100,100 misses it.
        Engine::BuildScope build;
        Block(canvas->gameObject(), "Fresh", {500, 500}, {200, 200});
        EXPECT_FALSE(EventSystem::RaycastAll({500, 500}).empty());
        EXPECT_TRUE(EventSystem::AnyRaycastTargetUnder({500, 500}));
    }
    EXPECT_TRUE(EventSystem::AnyRaycastTargetUnder({500, 500}));
    EXPECT_FALSE(EventSystem::AnyRaycastTargetUnder({100, 100}));
}

TEST_F(EventSystemTest, APressGoesToTheTopmostElementOnly) {
    Canvas* canvas = MakeCanvas();
    Image* img = Block(canvas->gameObject(), "Button", {300, 300}, {200, 100});
    (void)img;
    Button* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Created after the button and large enough to cover it, so it lies on top and takes the first
    // tap.
    Image* blocker = Block(canvas->gameObject(), "Blocker", {540, 960}, {1080, 1920});
    blocker->color = Color(0, 0, 0, 0.5f);

    // A local type called plain Step would hide the fixture's Step(), which the loop below calls.
    struct Step_ {
        const char* what;
        void (*change)(Image* blocker);
        int clicksAfter;
    };
    const Step_ steps[] = {
        {"a full-screen blocker takes the tap", [](Image*) {}, 0},
        {"a group that lets rays through",
         [](Image* b) { b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1},
        {"the blocker switched off", [](Image* b) { b->gameObject()->SetActive(false); }, 2},
    };
    auto& script = Script();
    // Taps at 0.1, 0.3 and 0.5 seconds. Each round of the loop makes its change and then runs 12
    // frames, in which one tap falls; altering the spacing or the frame count shifts the expected
    // clicks.
    for (int i = 0; i < 3; ++i)
        script.Tap(0.1f + i * 0.2f, {300, 300});
    Step();
    for (const Step_& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(blocker);
        Step(12);
        EXPECT_EQ(clicks, s.clicksAfter);
    }
}

TEST_F(EventSystemTest, SelectionFollowsPressesAndSubmitClicks) {
    Canvas* canvas = MakeCanvas();
    Button* a =
        Block(canvas->gameObject(), "A", {200, 200}, {100, 100})->gameObject()->AddComponent<Button>();
    // An image without a button: it takes the press but cannot hold the selection, so tapping it
    // clears what was selected.
    Block(canvas->gameObject(), "Plain", {600, 600}, {100, 100});
    int clicks = 0;
    a->onClick.AddListener([&] { ++clicks; });
    auto& script = Script();
    // Four events, one for each Step call below: 6 frames reach the tap on A, and each 12 after
    // that reach the next event.
    script.Tap(0.05f, {200, 200})
        .Key(0.2f, KeyCode::Return, 0.05f)
        .Tap(0.4f, {600, 600})
        .Key(0.6f, KeyCode::Return, 0.05f);
    Step(6);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), a->gameObject());
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(clicks, 1);
    Step(12);
    EXPECT_EQ(clicks, 2);  // Return on the selected button
    Step(12);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    Step(12);
    EXPECT_EQ(clicks, 2);  // nothing selected, nothing submitted
}

TEST_F(EventSystemTest, ArrowKeysMoveTheFocusToTheNearestWidgetThatWay) {
    Canvas* canvas = MakeCanvas();
    // A 2 x 2 grid with one locked widget, plus one far off to the side.
    auto make = [&](const char* n, Vector2 at) {
        return Block(canvas->gameObject(), n, at, {100, 80})->gameObject()->AddComponent<Button>();
    };
    Button* topLeft = make("TopLeft", {200, 800});
    make("TopRight", {500, 800});
    make("BottomLeft", {200, 500});
    Button* bottomRight = make("BottomRight", {500, 500});
    make("FarAside", {700, 1500});
    // From TopRight going down and from BottomLeft going right, this is the widget straight ahead.
    // Being locked it is passed over, and the focus stays where it was.
    bottomRight->interactable = false;
    auto& script = Script();
    script.Key(0.1f, KeyCode::RightArrow, 0.02f)
        .Key(0.2f, KeyCode::DownArrow, 0.02f)  // below TopRight only the locked one and a diagonal: stays
        .Key(0.3f, KeyCode::LeftArrow, 0.02f)
        .Key(0.4f, KeyCode::DownArrow, 0.02f)
        .Key(0.5f, KeyCode::RightArrow, 0.02f);  // locked, diagonal, or far off the line: stays
    // An arrow needs a widget to start from, so the focus is set by hand before the first key at
    // 0.1 seconds.
    EventSystem::current()->SetSelectedGameObject(topLeft->gameObject());
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        Step();
        GameObject* sel = EventSystem::current()->currentSelectedGameObject();
        // Notes a name when it differs from the last one. Two of the five keys move nothing, so
        // the list holds the start and three moves. The name is read without a null check, so
        // something must stay selected throughout.
        if (seen.empty() || seen.back() != sel->name) seen.push_back(sel->name);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"TopLeft", "TopRight", "TopLeft", "BottomLeft"}));
}

TEST_F(EventSystemTest, ADestroyedPressTargetIsDroppedQuietly) {
    Canvas* canvas = MakeCanvas();
    Button* b =
        Block(canvas->gameObject(), "B", {200, 200}, {100, 100})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    auto& script = Script();
    // Press and release are apart so that the button can be destroyed while held. The first 3
    // steps end before the release at 0.3 seconds, and the 30 after the destroy run past it.
    script.Press(0.0f, {200, 200}).Release(0.3f, {200, 200});
    Step(3);
    EXPECT_EQ(EventSystem::current()->pressedGameObject(), b->gameObject());
    Object::Destroy(b->gameObject());
    Step(30);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::current()->pressedGameObject(), nullptr);
}

}  // namespace

namespace {

// Where a finger would press: the element's middle in screen pixels, unless something else takes
// the touch there first or the element cannot be touched at all.
TEST_F(EventSystemTest, TheScreenPointOfAnElementIsWhereAFingerWouldPressIt) {
    Canvas* canvas = MakeCanvas();
    Image* button = Block(canvas->gameObject(), "Button", {300, 400}, {200, 100});
    Block(button->gameObject(), "Face", {100, 50}, {200, 100});  // a child takes the touch for it
    RectTransform& rt = *button->gameObject()->GetComponent<RectTransform>();
    std::optional<Vector2> at = EventSystem::ScreenPointOf(rt);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, 300.0f, 0.01f);
    EXPECT_NEAR(at->y, 400.0f, 0.01f);
    ASSERT_FALSE(NamesUnder(*at).empty());
    // The raycast finds the child and not the button, yet a point was given: a touch taken by a
    // descendant counts as the element's own.
    EXPECT_EQ(NamesUnder(*at).front(), "Face");

    // Half the pixels at the same canvas size: the point scales with the screen.
    engine::Screen::SetSize(540, 960);
    at = EventSystem::ScreenPointOf(rt);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, 150.0f, 0.01f);
    EXPECT_NEAR(at->y, 200.0f, 0.01f);
    // Back to one pixel per canvas unit, so that the positions below are screen points again.
    engine::Screen::SetSize(1080, 1920);

    // A popup over it takes the touch: no place to press.
    Canvas* popups = MakeCanvas(5);
    // Covers 50 by 50 in the middle of a button 200 by 100. The button's ends stay bare, yet there
    // is no answer, because the middle is the one place considered.
    Image* cover = Block(popups->gameObject(), "Popup", {300, 400}, {50, 50});
    EXPECT_FALSE(EventSystem::ScreenPointOf(rt).has_value());
    cover->gameObject()->SetActive(false);
    EXPECT_TRUE(EventSystem::ScreenPointOf(rt).has_value());

    // Off the screen, or hidden.
    Image* off = Block(canvas->gameObject(), "Off", {-300, 400}, {100, 100});
    // Spans x -350 to -250, wholly left of the screen.
    EXPECT_FALSE(EventSystem::ScreenPointOf(*off->gameObject()->GetComponent<RectTransform>()).has_value());
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(EventSystem::ScreenPointOf(rt).has_value());
}

}  // namespace
