#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"
#include "ui/MenuScreen.h"

namespace {

using engine::GameObject;
using ui::MenuScreen;

// An interface root with screens below it, each with a canvas group and an animator that knows
// "Open" and "Close", as the game scene builds them.
class MenuScreens : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        MenuScreen::ClearRegistry();
        controller_ = std::make_shared<engine::AnimatorController>("screen");
        controller_->AddTrigger("Open").AddTrigger("Close");
        controller_->AddState("Closed");
        controller_->AddState("Shown");
        controller_->AddTransition("Closed", "Shown").When("Open");
        controller_->AddAnyStateTransition("Closed").When("Close");
        root_ = GameObject::Create("Interface");
    }
    void TearDown() override {
        MenuScreen::ClearRegistry();
        EngineTest::TearDown();
    }

    MenuScreen* Add(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : root_);
        go->AddComponent<engine::CanvasGroup>();
        go->AddComponent<engine::Animator>(controller_);
        return go->AddComponent<MenuScreen>();
    }
    void SetUpScreens() {
        MenuScreen::SetupMenuScreens(root_->transform());
        Step();
    }

    std::shared_ptr<engine::AnimatorController> controller_;
    GameObject* root_ = nullptr;
};

TEST_F(MenuScreens, SetupRegistersEveryScreenInHierarchyOrderAndHidesThem) {
    auto* a = Add("A");
    GameObject* group = GameObject::Create("Group", root_);
    group->SetActive(false);
    auto* b = Add("B", group);
    auto* c = Add("C");
    SetUpScreens();
    ASSERT_EQ(MenuScreen::screens.size(), 3u);
    EXPECT_EQ(MenuScreen::screens[0].get(), a);
    EXPECT_EQ(MenuScreen::screens[1].get(), b);
    EXPECT_EQ(MenuScreen::screens[2].get(), c);
    for (auto* s : {a, b, c}) {
        EXPECT_FALSE(s->gameObject()->activeSelf()) << s->gameObject()->name;
        EXPECT_FALSE(s->isOpen());
    }
}

TEST_F(MenuScreens, StaticOpenClosesTheOthersAndChainsPreviousMenu) {
    auto* main = Add("MainScreen");
    auto* shop = Add("Shop");
    auto* popup = Add("Popup");
    popup->closePreviousMenu = false;
    SetUpScreens();

    EXPECT_EQ(MenuScreen::Open("MainScreen", true), main);
    EXPECT_TRUE(main->isOpen());
    EXPECT_EQ(MenuScreen::currentMenu.get(), main);
    EXPECT_EQ(main->previousMenu.get(), nullptr);
    EXPECT_FLOAT_EQ(main->canvasGroup()->alpha, 0.0f);  // the open animation fades it in

    // Even asked without animation, the others close with theirs.
    EXPECT_EQ(MenuScreen::Open(shop, false), shop);
    EXPECT_FALSE(main->isOpen());
    EXPECT_TRUE(main->gameObject()->activeSelf());  // still closing
    EXPECT_EQ(shop->previousMenu.get(), main);
    EXPECT_EQ(MenuScreen::activeScreen.get(), shop);

    // A popup that keeps the others open sits over the shop.
    MenuScreen::Open(popup, true);
    EXPECT_TRUE(shop->isOpen());
    EXPECT_EQ(popup->previousMenu.get(), shop);

    // Back closes the popup and reopens the shop, which keeps its own previous menu.
    popup->Back();
    EXPECT_FALSE(popup->isOpen());
    EXPECT_TRUE(shop->isOpen());
    EXPECT_EQ(shop->previousMenu.get(), main);
}

TEST_F(MenuScreens, OpeningTwiceOrTheCurrentMenuDoesNothing) {
    auto* a = Add("A");
    auto* b = Add("B");
    SetUpScreens();
    MenuScreen::Open(a, true);
    MenuScreen::Open(b, true);
    EXPECT_EQ(b->previousMenu.get(), a);
    // Instance open of an open screen keeps everything, its previous menu too.
    b->canvasGroup()->alpha = 0.7f;
    b->Open(true, true);
    EXPECT_EQ(b->previousMenu.get(), a);
    EXPECT_FLOAT_EQ(b->canvasGroup()->alpha, 0.7f);
    // The static open of the current menu returns none, even after that menu was closed.
    b->Close(false);
    EXPECT_EQ(MenuScreen::currentMenu.get(), b);
    EXPECT_EQ(MenuScreen::Open(b, true), nullptr);
    EXPECT_FALSE(b->isOpen());
    // Closing it with the wipe lets it come back.
    MenuScreen::Close(b, true, false);
    EXPECT_EQ(MenuScreen::Open(b, true), b);
    EXPECT_TRUE(b->isOpen());
}

