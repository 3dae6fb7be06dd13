#pragma once
// Formatting of amounts for the screen, and small number helpers.
//
// Coin and gem amounts grow without bound, so every amount shown goes through GetNumberWithSuffix:
// the number is divided by the largest power of one thousand below it and gets a short magnitude
// suffix ("K", "M", "B", "t", "q", ... up to "dC" near the largest double).

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"

namespace Brindle::Math {

class Math {
  public:
    Math() = delete;

    // Indexed by the units digit of the thousands-group number. Case matters ("q" is not "Q").
    static constexpr std::array<std::string_view, 10> smallSuffixes{"",  "u", "d", "t", "q",
                                                                    "Q", "s", "S", "o", "n"};
    // Indexed by the tens digit of the group number.
    static constexpr std::array<std::string_view, 10> bigSuffixes{"",  "D", "V", "T", "q",
                                                                  "Q", "s", "S", "O", "N"};

    // `maxPrecision`: decimals for scaled values below 10 (the game passes 1 or 2; 0..17 honoured).
    // `suffixSize`: text size of the suffix, written as a rich-text size tag; exactly -1 = no tag.
    // `smallSuffix` is accepted for the callers' sake and changes nothing.
    // Zero, negative and NaN amounts show as "0". Allocates only the returned string.
    static std::string GetNumberWithSuffix(double num, int maxPrecision, bool useSpace, float suffixSize,
                                           bool smallSuffix);
    static std::string GetNumberWithSuffix(float num, int maxPrecision, bool useSpace, float suffixSize,
                                           bool smallSuffix);
    // Gem counts are ints; without this a call would be ambiguous between the two forms above. Goes
    // through the float form, as whole amounts are shown the same either way below 2^24.
    static std::string GetNumberWithSuffix(int num, int maxPrecision, bool useSpace, float suffixSize,
                                           bool smallSuffix) {
        return GetNumberWithSuffix(static_cast<float>(num), maxPrecision, useSpace, suffixSize, smallSuffix);
    }

    // English ordinal ending of a race position: "st", "nd", "rd" or "th" (11th, 12th, 13th, 111th).
    static std::string GetLastIntegerSuffix(int num);

    static bool IsEven(int value) { return (value & 1) == 0; }
    static bool IsOdd(int value) { return (value & 1) == 1; }

    // `v` turned counter-clockwise by `degrees`.
    static engine::Vector2 Rotate(engine::Vector2 v, float degrees);
};

}  // namespace Brindle::Math
