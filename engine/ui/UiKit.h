#pragma once
// The screen-building kit: one call per element a screen is made of (anchored panels, images, icons,
// labels, push buttons, fill bars, scroll views), each taking its look as a style record. The engine
// knows no game colours: the game keeps its style in one place and passes it in.
//
//   RectTransform& bar = UiKit::Element(root, "TopBar", {0.5f, 1}, {0, -48}, {984, 120}, {0.5f, 1});
//   PushButton* play = UiKit::Button(root, "Play", "PLAY", {0.5f, 0}, {0, 200}, {520, 160},
//   style.mainButton);
//
// Positions and sizes are canvas units; `anchor` is a point of the parent (0..1), `pivot` the point of
// the element placed there (default: its centre), so {0, 1} with pivot {0, 1} hangs an element in
// the parent's upper-left corner, as far in as `pos` says.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/TextMesh.h"  // TextAnchor
#include "engine/ui/PushButton.h"

namespace engine {

class FillBar;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;

struct LabelStyle {
    float size = 44.0f;  // canvas units
    Color color = Color::white();
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bestFit = true;  // shrink to the box rather than overflow
    float minSize = 20.0f;
    bool shadow = false;
    Color shadowColor = Color(0, 0, 0, 0.35f);
    Vector2 shadowOffset{0.0f, -6.0f};
    bool underline = false;
};

struct PanelStyle {
    Color color = Color(0.1f, 0.2f, 0.3f, 0.9f);
    const char* sprite = "panel";  // a sliced sprite keeps its rounded corners at any size
};

struct ButtonStyle {
    ButtonLook on{Color(0.29f, 0.56f, 0.85f, 1), Color(0.23f, 0.47f, 0.75f, 1), Color(0.16f, 0.35f, 0.56f, 1),
                  Color::white()};
    ButtonLook off{Color(0.6f, 0.65f, 0.69f, 1), Color(0.6f, 0.65f, 0.69f, 1), Color(0.42f, 0.46f, 0.51f, 1),
                   Color::white()};
    const char* sprite = "panel";
    float lipHeight = 12.0f;  // canvas units of lip below the face
    float pressDepth = 8.0f;  // how far the face sinks onto the lip
    LabelStyle label;
};

struct BarStyle {
    Color track = Color(0, 0, 0, 0.35f);
    Color fill = Color::white();
    const char* sprite = "bar";
    float inset = 0.0f;     // canvas units between the track's edge and the fill
    float duration = 0.6f;  // seconds a change of value animates
};

// Every look a set of screens shares. The defaults are plain and neutral; the game passes its own.
struct UiKitTheme {
    LabelStyle title, heading, button, counter, body, small;
    PanelStyle panel, card, dim;
    ButtonStyle mainButton, positiveButton, secondaryButton, negativeButton;
    BarStyle bar;
    PanelStyle counterPill;
    float safeMargin = 48.0f;  // canvas units kept clear along every edge
    float gap = 24.0f;         // between neighbouring buttons
    float touchTarget = 120.0f;
};

// The parts of a counter pill.
struct CounterParts {
    RectTransform* pill = nullptr;
    Image* icon = nullptr;
    Text* count = nullptr;
};

class UiKit {
  public:
    // Sets anchors (both to `anchor`), pivot, position and size.
    static RectTransform& Place(RectTransform& rt, Vector2 anchor, Vector2 pos, Vector2 size,
                                Vector2 pivot = {0.5f, 0.5f});
    // A new element under parent, placed.
    static RectTransform& Element(GameObject* parent, std::string name, Vector2 anchor, Vector2 pos,
                                  Vector2 size, Vector2 pivot = {0.5f, 0.5f});
    // A new element that fills its parent less the margins (left, bottom, right, top).
    static RectTransform& Fill(GameObject* parent, std::string name, float left = 0, float bottom = 0,
                               float right = 0, float top = 0);

    static Image* AddImage(RectTransform& rt, const char* sprite, Color color);
    static Text* AddText(RectTransform& rt, std::string text, const LabelStyle& style);

    // A panel that catches the pointer, so taps on it do not fall through to what lies below.
    static Image* Panel(GameObject* parent, std::string name, Vector2 anchor, Vector2 pos, Vector2 size,
                        const PanelStyle& style, Vector2 pivot = {0.5f, 0.5f});
    // An image with its sprite's proportions that lets the pointer through.
    static Image* Icon(GameObject* parent, std::string name, const char* sprite, Vector2 anchor, Vector2 pos,
                       Vector2 size, Color color = Color::white());
    static Text* Label(GameObject* parent, std::string name, std::string text, Vector2 anchor, Vector2 pos,
                       Vector2 box, const LabelStyle& style);
    // Lip (the button's own image and hit area), face (child "Face", sinks when pressed) and the
    // label "Face/Label" filling the face. An empty text makes no label.
    static PushButton* Button(GameObject* parent, std::string name, std::string text, Vector2 anchor,
                              Vector2 pos, Vector2 size, const ButtonStyle& style);
    // Track (the bar's own image) and fill (child "Fill"), showing `value` at once.
    static FillBar* Bar(GameObject* parent, std::string name, Vector2 anchor, Vector2 pos, Vector2 size,
                        const BarStyle& style, float value = 0.0f);
    // A dark pill with the icon overlapping its left end and the number right of it. The icon is
    // 1.2 times the pill's height and hangs half the height past the left end; the number shrinks
    // to fit.
    static CounterParts Counter(GameObject* parent, std::string name, const char* icon, std::string value,
                                Vector2 anchor, Vector2 pos, Vector2 size, const PanelStyle& pill,
                                const LabelStyle& number, Vector2 pivot = {0.5f, 0.5f});
    // A layer over the whole parent that dims what lies below a popup and catches its taps.
    static Image* Dim(GameObject* parent, const PanelStyle& style);
    // A masked viewport that scrolls one way, with an empty child "Content" (ScrollRect::content)
    // anchored to its top-left corner. Give the content a layout group with fitContent, or a size.
    static ScrollRect* ScrollView(GameObject* parent, std::string name, Vector2 anchor, Vector2 pos,
                                  Vector2 size, bool vertical);
};

}  // namespace engine
