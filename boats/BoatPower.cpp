/*
 * Applies a boat's power to a number and puts the same power into words. The stored value and
 * modifier define the arithmetic, whatever the power's type; the description reads both back as
 * text for the types that have an amount, and the editor label builds on that description.
 */
#include "boats/BoatPower.h"

#include <cstdio>

// With a stored value of 2 and an input of 10, Multiply gives 20, Add 12 and Divide 5: the stored
// value is the divisor.
float BoatPower::ModifyValue(float val) const {
    switch (valueModifier) {
        case ValueModifier::Multiply:
            return value * val;
        case ValueModifier::Add:
            return value + val;
        case ValueModifier::Divide:
            return val / value;
    }
    // A modifier outside the three cases leaves the input unchanged.
    return val;
}

std::string BoatPower::TypeName(Type t) {
    switch (t) {
        case Type::None:
            return "None";
        case Type::Coins:
            return "Coins";
        case Type::SpinSpeed:
            return "SpinSpeed";
        case Type::Boost:
            return "Boost";
        case Type::CoinMagnet:
            return "CoinMagnet";
        case Type::Unsinkable:
            return "Unsinkable";
        case Type::LuckyFind:
            return "LuckyFind";
    }
    return {};
}

std::string BoatPower::FormatValue(float v) {
    // %g with enough digits that a float's value survives, without trailing zeros.
    char buf[32];
    // 1.5 prints as "1.5" and 0.1f as "0.1"; from 10000000 up the text turns to exponent form,
    // "1e+07".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

std::string BoatPower::GetDescription() const {
    switch (type) {
        case Type::None:
            return "Unspecified power";
        case Type::CoinMagnet:
            return "Coin Magnet";
        case Type::Unsinkable:
            return "Does not sink";
        case Type::LuckyFind:
            return "More Lucky Finds";
        // These three go on to the wording below, such as "Multiply Coins with 2"; the types above
        // return fixed text without the value.
        case Type::Coins:
        case Type::SpinSpeed:
        case Type::Boost:
            break;
        default:
            return {};
    }
    const std::string name = TypeName(type);
    const std::string amount = FormatValue(value);
    switch (valueModifier) {
        case ValueModifier::Multiply:
            return "Multiply " + name + " with " + amount;
        case ValueModifier::Add:
            return "Add " + amount + " " + name;
        case ValueModifier::Divide:
            return "Divide " + name + " by " + amount;
    }
    return {};
}

std::string BoatPower::EditorLabel() const {
    // The magnet's description leaves out its value, so the label adds it on a second line.
    if (type == Type::CoinMagnet) return "Coin Magnet\nRadius: " + FormatValue(value);
    return GetDescription();
}
