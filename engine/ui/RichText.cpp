/*
 * Splits marked-up text into runs of one style each, in a single pass from left to right. Sizes
 * and colours are kept on stacks and bold as a depth, so a closing tag undoes the latest opening
 * of its own kind, whatever the order between kinds. Text is written out when a tag changes the
 * style and once more at the end; a tag that is not understood stays in the text as typed.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cstdint>

namespace engine {

namespace {

constexpr float kMaxTagSize = 500.0f;  // canvas units; larger values are taken as typos

bool ParseHexColor(std::string_view v, Color& out) {
    // A hash with six digits, or eight when alpha is included. The first character is skipped
    // unchecked because the caller has already matched the hash.
    if (v.size() != 7 && v.size() != 9) return false;
    uint32_t hex = 0;
    auto [end, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), hex, 16);
    // Parsing stops at the first character that is not a hex digit, so the end must be reached:
    // #12GG00 is refused.
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    out = Color::FromHex(hex, v.size() == 9);
    return true;
}

bool ParseSize(std::string_view v, float& out) {
    if (v.empty()) return false;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // A number out of range has already been written to out, so callers must use it only on true.
    return ec == std::errc() && end == v.data() + v.size() && out > 0.0f && out <= kMaxTagSize;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    // Joining equal styles keeps an empty bold pair from splitting a word into two runs.
    if (!runs.empty() && runs.back().style == style)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), style});
}

}  // namespace

bool ColorFromName(std::string_view name, Color& out) {
    struct Named {
        std::string_view name;
        uint32_t hex;
    };
    static constexpr Named kNames[] = {
        {"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xFF0000},     {"green", 0x008000},
        {"lime", 0x00FF00},  {"blue", 0x0000FF},  {"yellow", 0xFFFF00},  {"orange", 0xFFA500},
        {"cyan", 0x00FFFF},  {"aqua", 0x00FFFF},  {"magenta", 0xFF00FF}, {"purple", 0x800080},
        {"grey", 0x808080},  {"gray", 0x808080},  {"silver", 0xC0C0C0},  {"brown", 0xA52A2A},
        {"navy", 0x000080},  {"teal", 0x008080},  {"olive", 0x808000},   {"maroon", 0x800000},
    };
    // Names match exactly, in lower case; on a miss out is left untouched.
    for (const Named& n : kNames)
        if (n.name == name) {
            out = Color::FromHex(n.hex);
            return true;
        }
    return false;
}

std::vector<TextRun> PlainText(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> runs;
    Append(runs, text, base);
    return runs;
}

std::vector<TextRun> ParseRichText(std::string_view s, const TextStyle& base) {
    std::vector<TextRun> runs;
    std::vector<float> sizes;
    std::vector<Color> colors;
    int boldDepth = 0;
    auto current = [&] {
        TextStyle st = base;
        if (!sizes.empty()) st.size = sizes.back();
        if (!colors.empty()) st.color = colors.back();
        // A bold base stays bold, since closing tags only lower the depth opened within this text.
        st.bold = base.bold || boldDepth > 0;
        return st;
    };

    size_t i = 0, textStart = 0;
    auto flush = [&](size_t upTo) { Append(runs, s.substr(textStart, upTo - textStart), current()); };
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        size_t close = s.find('>', i + 1);
        size_t nextOpen = s.find('<', i + 1);
        // Another opening bracket before the closing one means this one starts no tag, so a "less
        // than" sign in a sentence does not swallow a real tag after it.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;  // a lone '<' is text
            continue;
        }
        std::string_view tag = s.substr(i + 1, close - i - 1);
        bool handled = true;
        // Text before the tag keeps the style in force before it.
        auto apply = [&](auto&& change) {
            // This must come before the change, because flush reads the style in force at that
            // moment.
            flush(i);
            change();
            textStart = close + 1;
        };
        if (tag == "b") {
            apply([&] { ++boldDepth; });
        } else if (tag == "/b") {
            if (boldDepth > 0)
                apply([&] { --boldDepth; });
            else
                handled = false;
        } else if (tag == "/size") {
            if (!sizes.empty())
                apply([&] { sizes.pop_back(); });
            else
                handled = false;
        } else if (tag == "/color") {
            if (!colors.empty())
                apply([&] { colors.pop_back(); });
            else
                handled = false;
        } else if (tag.starts_with("size=")) {
            float v = 0;
            if (ParseSize(tag.substr(5), v))
                apply([&] { sizes.push_back(v); });
            else
                handled = false;
        } else if (tag.starts_with("color=")) {
            std::string_view v = tag.substr(6);
            // Quotes are stripped only as a pair, and the length test stops a single quote from
            // counting as both. An empty pair leaves nothing, which is refused before v[0] is
            // read.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            Color c;
            bool ok = !v.empty() && (v[0] == '#' ? ParseHexColor(v, c) : ColorFromName(v, c));
            if (ok)
                apply([&] { colors.push_back(c); });
            else
                handled = false;
        } else {
            handled = false;
        }
        // When unhandled, textStart has not moved, so the tag's characters go out with the
        // surrounding text.
        i = handled ? close + 1 : i + 1;
    }
    // Writes the text after the last tag; styles left open simply last to the end.
    flush(s.size());
    return runs;
}

}  // namespace engine
