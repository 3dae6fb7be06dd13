#pragma once
// Integers carried as text by the host and the switch service. Strict: an optional sign and digits,
// with surrounding spaces allowed; anything else (empty, "1.0", "0x1", out of int range) is none.

#include <charconv>
#include <optional>
#include <string_view>

namespace ads_detail {

inline std::optional<int> ParseDecimalInt(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace ads_detail
