/*
 * Builds interface elements by creating child objects and attaching components whose fields are
 * filled from a style record. The work is layered: Element and Fill create an object and lay out
 * its rectangle, AddImage and AddText put a graphic on it, and the widget builders combine these
 * and then wire the parts into a controlling component such as PushButton or FillBar. No state is
 * kept between calls, and a style is read only while its element is being built, so editing the
 * record afterwards changes nothing already on screen.
 */
#include "engine/ui/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

RectTransform& UiKit::Place(RectTransform& rt, Vector2 anchor, Vector2 pos, Vector2 size, Vector2 pivot) {
    // Both anchors meet in one point, so sizeDelta is the element's own size and does not grow
    // with the parent; Fill is the counterpart that stretches.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

RectTransform& UiKit::Element(GameObject* parent, std::string name, Vector2 anchor, Vector2 pos, Vector2 size,
                              Vector2 pivot) {
    return Place(CreateUiObject(std::move(name), parent), anchor, pos, size, pivot);
}

RectTransform& UiKit::Fill(GameObject* parent, std::string name, float left, float bottom, float right,
                           float top) {
    RectTransform& rt = CreateUiObject(std::move(name), parent);
    rt.Stretch(left, bottom, right, top);
    return rt;
}

Image* UiKit::AddImage(RectTransform& rt, const char* sprite, Color color) {
    Image* img = rt.gameObject()->AddComponent<Image>();
    img->SetSprite(sprite);
    img->color = color;
    return img;
}

// Copies the style field by field, so a field added to LabelStyle has no effect until it is also
// copied here.
Text* UiKit::AddText(RectTransform& rt, std::string text, const LabelStyle& style) {
    Text* t = rt.gameObject()->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = style.size;
    t->color = style.color;
    t->bold = style.bold;
    t->alignment = style.alignment;
    t->wrap = style.wrap;
    t->bestFit = style.bestFit;
    t->minFontSize = style.minSize;
    t->shadow = style.shadow;
    t->shadowColor = style.shadowColor;
    t->shadowOffset = style.shadowOffset;
    t->underline = style.underline;
    return t;
}

Image* UiKit::Panel(GameObject* parent, std::string name, Vector2 anchor, Vector2 pos, Vector2 size,
                    const PanelStyle& style, Vector2 pivot) {
    RectTransform& rt = Element(parent, std::move(name), anchor, pos, size, pivot);
    return AddImage(rt, style.sprite, style.color);
}

Image* UiKit::Icon(GameObject* parent, std::string name, const char* sprite, Vector2 anchor, Vector2 pos,
                   Vector2 size, Color color) {
    RectTransform& rt = Element(parent, std::move(name), anchor, pos, size);
    Image* img = AddImage(rt, sprite, color);
    img->preserveAspect = true;
    // Panel leaves raycastTarget as the Image component sets it; an icon turns it off so that a
    // press reaches whatever lies behind, such as the button it decorates.
    img->raycastTarget = false;
    return img;
}

Text* UiKit::Label(GameObject* parent, std::string name, std::string text, Vector2 anchor, Vector2 pos,
                   Vector2 box, const LabelStyle& style) {
    RectTransform& rt = Element(parent, std::move(name), anchor, pos, box);
    return AddText(rt, std::move(text), style);
}

PushButton* UiKit::Button(GameObject* parent, std::string name, std::string text, Vector2 anchor, Vector2 pos,
                          Vector2 size, const ButtonStyle& style) {
    RectTransform& rt = Element(parent, std::move(name), anchor, pos, size);
    Image* lip = AddImage(rt, style.sprite, style.on.lip);
    // Only the bottom margin is non-zero, so the lip shows as a strip below the face: a 160-high
    // button with a 12-unit lip gets a face 148 high. With a pressDepth of 8, 4 units of that
    // strip remain when the face is down.
    RectTransform& faceRt = Fill(rt.gameObject(), "Face", 0, style.lipHeight, 0, 0);
    Image* face = AddImage(faceRt, style.sprite, style.on.faceTop);
    // The lip covers the full rectangle and takes the hits, so the hit area stays put while the
    // face moves.
    face->raycastTarget = false;
    PushButton* b = rt.gameObject()->AddComponent<PushButton>();
    b->lip = lip;
    b->face = face;
    b->targetGraphic = lip;
    b->onLook = style.on;
    b->offLook = style.off;
    b->pressDepth = style.pressDepth;
    if (!text.empty()) {
        // Side margins keep a shrunk word off the rounded ends.
        RectTransform& labelRt = Fill(faceRt.gameObject(), "Label", 24, 6, 24, 6);
        // A copy, because the caller's style is const and may be shared with other elements.
        LabelStyle ls = style.label;
        ls.wrap = false;  // a button's words stay on one line and shrink instead
        b->label = AddText(labelRt, std::move(text), ls);
    }
    return b;
}

FillBar* UiKit::Bar(GameObject* parent, std::string name, Vector2 anchor, Vector2 pos, Vector2 size,
                    const BarStyle& style, float value) {
    RectTransform& rt = Element(parent, std::move(name), anchor, pos, size);
    // Neither the track nor the fill takes the pointer, so a bar laid over a button does not block
    // it.
    AddImage(rt, style.sprite, style.track)->raycastTarget = false;
    float in = style.inset;
    RectTransform& fillRt = Fill(rt.gameObject(), "Fill", in, in, in, in);
    Image* fill = AddImage(fillRt, style.sprite, style.fill);
    fill->raycastTarget = false;
    FillBar* bar = rt.gameObject()->AddComponent<FillBar>();
    bar->fill = fill;
    bar->duration = style.duration;
    // Comes after fill and duration are assigned, so the bar is already wired when it receives its
    // first value; false skips the animation.
    bar->SetValue(value, false);
    return bar;
}

CounterParts UiKit::Counter(GameObject* parent, std::string name, const char* icon, std::string value,
                            Vector2 anchor, Vector2 pos, Vector2 size, const PanelStyle& pill,
                            const LabelStyle& number, Vector2 pivot) {
    CounterParts out;
    Image* back = Panel(parent, std::move(name), anchor, pos, size, pill, pivot);
    back->raycastTarget = false;
    out.pill = back->rectTransform();
    // For a pill 80 high the icon is 96 square and centred 8 units in from the left end, so it
    // spans -40 to 56. The number's box then starts at 8 + 48 + 12 = 68 and stops 24 short of the
    // right end.
    float iconSize = size.y * 1.2f;
    out.icon = Icon(back->gameObject(), "Icon", icon, {0, 0.5f}, {size.y * 0.1f, 0}, {iconSize, iconSize});
    // The number takes the room right of the icon, less a margin before the rounded end.
    float left = size.y * 0.1f + iconSize * 0.5f + 12.0f, right = size.y * 0.3f;
    RectTransform& box = Fill(back->gameObject(), "Count", left, 0, right, 0);
    LabelStyle ls = number;
    ls.wrap = false;
    // MiddleCenter is also the LabelStyle default, so a style that never chose an alignment gets
    // its number set against the right end. The other alignments pass through unchanged, which
    // means a centred number cannot be asked for here.
    if (ls.alignment == TextAnchor::MiddleCenter) ls.alignment = TextAnchor::MiddleRight;
    out.count = AddText(box, std::move(value), ls);
    return out;
}

Image* UiKit::Dim(GameObject* parent, const PanelStyle& style) {
    RectTransform& rt = Fill(parent, "Dim");
    return AddImage(rt, style.sprite, style.color);
}

ScrollRect* UiKit::ScrollView(GameObject* parent, std::string name, Vector2 anchor, Vector2 pos, Vector2 size,
                              bool vertical) {
    RectTransform& rt = Element(parent, std::move(name), anchor, pos, size);
    // A clear image: the whole window takes drags, gaps between items included.
    AddImage(rt, "white", Color(1, 1, 1, 0.0f));
    rt.gameObject()->AddComponent<RectMask>();
    ScrollRect* scroll = rt.gameObject()->AddComponent<ScrollRect>();
    // Exactly one axis is enabled, whichever way the flag is set.
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    RectTransform& content = CreateUiObject("Content", rt.gameObject());
    // Anchor and pivot both sit at the top-left corner, so content that gets larger extends right
    // and down while its first item stays in place.
    content.anchorMin = content.anchorMax = {0, 1};
    content.pivot = {0, 1};
    content.anchoredPosition = {};
    // Starts as large as the viewport, until a layout group or the caller gives it another size.
    content.sizeDelta = size;
    scroll->content = &content;
    return scroll;
}

}  // namespace engine
