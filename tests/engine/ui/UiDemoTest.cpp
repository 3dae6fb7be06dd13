// The showcase screen as a player meets it: everything on it answers the finger.

#include <gtest/gtest.h>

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
    // The centre of a named element, in screen pixels.
    Vector2 Centre(const char* path) {
        Transform* t = canvas->gameObject()->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject()->GetComponent<RectTransform>()->canvasRect().center() *
                       canvas->scaleFactor()
                 : Vector2{};
    }
    template <class T>
    T* Get(const char* path) {
        return canvas->gameObject()->transform().Find(path)->gameObject()->GetComponent<T>();
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiDemoTest, TheButtonToggleSliderAndStripAllRespond) {
    Text* label = Get<Text>("Panel/StartButton/Label");
    Toggle* toggle = Get<Toggle>("Panel/Vibrate");
    Slider* slider = Get<Slider>("Panel/Volume");
    ScrollRect* strip = Get<ScrollRect>("Panel/Strip");
    ASSERT_TRUE(label && toggle && slider && strip);
    Simulate(5.0f);  // let the strip's opening glide die down
    ASSERT_EQ(strip->velocity().x, 0.0f);
    float stripStart = strip->content->anchoredPosition.x;

    Vector2 button = Centre("Panel/StartButton"), box = Centre("Panel/Vibrate"),
            track = Centre("Panel/Volume");
    Vector2 cards = Centre("Panel/Strip");
    Script()
        .Tap(0.1f, button)
        .Tap(0.3f, box)
        .Tap(0.5f, {track.x - 100, track.y})
        .Drag(0.7f, 0.9f, {cards.x + 150, cards.y}, {cards.x - 150, cards.y}, 8);
    Simulate(1.5f);
    EXPECT_NE(label->text.find("×1"), std::string::npos) << label->text;
    EXPECT_FALSE(toggle->isOn());
    EXPECT_LT(slider->value(), 0.2f);
    EXPECT_LT(strip->content->anchoredPosition.x, stripStart - 200);
}

}  // namespace
