// The showcase screen as a player meets it: everything on it answers the finger, and it keeps moving
// with game time frozen.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDemo.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class UiDemoTest : public ui_test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(540, 960);
        canvas = BuildUiDemo();
    }
    void TearDown() override {
        Time::setTimeScale(1.0f);
        UiTest::TearDown();
    }
    RectTransform* Find(const char* path) {
        Transform* t = canvas->gameObject()->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
    }
    // The centre of a named element, in screen pixels.
    Vector2 Centre(const char* path) {
        RectTransform* rt = Find(path);
        return rt ? rt->canvasRect().center() * canvas->scaleFactor() : Vector2{};
    }
    template <class T>
    T* Get(const char* path) {
        RectTransform* rt = Find(path);
        return rt ? rt->gameObject()->GetComponent<T>() : nullptr;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiDemoTest, TheButtonsToggleSliderAndStripAllRespond) {
    Text* label = Get<Text>("Column/Buttons/Play/Face/Label");
    PushButton* buy = Get<PushButton>("Column/Buttons/Buy");
    Toggle* freeze = Get<Toggle>("Column/Settings/Freeze");
    Slider* slider = Get<Slider>("Column/Settings/Volume");
    ScrollRect* strip = Get<ScrollRect>("Column/Strip/Cards");
    ASSERT_TRUE(label && buy && freeze && slider && strip);
    Simulate(5.0f);  // let the strip's opening glide settle on a card
    ASSERT_EQ(strip->velocity().x, 0.0f);
    int card = strip->snappedIndex();
    EXPECT_GE(card, 0);
    EXPECT_FALSE(buy->isOn());

    Vector2 play = Centre("Column/Buttons/Play"), shop = Centre("Column/Buttons/Shop"),
            box = Centre("Column/Settings/Freeze"), track = Centre("Column/Settings/Volume"),
            cards = Centre("Column/Strip/Cards");
    Script()
        .Tap(0.1f, play)
        .Tap(0.3f, shop)
        .Tap(0.5f, {track.x - 40, track.y})
        .Drag(0.7f, 0.8f, {cards.x + 100, cards.y}, {cards.x - 100, cards.y}, 8)
        .Tap(2.5f, box);
    Simulate(3.0f);
    EXPECT_NE(label->text.find("×1"), std::string::npos) << label->text;
    EXPECT_TRUE(buy->isOn());  // SHOP flips BUY's look
    EXPECT_LT(slider->value(), 0.3f);
    EXPECT_GT(strip->snappedIndex(), card);  // dragged on to a later card and settled there
    EXPECT_TRUE(freeze->isOn());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(UiDemoTest, CoinsKeepFlyingToTheCounterWithGameTimeFrozen) {
    Text* count = Get<Text>("Coins/Count");
    ASSERT_NE(count, nullptr);
    Time::setTimeScale(0.0f);
    int before = std::stoi(count->text);
    Simulate(3.0f);
    EXPECT_GT(std::stoi(count->text), before);
    // The coins in flight draw on a canvas above the top bar they fly to.
    auto order = Canvas::CanvasesInDrawOrder();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order.back()->gameObject()->name, "Flyers");
}

}  // namespace
