#pragma once
// The markup the game writes into its texts: <size=N>, <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> and <b>, each closed by </size>, </color>, </b>. Tags nest; a closing tag ends the
// innermost open tag of its kind, and tags still open at the end run to the end. Anything that is
// not a well-formed tag (unknown names, bad values, a stray closing tag, a '<' without '>') is shown
// as written, so a typo is visible instead of eating text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct TextStyle {
    float size = 36.0f;  // canvas units
    Color color = Color::white();
    bool bold = false;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;  // UTF-8
    TextStyle style;
};

// Splits markup into runs of one style each; neighbouring runs always differ in style.
std::vector<TextRun> ParseRichText(std::string_view markup, const TextStyle& base);
// The text as one run, markup left as written.
std::vector<TextRun> PlainText(std::string_view text, const TextStyle& base);

// Named colours accepted by <color=name>.
bool ColorFromName(std::string_view name, Color& out);

}  // namespace engine
