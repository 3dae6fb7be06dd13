#pragma once
// A clean engine with a canvas at a chosen screen size, helpers to lay out elements and to drive
// the pointer through the real input system.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace ui_test {

class UiTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1080, 1920);  // one pixel per canvas unit at the reference size
    }
    void TearDown() override {
        engine::InputSystem::Uninstall();
        EngineTest::TearDown();
        engine::Screen::SetSize(540, 960);
    }

    engine::Canvas* MakeCanvas(int sortOrder = 0) {
        engine::Canvas* c = engine::Canvas::Create("Canvas" + std::to_string(sortOrder), sortOrder);
        return c;
    }
    // An element anchored at `anchor` of its parent with its pivot in the middle.
    static engine::RectTransform& Element(engine::GameObject* parent, const std::string& name,
                                          engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size) {
        engine::RectTransform& rt = engine::CreateUiObject(name, parent);
        rt.anchorMin = rt.anchorMax = anchor;
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return rt;
    }
    static engine::Image* Block(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                                engine::Vector2 size) {
        engine::RectTransform& rt = Element(parent, name, {0, 0}, centre, size);
        return rt.gameObject()->AddComponent<engine::Image>();
    }
    // Installs the event system and a scripted pointer; the script's times start at the next frame.
    engine::ScriptedInputSource& Script() {
        if (!engine::EventSystem::current())
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto src = std::make_unique<engine::ScriptedInputSource>();
        engine::ScriptedInputSource& ref = *src;
        engine::InputSystem::Install(std::move(src));
        return ref;
    }
};

}  // namespace ui_test
