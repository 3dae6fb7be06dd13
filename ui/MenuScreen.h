#pragma once
// Base of every full screen and popup. Any number of screens may be open at once (the in-run display
// under a popup); two static pointers give navigation its order: `activeScreen`, the screen last
// opened (what the back key acts on), and `currentMenu`, the last opened screen that takes part in
// back navigation, each of which remembers in `previousMenu` what was current when it opened.
//
// Hazard: a screen that is still `currentMenu` after it closed cannot be reopened through the static
// Open (it returns none); close it with whipeCurrentMenu true when it must come back.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace ui {

class MenuScreen : public engine::Component {
  public:
    MenuScreen();
    ~MenuScreen() override;

    bool autoOpen = false;                       // open, animated, on the first frame it is active
    engine::Ref<engine::Text> title;             // for subclasses
    engine::Ref<engine::Text> description;       // for subclasses
    engine::Ref<engine::Selectable> defaultSelectable;  // given input focus on every open
    engine::Ref<MenuScreen> previousMenu;        // what Back reopens
    bool closePreviousMenu = true;               // the static Open closes every other screen first
    bool autoOrder = true;                       // takes part in back navigation
    engine::Ref<engine::Animator> anim;          // receives "Open" and "Close"
    bool resetAlphaOnOpen = true;                // the open animation fades the screen in from 0
    float closeDuration = 0.24f;                 // seconds (unscaled) before a closing screen hides
    engine::AudioClipPtr openSound;
    engine::AudioClipPtr closeSound;

    bool isOpen() const { return open_; }
    const engine::Ref<engine::CanvasGroup>& canvasGroup() const { return canvasGroup_; }

    void Awake() override;
    void Start() override;

    virtual void Confirm() {}
    virtual void Cancel() {}
    void SetCurrent();
    virtual void SetCurrent(const std::string& menuName);
    virtual void SetCurrent(MenuScreen* targetMenu);
    virtual void Open(bool useAnimation, bool setPreviousMenu);
    virtual void Close(bool useAnimation);
    virtual void Back();
    void FindComponents();

    // The registry and navigation. Every by-name and by-reference search walks `screens` in order.
    static inline engine::Ref<MenuScreen> activeScreen;
    static inline engine::Ref<MenuScreen> currentMenu;
    static inline std::vector<engine::Ref<MenuScreen>> screens;

    // Every screen below menuParent (inactive ones too) in hierarchy order; all are then hidden.
    static void SetupMenuScreens(engine::Transform& menuParent);
    static MenuScreen* Open(const std::string& targetMenuName, bool useAnimation);
    static MenuScreen* Open(MenuScreen* targetMenu, bool useAnimation);
    // Without it a literal name would pick the instance Open(bool, bool).
    static MenuScreen* Open(const char* targetMenuName, bool useAnimation) {
        return Open(std::string(targetMenuName), useAnimation);
    }
    static void OpenPrevious();
    static void Close(const std::string& targetMenuName, bool whipeCurrentMenu, bool useAnimation);
    static void Close(MenuScreen* targetMenu, bool whipeCurrentMenu, bool useAnimation);
    static void CloseAll(bool whipeCurrentMenu, bool useAnimation);
    static void TestWhipeCurrentMenu(bool whipeCurrentMenu);
    static MenuScreen* GetByName(std::string_view targetName);
    // False for a name no screen bears.
    static bool IsOpen(std::string_view targetMenuName);
    // Forgets every screen and both pointers (a fresh scene refills them).
    static void ClearRegistry();

  private:
    engine::Sequence Closing();

    bool open_ = false;
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    engine::SequenceHandle closing_;
};

}  // namespace ui
