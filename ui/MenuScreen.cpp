#include "ui/MenuScreen.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"

namespace ui {

MenuScreen::MenuScreen() = default;

MenuScreen::~MenuScreen() {
    // A screen can go while others live on (tests, a destroyed popup): never leave the registry
    // pointing at it. The Refs already read as none; dropping the entries keeps iteration cheap.
    std::erase_if(screens, [this](const engine::Ref<MenuScreen>& s) { return !s || s.get() == this; });
}

void MenuScreen::Awake() { FindComponents(); }

void MenuScreen::Start() {
    if (autoOpen) Open(true, true);
}

void MenuScreen::FindComponents() {
    if (!anim) anim = gameObject()->GetComponent<engine::Animator>();
    if (!canvasGroup_) canvasGroup_ = gameObject()->GetComponent<engine::CanvasGroup>();
}

void MenuScreen::SetCurrent() { activeScreen = this; }
void MenuScreen::SetCurrent(const std::string& menuName) { activeScreen = GetByName(menuName); }
void MenuScreen::SetCurrent(MenuScreen* targetMenu) { activeScreen = targetMenu; }

void MenuScreen::Open(bool useAnimation, bool setPreviousMenu) {
    if (open_) return;
    gameObject()->SetActive(true);
    open_ = true;
    activeScreen = this;
    if (defaultSelectable)
        if (auto* es = engine::EventSystem::current()) es->SetSelectedGameObject(defaultSelectable->gameObject());
    if (openSound) Audio::PlayClip(openSound, 1.0f);
    FindComponents();
    if (canvasGroup_ && resetAlphaOnOpen) canvasGroup_->alpha = 0.0f;
    if (useAnimation && anim) anim->SetTrigger("Open");
    if (autoOrder) {
        if (setPreviousMenu) previousMenu = currentMenu;
        currentMenu = this;
    }
}

void MenuScreen::Close(bool useAnimation) {
    if (!open_) return;
    // A screen under an inactive parent keeps counting as open: it shows again with its parent.
    if (!gameObject()->activeInHierarchy()) return;
    open_ = false;
    activeScreen = nullptr;
    if (closeSound) Audio::PlayClip(closeSound, 1.0f);
    if (useAnimation && anim) {
        anim->SetTrigger("Close");
        closing_.Stop();
        closing_ = engine::StartSequence(this, Closing());
    } else {
        gameObject()->SetActive(false);
    }
}

engine::Sequence MenuScreen::Closing() {
    // Unscaled: a screen closes at full speed while the race is slowed or frozen.
    float t = 0.0f;
    while (t < closeDuration && !open_) {
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    gameObject()->SetActive(open_);
}

void MenuScreen::Back() {
    Close(true);
    if (previousMenu) previousMenu->Open(true, false);
}

void MenuScreen::SetupMenuScreens(engine::Transform& menuParent) {
    screens.clear();
    for (MenuScreen* s : menuParent.gameObject()->GetComponentsInChildren<MenuScreen>(true)) screens.emplace_back(s);
    for (auto& s : screens)
        if (s) s->gameObject()->SetActive(false);
}

MenuScreen* MenuScreen::Open(const std::string& targetMenuName, bool useAnimation) {
    MenuScreen* screen = GetByName(targetMenuName);
    if (!screen) {
        engine::Log::Error("Can't find menu screen ", targetMenuName);
        return nullptr;
    }
    return Open(screen, useAnimation);
}

MenuScreen* MenuScreen::Open(MenuScreen* targetMenu, bool useAnimation) {
    if (!targetMenu || currentMenu.get() == targetMenu) return nullptr;
    if (targetMenu->closePreviousMenu) {
        // Copy first: a close may end up removing a destroyed entry from the registry.
        auto all = screens;
        for (auto& s : all)
            if (s && s.get() != targetMenu && s->open_) s->Close(true);
    }
    for (auto& s : screens)
        if (s.get() == targetMenu) {
            s->Open(useAnimation, true);
            break;
        }
    return targetMenu;
}

void MenuScreen::OpenPrevious() {
    if (currentMenu) currentMenu->Back();
}

void MenuScreen::TestWhipeCurrentMenu(bool whipeCurrentMenu) {
    if (currentMenu && currentMenu->previousMenu) currentMenu = nullptr;
    if (whipeCurrentMenu) currentMenu = nullptr;
}

void MenuScreen::Close(const std::string& targetMenuName, bool whipeCurrentMenu, bool useAnimation) {
    TestWhipeCurrentMenu(whipeCurrentMenu);
    if (MenuScreen* s = GetByName(targetMenuName)) s->Close(useAnimation);
}

void MenuScreen::Close(MenuScreen* targetMenu, bool whipeCurrentMenu, bool useAnimation) {
    TestWhipeCurrentMenu(whipeCurrentMenu);
    for (auto& s : screens)
        if (s && s.get() == targetMenu) {
            s->Close(useAnimation);
            return;
        }
}

void MenuScreen::CloseAll(bool whipeCurrentMenu, bool useAnimation) {
    TestWhipeCurrentMenu(whipeCurrentMenu);
    auto all = screens;
    for (auto& s : all)
        if (s) s->Close(useAnimation);
}

namespace {

// Where each name was last found in the registry. A hit is checked against the registry before it
// is trusted (same place, same screen, still alive, still so named, the registry not grown or
// shrunk since), so a stale entry only costs the walk it saves: the autoplaying menu player asks
// for a dozen screens by name every frame.
struct NameMemo {
    size_t index;
    engine::Ref<MenuScreen> screen;
};
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using MemoMap = std::unordered_map<std::string, NameMemo, NameHash, std::equal_to<>>;
MemoMap& Memo() {
    static MemoMap memo;
    return memo;
}
size_t gMemoRegistrySize = 0;

}  // namespace

MenuScreen* MenuScreen::GetByName(std::string_view targetName) {
    auto& memo = Memo();
    if (gMemoRegistrySize != screens.size()) {
        memo.clear();
        gMemoRegistrySize = screens.size();
    }
    if (auto it = memo.find(targetName); it != memo.end()) {
        const NameMemo& m = it->second;
        if (m.index < screens.size() && m.screen && screens[m.index].get() == m.screen.get() &&
            m.screen->gameObject()->name == targetName)
            return m.screen.get();
    }
    for (size_t i = 0; i < screens.size(); ++i) {
        const auto& s = screens[i];
        if (s && s->gameObject()->name == targetName) {
            memo.insert_or_assign(std::string(targetName), NameMemo{i, s});
            return s.get();
        }
    }
    return nullptr;
}

bool MenuScreen::IsOpen(std::string_view targetMenuName) {
    MenuScreen* s = GetByName(targetMenuName);
    return s && s->open_;
}

void MenuScreen::ClearRegistry() {
    screens.clear();
    activeScreen = nullptr;
    currentMenu = nullptr;
}

}  // namespace ui
