/*
 * Lays out the opening title and three animated hints under the given parent, and stores what it
 * makes in fields of the controller and the tutorial. The title has a root of its own, apart from
 * the hints' root, so one can be hidden without the other. The hints are wired to the shared
 * motions by structure: a canvas group on the animated object, and child names that the clips look
 * up.
 */
#include "content/ui/TutorialOverlay.h"

#include "content/ui/GameSprites.h"
#include "content/ui/detail/ScreenMotion.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "ui/GuiControl.h"
#include "ui/Tutorial.h"
#include "ui/UiStyle.h"

namespace content {

using engine::GameObject;
using engine::UiKit;

namespace {

// Adds the canvas group whose alpha the hint and line clips animate. Those curves address the
// animated object itself, so the group must sit on the object that gets the animator, not on a
// child.
GameObject* Faded(GameObject* go) {
    go->AddComponent<engine::CanvasGroup>();
    return go;
}

}  // namespace

void BuildTutorialOverlay(GameObject* parent, GuiControl& gui, Tutorial& tutorial) {
    AddGameSprites();
    const engine::UiKitTheme theme = ui::Theme();

    // The opening title, over the top of the screen until the first touch.
    GameObject* opening = UiKit::Fill(parent, "TutorialUI").gameObject();
    gui.TutorialHeading = UiKit::Label(opening, "Heading", "PRACTICE RACE", {0.5f, 1}, {0, -260}, {960, 130},
                                       theme.title);
    gui.tutorialUI = opening;

    GameObject* hints = UiKit::Fill(parent, "TutorialHints").gameObject();
    tutorial.tutorialObject = hints;

    // "HOLD FOR SPEED" with the hand pressing below it.
    GameObject* text = Faded(UiKit::Element(hints, "HoldText", {0.5f, 0}, {0, 560}, {900, 110}).gameObject());
    engine::Text* hold = UiKit::AddText(*text->GetComponent<engine::RectTransform>(), "HOLD FOR SPEED",
                                        ui::Label(ui::kHeadingSize, true, true));
    // Both classes get the same Text, so a change made through one shows through the other.
    gui.TutorialText = hold;
    tutorial.tutorialText = hold;

    GameObject* hand = Faded(UiKit::Element(hints, "Hand", {0.5f, 0}, {0, 360}, {220, 220}).gameObject());
    UiKit::Icon(hand, "Icon", "hand", {0.5f, 0.5f}, {0, 0}, {200, 200});
    // The animator goes on the parent of the icon, so the pulse and the final deactivation carry
    // the icon along.
    tutorial.tutorialHandHold = detail::AddUiAnimator(hand, detail::HintMotion());

    // The frozen jump: the game stands still until the finger lets go.
    GameObject* air = Faded(UiKit::Element(hints, "FlipHint", {0.5f, 0.5f}, {0, -380}, {940, 300}).gameObject());
    UiKit::Panel(air, "Back", {0.5f, 0.5f}, {0, 0}, {940, 300}, theme.panel);
    gui.tutorialTextAir = UiKit::Label(air, "Hold", "HOLD TO FLIP", {0.5f, 1}, {0, -30}, {880, 100}, theme.heading);
    engine::LabelStyle release = ui::Label(ui::kTitleSize, true, true);
    release.color = ui::kCoin;
    gui.tutorialTextAirTxt = UiKit::Label(air, "Release", "RELEASE NOW", {0.5f, 0}, {0, 30}, {880, 130}, release);
    tutorial.flipTutorialAnimator = detail::AddUiAnimator(air, detail::HintMotion());

    // The steering line: an arrow on the side to steer to.
    GameObject* line = Faded(UiKit::Element(hints, "Line", {0.5f, 0}, {0, 760}, {900, 160}).gameObject());
    // The names "Left" and "Right" are the paths LineMotion's curves search for, so renaming
    // either child here cuts it off from its motion.
    UiKit::Icon(line, "Left", "arrow_left", {0.5f, 0.5f}, {-260, 0}, {150, 150}, ui::kSecondary);
    UiKit::Icon(line, "Right", "arrow", {0.5f, 0.5f}, {260, 0}, {150, 150}, ui::kSecondary);
    tutorial.TutorialLine = detail::AddUiAnimator(line, detail::LineMotion());
}

}  // namespace content
