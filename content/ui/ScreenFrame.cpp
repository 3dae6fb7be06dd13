/*
 * Assembles the scaffolding that screens share. MakeScreenObject comes first and gives the
 * animated full-screen object; PopupFrame or PageFrame then fills it with a dim layer, a panel and
 * a title, and adds a close button through CloseCross if there is a callback. The returned parts
 * let the caller hang its own content on the panel.
 */
#include "content/ui/ScreenFrame.h"

#include "content/ui/ScreenAnimations.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "text/Lang.h"
#include "ui/UiStyle.h"

namespace content::ui {

using engine::GameObject;
using engine::UiKit;
using engine::Vector2;

std::string Word(const std::string& key) { return Lang::Instance().getWord(key); }

GameObject* MakeScreenObject(const ScreenContext& c, const std::string& name) {
    GameObject* go = UiKit::Fill(c.root, name).gameObject();
    // ScreenController's clips fade this group, so the animator needs it on the same object.
    go->AddComponent<engine::CanvasGroup>();
    AddUiAnimator(go, ScreenController());
    return go;
}

namespace {

engine::PushButton* CloseCross(const ScreenContext& c, GameObject* parent, Vector2 anchor, Vector2 pos,
                               const char* icon, std::function<void()> onClose) {
    engine::PushButton* close =
        UiKit::Button(parent, "Close", "", anchor, pos, {::ui::kTouchTarget, ::ui::kTouchTarget},
                      c.theme.negativeButton);
    UiKit::Icon(close->face->gameObject(), "Icon", icon, {0.5f, 0.5f}, {0, 0}, {72, 72});
    close->onClick.AddListener(std::move(onClose));
    return close;
}

}  // namespace

PopupParts PopupFrame(const ScreenContext& c, GameObject* screen, const std::string& titleKey, Vector2 size,
                      std::function<void()> onClose, Vector2 pos) {
    PopupParts parts;
    UiKit::Dim(screen, c.theme.dim);
    engine::PanelStyle panel = c.theme.panel;
    parts.panel = UiKit::Panel(screen, "Panel", {0.5f, 0.5f}, pos, size, panel);
    GameObject* p = parts.panel->gameObject();
    // Keeps 150 units free on each side, which leaves the corner to the cross: a panel 900 wide
    // gets a title 600 wide.
    parts.title = UiKit::Label(p, "Title", Word(titleKey), {0.5f, 1}, {0, -90}, {size.x - 300, 120}, c.theme.heading);
    // An empty `onClose` leaves `close` null, so callers must check it before use. Half the button
    // plus 36 puts its edges 36 units inside the corner.
    if (onClose) parts.close = CloseCross(c, p, {1, 1}, {-36 - ::ui::kTouchTarget / 2, -36 - ::ui::kTouchTarget / 2}, "cross", std::move(onClose));
    return parts;
}

PopupParts PageFrame(const ScreenContext& c, GameObject* screen, const std::string& titleKey,
                     std::function<void()> onClose) {
    PopupParts parts;
    UiKit::Dim(screen, c.theme.dim);
    const float m = c.theme.safeMargin;
    // Stretched instead of sized, so the page follows the root; that is why the title below has a
    // fixed width. With a margin of 40 the insets are 40, 40, 40 and 180.
    parts.panel = UiKit::AddImage(UiKit::Fill(screen, "Panel", m, m, m, m + 140), c.theme.panel.sprite,
                                  c.theme.panel.color);
    GameObject* p = parts.panel->gameObject();
    parts.title = UiKit::Label(p, "Title", Word(titleKey), {0.5f, 1}, {0, -90}, {700, 120}, c.theme.title);
    if (onClose)
        parts.close = CloseCross(c, p, {0, 1}, {36 + ::ui::kTouchTarget / 2, -36 - ::ui::kTouchTarget / 2},
                                 "arrow_left", std::move(onClose));
    return parts;
}

}  // namespace content::ui
