#pragma once
// One special power of a boat model: which game quantity it changes and by how much. A plain record,
// listed in ShipSkin::powers and saved with the model's settings; the code that owns each quantity
// (coins, flip rate, landing boost, coin magnet, sinking, lucky finds) applies it.

#include <string>

class BoatPower {
  public:
    enum class Type : int {
        None = 0,
        Coins = 1,
        SpinSpeed = 2,
        Boost = 3,
        CoinMagnet = 4,
        Unsinkable = 5,
        LuckyFind = 6
    };
    enum class ValueModifier : int { Multiply = 0, Add = 1, Divide = 2 };

    BoatPower() = default;
    BoatPower(Type t, ValueModifier m, float v) : type(t), valueModifier(m), value(v) {}

    std::string Name;  // editor label; EditorLabel() fills it
    Type type = Type::None;
    ValueModifier valueModifier = ValueModifier::Multiply;
    // The power's amount: a factor, an addend or a divisor by valueModifier; for CoinMagnet a
    // radius in world units (> 0).
    float value = 1.0f;

    // Applies the power to `val`. Divide by a zero value follows IEEE division (inf or NaN); an
    // unknown modifier leaves `val` as it is.
    float ModifyValue(float val) const;
    // The text the shop shows (English, not translated).
    std::string GetDescription() const;
    // The editor's label: like GetDescription, but a coin magnet also names its radius.
    std::string EditorLabel() const;

    // "Coins", "SpinSpeed", ...; empty for a number outside the enumeration.
    static std::string TypeName(Type t);
    // Shortest general form of a number: 2 -> "2", 1.5 -> "1.5".
    static std::string FormatValue(float v);
};
