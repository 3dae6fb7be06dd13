/*
 * Turns a hand-written table of boat models into object templates for the game and catalogue
 * records for the shop. BoatTemplates moves each row of Models into a template, whose builder
 * function also holds that model's finished geometry, so copies of a boat reuse the same meshes.
 * MakeShipSkinRecord fills a ShipSkin with the row's data and links it back to its template, and
 * BoatCatalogue does this for the whole list. The template list is built once per process, while
 * records are new on each call. Row order in Models carries through to both lists.
 */
#include "content/boats/BoatCatalogue.h"

#include "boats/ShipSkin.h"
#include "content/boats/detail/BoatModelBuilder.h"

namespace content {

namespace {

using engine::Color;
using T = BoatPower::Type;
using M = BoatPower::ValueModifier;
using C = ChallengeType;
using Size = ShipSkin::size;

Color Hex(uint32_t h) {
    return Color::FromHex(h);
}

// The arguments fill BoatPalette by position, so their order must match its members. Rows that
// stop after four colours, such as Jetski4, get the pale bottom and the dark grey for fittings;
// BossBoat gives all six.
BoatPalette Palette(uint32_t hull, uint32_t deck, uint32_t trim, uint32_t accent, uint32_t bottom = 0xf2f2f2,
                    uint32_t dark = 0x2b2f36) {
    return {Hex(hull), Hex(deck), Hex(trim), Hex(accent), Hex(bottom), Hex(dark)};
}

// Designated initialisers must follow the order of the members in BoatModelData, and a field left
// out keeps its default there. The name is the identity in saves, so it must stay unique and
// unchanged, while title and description can be reworded freely.
std::vector<BoatModelData> Models() {
    std::vector<BoatModelData> m;
    // Taking the row by value lets each braced list become a BoatModelData that is then moved into
    // the vector; a plain initialiser list for the vector would copy every row.
    auto add = [&m](BoatModelData d) { m.push_back(std::move(d)); };
    add({.name = "Jetski4",
         .title = "Wave Runner",
         .description = "Quick, light and forgiving. Everyone starts here.",
         .kind = HullKind::Jetski,
         .palette = Palette(0xff5a36, 0xfafafa, 0xffffff, 0x1f2a44),
         .price = 0,
         .shipSize = Size::small,
         .yOffset = 0.05f,
         .bobFactor = 1.2f,
         .uiScale = 1.4f});
    add({.name = "Jetski1",
         .title = "Lime Rider",
         .description = "A jet ski that loves long flips.",
         .kind = HullKind::Jetski,
         .palette = Palette(0x7ed321, 0x20262e, 0xeafbd0, 0x20262e),
         .price = 150,
         .shipSize = Size::small,
         .yOffset = 0.05f,
         .bobFactor = 1.2f,
         .uiScale = 1.4f,
         .powers = {BoatPower(T::SpinSpeed, M::Multiply, 1.2f)}});
    // The zero price has to be written out, because BoatModelData defaults to 100 gems; a
    // challenge row without it would also carry that price.
    add({.name = "Jetski2",
         .title = "Night Shark",
         .description = "Black, fast, and it pays for every flip.",
         .kind = HullKind::Jetski,
         .palette = Palette(0x262a33, 0x3a404c, 0x00d1ff, 0x00d1ff, 0x111317),
         .price = 0,
         .challengeType = C::TotalFlips,
         .challengeValue = 100,
         .shipSize = Size::small,
         .yOffset = 0.05f,
         .bobFactor = 1.2f,
         .uiScale = 1.4f,
         .powers = {BoatPower(T::Coins, M::Multiply, 1.25f)}});
    add({.name = "Jetski3",
         .title = "Bubblegum",
         .description = "Pink and proud. Follow us to get it.",
         .kind = HullKind::Jetski,
         .palette = Palette(0xff7eb6, 0xffffff, 0xffd1e6, 0x7a2d8c),
         .price = 0,
         .challengeType = C::Instagram,
         .challengeValue = 1,
         .shipSize = Size::small,
         .yOffset = 0.05f,
         .bobFactor = 1.2f,
         .uiScale = 1.4f});
    add({.name = "SpeedBoat",
         .title = "Classic Runabout",
         .description = "A polished speedboat with a roaring outboard.",
         .kind = HullKind::Speedboat,
         .palette = Palette(0xffffff, 0xc9a36b, 0xd0d4da, 0x1565c0, 0x1565c0),
         .price = 300});
    add({.name = "SpeedBoatRacer",
         .title = "Red Arrow",
         .description = "Built for the landing: every boost lasts harder.",
         .kind = HullKind::Speedboat,
         .palette = Palette(0xe53935, 0xfafafa, 0xffffff, 0x212121, 0x212121),
         .price = 0,
         .challengeType = C::Wins,
         .challengeValue = 10,
         .powers = {BoatPower(T::Boost, M::Multiply, 1.5f)}});
    // The Z fan axis matches the way Propeller lays its blades out in the xy plane, so another
    // axis here would make them tumble instead of spin.
    add({.name = "Hovercraft",
         .title = "Hover King",
         .description = "Rides on air; its twin fans pull coins in.",
         .kind = HullKind::Hovercraft,
         .palette = Palette(0xffc107, 0x37474f, 0xfafafa, 0xe65100),
         .price = 600,
         .yOffset = 0.1f,
         .bobFactor = 0.6f,
         .powers = {BoatPower(T::CoinMagnet, M::Multiply, 8.0f)},
         .fanAxis = ShipSkin::AxisType::Z,
         .minFanSpeed = 120.0f,
         .maxFanSpeed = 900.0f});
    add({.name = "TugBoat",
         .title = "Old Tug",
         .description = "Heavy and stubborn. It will not sink.",
         .kind = HullKind::Tug,
         .palette = Palette(0xc62828, 0x8d6e63, 0xf5f5f5, 0xffb300, 0x263238),
         .price = 0,
         .challengeType = C::PlayDaysInARow,
         .challengeValue = 5,
         .shipSize = Size::large,
         .bobFactor = 0.7f,
         .uiScale = 0.8f,
         .powers = {BoatPower(T::Unsinkable, M::Multiply, 1.0f)},
         .clockwiseFanRotation = false});
    add({.name = "TugBoatHarbour",
         .title = "Harbour Tug",
         .description = "Green workhorse with deep pockets.",
         .kind = HullKind::Tug,
         .palette = Palette(0x2e7d32, 0xa1887f, 0xfffde7, 0xfdd835, 0x1b1b1b),
         .price = 900,
         .shipSize = Size::large,
         .bobFactor = 0.7f,
         .uiScale = 0.8f,
         .powers = {BoatPower(T::Coins, M::Add, 2.0f), BoatPower(T::Unsinkable, M::Multiply, 1.0f)},
         .clockwiseFanRotation = false});
    add({.name = "SailingBoat",
         .title = "Sea Breeze",
         .description = "Lucky winds bring more mystery boxes.",
         .kind = HullKind::SailingBoat,
         .palette = Palette(0x1a3a6b, 0xd7b98e, 0xffe082, 0xffffff, 0xffffff),
         .price = 450,
         .uiScale = 0.8f,
         .powers = {BoatPower(T::LuckyFind, M::Multiply, 1.0f)}});
    add({.name = "SailingBoatCatamaran",
         .title = "Twin Hull",
         .description = "Two hulls, one huge sail, faster spins.",
         .kind = HullKind::Catamaran,
         .palette = Palette(0x00acc1, 0xeceff1, 0x455a64, 0xff7043, 0xffffff),
         .price = 0,
         .challengeType = C::DoubleFlips,
         .challengeValue = 25,
         .uiScale = 0.75f,
         .powers = {BoatPower(T::SpinSpeed, M::Multiply, 1.3f)}});
    // HullKind::Boss is the speedboat shape at 1.4 times the size, with two motors and a spoiler,
    // so changes to the speedboat's shape reach this boat too.
    add({.name = "BossBoat",
         .title = "The Boss",
         .description = "The rival at the end of every race. Beat it to earn it.",
         .kind = HullKind::Boss,
         .palette = Palette(0x212121, 0x303030, 0xffc400, 0xd50000, 0x101010, 0x0d0d0d),
         .price = 0,
         .isSecret = true,
         .challengeType = C::GetCrownsXTimes,
         .challengeValue = 50,
         .shipSize = Size::huge,
         .bobFactor = 0.5f,
         .uiScale = 0.6f,
         .powers = {BoatPower(T::Boost, M::Add, 5.0f), BoatPower(T::Coins, M::Multiply, 1.5f)}});
    // The duck shape reads only hull, trim, accent and dark, so changing the deck or bottom colour
    // here does not alter the model.
    add({.name = "Ducky",
         .title = "Rubber Ducky",
         .description = "Squeaks, floats, never sinks, and doubles your coins.",
         .kind = HullKind::Duck,
         .palette = Palette(0xffd600, 0xffd600, 0xffb300, 0xff6d00, 0xffd600, 0x111111),
         .price = 1500,
         .yOffset = 0.0f,
         .bobFactor = 1.5f,
         .uiScale = 1.0f,
         .powers = {BoatPower(T::Coins, M::Multiply, 2.0f), BoatPower(T::Unsinkable, M::Multiply, 1.0f)}});
    return m;
}

}  // namespace

const std::vector<std::shared_ptr<const BoatTemplate>>& BoatTemplates() {
    static const std::vector<std::shared_ptr<const BoatTemplate>> templates = [] {
        std::vector<std::shared_ptr<const BoatTemplate>> out;
        for (BoatModelData& d : Models()) {
            // This must run before the row is moved away, since it reads the row's kind and
            // palette. The lambda below captures the pointer by value, which keeps the meshes
            // alive as long as the template's builder exists.
            auto geometry = boats_detail::SharedGeometry(d);
            // A separate copy is needed because the row itself is moved in the same call, and the
            // data must still hold its own name for BuildBoatModel to use.
            std::string name = d.name;
            out.push_back(std::make_shared<BoatTemplate>(
                std::move(name), std::move(d), [geometry](const BoatModelData& data) {
                    return boats_detail::BuildBoatModel(data, *geometry);
                }));
        }
        return out;
    }();
    return templates;
}

// The template must not be null: it is dereferenced at once. Only data is filled in here; the
// graphics pointers are set by BuildBoatModel.
std::shared_ptr<ShipSkin> MakeShipSkinRecord(const std::shared_ptr<const BoatTemplate>& tmpl) {
    auto record = std::make_shared<ShipSkin>();
    boats_detail::ApplyModelData(*record, tmpl->data);
    record->sourceTemplate = tmpl;
    return record;
}

std::vector<ShipSkinEntry> BoatCatalogue() {
    std::vector<ShipSkinEntry> out;
    for (const auto& tmpl : BoatTemplates())
        out.push_back({tmpl->name(), MakeShipSkinRecord(tmpl)});
    return out;
}

// The steps shrink as flips are added: one flip gives 0.1, two 0.16, and five or more 0.3. At a
// flip-boost value of 10, two flips add 0.16 * 10 * 10 = 16 and five add 30. Index 0 is a landing
// without flips and adds nothing.
std::vector<float> PerfectBoostValues() {
    return {0.0f, 0.1f, 0.16f, 0.22f, 0.26f, 0.3f};
}

}  // namespace content
