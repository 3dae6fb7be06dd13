// How a power changes its quantity and how the shop words it.

#include <gtest/gtest.h>

#include <cmath>

#include "boats/BoatPower.h"

namespace {

using T = BoatPower::Type;
using M = BoatPower::ValueModifier;

TEST(BoatPower, ModifyValueByModifier) {
    // Divide takes the input over the power's value, not the other way round: value 4 with input 2
    // gives 2 / 4 = 0.5.
    struct Case {
        M modifier;
        float value, input, expected;
    } cases[] = {
        {M::Multiply, 2.0f, 3.0f, 6.0f}, {M::Multiply, 1.5f, 10.0f, 15.0f}, {M::Add, 2.0f, 3.0f, 5.0f},
        {M::Add, -1.0f, 0.5f, -0.5f},    {M::Divide, 4.0f, 2.0f, 0.5f},     {M::Divide, 0.5f, 3.0f, 6.0f},
    };
    for (const Case& c : cases) {
        BoatPower p(T::Coins, c.modifier, c.value);
        EXPECT_FLOAT_EQ(p.ModifyValue(c.input), c.expected) << static_cast<int>(c.modifier) << " " << c.value;
    }
    // A modifier outside the enum leaves the quantity unchanged.
    BoatPower unknown(T::Boost, static_cast<M>(9), 5.0f);
    EXPECT_FLOAT_EQ(unknown.ModifyValue(3.0f), 3.0f);
}

TEST(BoatPower, DivideByZeroFollowsFloatingPoint) {
    // There is no guard against a zero value: 3 / 0 gives infinity and 0 / 0 gives NaN, so callers
    // receive those as they are.
    BoatPower p(T::SpinSpeed, M::Divide, 0.0f);
    EXPECT_TRUE(std::isinf(p.ModifyValue(3.0f)));
    EXPECT_TRUE(std::isnan(p.ModifyValue(0.0f)));
}

TEST(BoatPower, NewPowerDefaults) {
    BoatPower p;
    EXPECT_EQ(p.type, T::None);
    EXPECT_EQ(p.valueModifier, M::Multiply);
    EXPECT_FLOAT_EQ(p.value, 1.0f);
    // Multiplying by 1 makes a fresh power change nothing.
    EXPECT_FLOAT_EQ(p.ModifyValue(7.0f), 7.0f);
}

TEST(BoatPower, Descriptions) {
    // The first four types have a fixed wording that ignores modifier and value; the others are
    // worded from all three parts, with no trailing zeros in the number. An unknown type or
    // modifier gives an empty text.
    struct Case {
        T type;
        M modifier;
        float value;
        const char* text;
    } cases[] = {
        {T::None, M::Multiply, 1, "Unspecified power"},
        {T::CoinMagnet, M::Add, 12, "Coin Magnet"},
        {T::Unsinkable, M::Multiply, 1, "Does not sink"},
        {T::LuckyFind, M::Divide, 3, "More Lucky Finds"},
        {T::Boost, M::Add, 2, "Add 2 Boost"},
        {T::Coins, M::Multiply, 1.5f, "Multiply Coins with 1.5"},
        {T::SpinSpeed, M::Divide, 2, "Divide SpinSpeed by 2"},
        {T::SpinSpeed, M::Multiply, 1.25f, "Multiply SpinSpeed with 1.25"},
        {T::Coins, static_cast<M>(7), 2, ""},
        {static_cast<T>(42), M::Multiply, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoatPower(c.type, c.modifier, c.value).GetDescription(), c.text);
}

TEST(BoatPower, EditorLabelNamesTheMagnetRadius) {
    // Only the magnet gets a second line, because its description leaves the value out; for Coins
    // the label equals the description.
    EXPECT_EQ(BoatPower(T::CoinMagnet, M::Multiply, 8.5f).EditorLabel(), "Coin Magnet\nRadius: 8.5");
    EXPECT_EQ(BoatPower(T::Coins, M::Multiply, 2).EditorLabel(), "Multiply Coins with 2");
}

}  // namespace