TEST_F(MenuScreens, AnimatedCloseHidesAfterUnscaledCloseDurationUnlessReopened) {
    auto* a = Add("A");
    auto* b = Add("B");
    SetUpScreens();
    engine::Time::setTimeScale(0.0f);  // the race frozen: screens still close at full speed
    for (auto* s : {a, b}) s->Open(false, false);
    a->Close(true);
    b->Close(true);
    Step(6, 0.03f);  // 0.18 s
    EXPECT_TRUE(a->gameObject()->activeSelf());
    b->Open(true, false);  // reopened while closing
    Step(6, 0.03f);  // 0.36 s
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_TRUE(b->isOpen());
    engine::Time::setTimeScale(1.0f);
}

TEST_F(MenuScreens, CloseUnderAnInactiveParentKeepsTheScreenOpen) {
    GameObject* group = GameObject::Create("Group", root_);
    auto* s = Add("S", group);
    SetUpScreens();
    s->Open(false, false);
    group->SetActive(false);
    s->Close(false);
    EXPECT_TRUE(s->isOpen());
    EXPECT_TRUE(s->gameObject()->activeSelf());
}

TEST_F(MenuScreens, LookupsByNameAndTheirFailures) {
    std::vector<std::string> errors;
    int sink = engine::Log::Subscribe([&](engine::LogLevel l, const std::string& line) {
        if (l == engine::LogLevel::Error) errors.push_back(line);
    });
    auto* first = Add("Twin");
    Add("Twin");
    Add("Other");
    SetUpScreens();
    EXPECT_EQ(MenuScreen::GetByName("Twin"), first);
    EXPECT_EQ(MenuScreen::GetByName("twin"), nullptr);  // exact, case-sensitive
    EXPECT_EQ(MenuScreen::Open("Missing", true), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Can't find menu screen Missing"), std::string::npos) << errors[0];
    EXPECT_FALSE(MenuScreen::IsOpen("Missing"));
    MenuScreen::Close("Missing", false, true);  // nothing happens
    MenuScreen::Open("Other", false);
    EXPECT_TRUE(MenuScreen::IsOpen("Other"));
    engine::Log::Unsubscribe(sink);
}

TEST_F(MenuScreens, LookupsByNameFollowTheRegistryAsItChanges) {
    auto* first = Add("Twin");
    auto* second = Add("Twin");
    auto* other = Add("Other");
    SetUpScreens();
    ASSERT_EQ(MenuScreen::GetByName("Twin"), first);
    ASSERT_EQ(MenuScreen::GetByName("Other"), other);
    // Renamed: found by its new name, and its old name finds the next screen that bears it.
    first->gameObject()->name = "Renamed";
    EXPECT_EQ(MenuScreen::GetByName("Twin"), second);
    EXPECT_EQ(MenuScreen::GetByName("Renamed"), first);
    // Destroyed: no screen bears the name any more.
    engine::Object::Destroy(second->gameObject());
    Step();
    EXPECT_EQ(MenuScreen::GetByName("Twin"), nullptr);
    // A fresh registry of the same size, as the next scene load makes it.
    GameObject* next = GameObject::Create("Next Interface");
    Add("A", next);
    Add("B", next);
    auto* nextOther = Add("Other", next);
    MenuScreen::SetupMenuScreens(next->transform());
    ASSERT_EQ(MenuScreen::screens.size(), 3u);
    EXPECT_EQ(MenuScreen::GetByName("Other"), nextOther);
    EXPECT_EQ(MenuScreen::GetByName("Renamed"), nullptr);
    // A screen added to the registry by hand is found too.
    auto* late = Add("Late", next);
    MenuScreen::screens.emplace_back(late);
    EXPECT_EQ(MenuScreen::GetByName("Late"), late);
}

TEST_F(MenuScreens, WipeRulesOfTheCloseOperations) {
    auto* a = Add("A");
    auto* b = Add("B");
    SetUpScreens();
    MenuScreen::Open(a, false);
    // The current menu has no previous one: a close without the wipe keeps it current.
    MenuScreen::Close(a, false, false);
    EXPECT_EQ(MenuScreen::currentMenu.get(), a);
    MenuScreen::Close(a, true, false);
    EXPECT_EQ(MenuScreen::currentMenu.get(), nullptr);
    MenuScreen::Open(a, false);
    MenuScreen::Open(b, false);
    // B has a previous menu: any close forgets the current menu.
    MenuScreen::CloseAll(false, false);
    EXPECT_EQ(MenuScreen::currentMenu.get(), nullptr);
    EXPECT_FALSE(a->isOpen());
    EXPECT_FALSE(b->isOpen());
    // OpenPrevious with nothing current does nothing; Back without previous only closes.
    MenuScreen::OpenPrevious();
    a->Open(false, false);
    a->previousMenu = nullptr;
    a->Back();
    EXPECT_FALSE(a->isOpen());
}

TEST_F(MenuScreens, AutoOpenOpensOnTheFirstActiveFrame) {
    auto* s = Add("Auto");
    s->autoOpen = true;
    SetUpScreens();
    EXPECT_FALSE(s->isOpen());  // hidden by setup before it ever started
    s->gameObject()->SetActive(true);
    Step();
    EXPECT_TRUE(s->isOpen());
    EXPECT_EQ(MenuScreen::currentMenu.get(), s);
}

}  // namespace
