/*
 * Turns two tables of authored values into the level records a track generator works from. Build
 * makes one record from one row: it converts the colours, picks a shore, takes the leading part of
 * the shared piece pools, looks the racers up in the boat catalogue and gives the level obstacle
 * meshes in its own colours. BuildAll runs that over a table, and NormalLevels and BonusLevels
 * each keep their result for the rest of the run. ConfigureGenerator is the last step, and calling
 * it is enough to trigger the builds it depends on.
 */
#include "content/levels/Levels.h"

#include <algorithm>

#include "content/boats/BoatCatalogue.h"
#include "content/collectibles/Collectibles.h"
#include "content/pieces/TrackPieces.h"
#include "content/scenery/SceneryContent.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "track/GenerateTrack.h"

namespace content::levels {

namespace {

using engine::Color;

// Sky top, sky bottom (fog), water, foam, shore foam, spray 1 and 2; obstacle main, accent, wood;
// shore, jump and obstacle pieces drawn from, racers, boss, start dock.
// clang-format off
const std::vector<LevelSettings> kNormal{
    {"Blue Lagoon",  40, 0x4aa8ec, 0xbfe6f5, 0x1f9bd1, 0xe8f8ff, 0xffffff, 0xc7e8ff, 0xeef8ff,
     0xe8483b, 0xf7f3e8, 0xa0612e, 0, 3, 3, {"Jetski1", "Jetski2", "Jetski3", "SpeedBoat", "Hovercraft", "Ducky"}, "BossBoat", true},
    {"Sunset Sands", 44, 0xf08a4b, 0xffe2bf, 0x2a8fc4, 0xfff1dc, 0xfff6e6, 0xffd9b0, 0xfff3e0,
     0x2f7fd6, 0xfff6e0, 0x8a5a2b, 1, 4, 3, {"Jetski2", "SpeedBoat", "Hovercraft", "TugBoat", "Jetski1", "SpeedBoatRacer"}, "BossBoat", false},
    {"Candy Coast",  48, 0xf27bbd, 0xffe3f2, 0x45c3e6, 0xfff0fb, 0xffffff, 0xffd6ee, 0xfff5fb,
     0x8a4fd8, 0xfff8fd, 0xd77a9f, 2, 5, 4, {"Jetski3", "SpeedBoatRacer", "Ducky", "SailingBoat", "Jetski1", "Hovercraft"}, "BossBoat", true},
    {"Glacier Run",  52, 0x6fa9e0, 0xeaf5ff, 0x2f7fb8, 0xf4fbff, 0xffffff, 0xe0f1ff, 0xffffff,
     0xe0403a, 0xffffff, 0x7d6a5a, 3, 6, 5, {"Hovercraft", "TugBoatHarbour", "SailingBoatCatamaran", "Jetski1", "TugBoat", "SpeedBoat"}, "BossBoat", false},
    {"Emerald Reef", 56, 0x2fb59a, 0xd6f5e6, 0x10a197, 0xdcfff4, 0xf4fff9, 0xc8f5e4, 0xedfff7,
     0xff9f1c, 0xfffbe8, 0x9a6b3a, 0, 99, 99, {"SpeedBoatRacer", "SailingBoat", "Ducky", "TugBoat", "Jetski3", "SailingBoatCatamaran"}, "BossBoat", true},
};

// Bonus levels are short and jump-heavy: every jump piece, few obstacles.
const std::vector<LevelSettings> kBonus{
    {"Golden Hour",  30, 0xffb935, 0xfff1c9, 0x26b2d6, 0xfff8e0, 0xffffff, 0xffe7a8, 0xfff7de,
     0xffcf3a, 0xfff8e6, 0xb07a34, 1, 99, 2, {"Ducky", "Jetski3", "Jetski1", "Jetski2", "SpeedBoat", "Hovercraft"}, "BossBoat", false},
    {"Violet Storm", 30, 0x8f6ae6, 0xeee4ff, 0x4f8fe8, 0xf1ebff, 0xffffff, 0xe2d6ff, 0xf7f2ff,
     0x38d6c4, 0xfbf8ff, 0x6f5a8a, 2, 99, 3, {"SpeedBoatRacer", "Hovercraft", "Jetski2", "Ducky", "SpeedBoat", "TugBoat"}, "BossBoat", false},
};
// clang-format on

Color Hex(uint32_t rgb) {
    return Color::FromHex(rgb);
}

// Gives back a copy of the first entry with this name. A miss is logged and yields a default
// entry, which the racer loop in Build recognises by its empty skin.
ShipSkinEntry Find(const std::vector<ShipSkinEntry>& catalogue, const char* name) {
    for (const ShipSkinEntry& e : catalogue)
        if (e.name == name) return e;
    engine::Log::Warning("Levels: no boat model \"", name, "\" in the catalogue; left out");
    return {};
}

LevelPtr Build(const LevelSettings& settings, const std::vector<ShipSkinEntry>& catalogue) {
    const TrackPieceSet& pieces = TrackPieces();
    auto l = std::make_shared<levelData>();
    l->name = settings.name;
    l->length = settings.length;
    l->GradientTopColor = Hex(settings.skyTop);
    // Must be set before the clouds are made further down: they read this field and mix it into
    // white at 30 per cent.
    l->GradientBotColor = Hex(settings.skyBottom);
    l->waterColor = Hex(settings.water);
    l->foamColor = Hex(settings.foam);
    l->shoreFoamColor = Hex(settings.shoreFoam);
    l->ParticleColor1 = Hex(settings.particle1);
    l->ParticleColor2 = Hex(settings.particle2);
    // The water's colours are global shader values, so one material serves every level.
    static const std::shared_ptr<engine::Material> water = engine::Material::Create("Wakeflip/Water");
    l->waterMaterial = water;

    // Clouds take a little of the lower sky, so they sit in each level's light.
    l->clouds = scenery::Clouds(Color::Lerp(Color::white(), l->GradientBotColor, 0.3f));
    if (settings.dock) l->dock = scenery::Dock();

    // The position in this array is the shore number used in the tables, so 2 picks candyShore.
    // The clamp keeps the index in bounds: -1 would give greenShore and 7 iceShore.
    const TrackPiecePtr shores[] = {pieces.greenShore, pieces.sandShore, pieces.candyShore, pieces.iceShore};
    l->environment = shores[std::clamp(settings.shore, 0, 3)];

    // Appends the first n pieces of a pool, with n held between 0 and the pool's size. A count of
    // 3 takes pieces 0 to 2, and 99 simply means the whole pool. The max comes before the cast
    // because a negative int would become a huge size_t and select everything too.
    auto take = [&](const std::vector<TrackPiecePtr>& from, int count) {
        const size_t n = std::min(from.size(), static_cast<size_t>(std::max(0, count)));
        l->levelTrackPieces.insert(l->levelTrackPieces.end(), from.begin(),
                                   from.begin() + static_cast<long>(n));
    };
    take(pieces.jumpPieces, settings.jumpCount);
    take(pieces.obstaclePieces, settings.obstacleCount);
    if (l->levelTrackPieces.empty())
        engine::Log::Error("Levels: \"", settings.name, "\" has no track pieces");

    // A name without a model is dropped, so a level can end up with fewer racers than its row
    // lists.
    for (const char* racer : settings.racers)
        if (ShipSkinEntry e = Find(catalogue, racer); e.skin) l->regularRacers.push_back(std::move(e));
    if (settings.boss) l->bossRacer = Find(catalogue, settings.boss);

    // Each level gets meshes of its own here, because the palette's colours are built into them.
    ObstaclePalette palette;
    palette.main = Hex(settings.obstacleMain);
    palette.accent = Hex(settings.obstacleAccent);
    palette.wood = Hex(settings.obstacleWood);
    MakeObstacleLook(palette).ApplyTo(*l);
    return l;
}

std::vector<LevelPtr> BuildAll(const std::vector<LevelSettings>& table) {
    const std::vector<ShipSkinEntry> catalogue = BoatCatalogue();
    std::vector<LevelPtr> out;
    for (const LevelSettings& s : table)
        out.push_back(Build(s, catalogue));
    return out;
}

}  // namespace

const std::vector<LevelSettings>& NormalLevelSettings() {
    return kNormal;
}
const std::vector<LevelSettings>& BonusLevelSettings() {
    return kBonus;
}

// The first call builds the list and later calls return the same one. That first call has to come
// after this file's globals are set up: made from another file's static initialiser, it could read
// kNormal while still empty and keep that result.
const std::vector<LevelPtr>& NormalLevels() {
    static const std::vector<LevelPtr> levels = BuildAll(kNormal);
    return levels;
}

const std::vector<LevelPtr>& BonusLevels() {
    static const std::vector<LevelPtr> levels = BuildAll(kBonus);
    return levels;
}

void ConfigureGenerator(GenerateTrack& generator) {
    const TrackPieceSet& pieces = TrackPieces();
    generator.normalLevels = NormalLevels();
    generator.bonusLevels = BonusLevels();
    generator.flatPiece = pieces.flatPiece;
    generator.finishlinePiece = pieces.finishlinePiece;
    generator.simpleJump = pieces.simpleJump;
    // Index 0 is the pool for the first completed cycle, so i stands for cycle i + 1.
    for (size_t i = 0; i < 6; ++i)
        generator.bonusPieces[i] = pieces.bonusPieces[i];
    // Filled by position, so this order has to match the fields of the generator's tutorial
    // struct; two swapped pieces would still compile.
    generator.tutorial = {pieces.tutorialCoinsL,     pieces.tutorialPieceLeft, pieces.tutorialCoinsR,
                          pieces.tutorialPieceRight, pieces.tutorialJump,      pieces.tutorialJump2,
                          pieces.tutorialObstacle};
    generator.smallRampPrefab = pieces.smallRampPrefab;
    generator.bigRampPrefab = pieces.bigRampPrefab;
    generator.coinPrefab = collectibles::Coin(collectibles::CoinLook::Round);
    generator.coinShapes = collectibles::CoinShapes();
    // Scenery stays low while far and comes up quickly as it nears.
    generator.objectAppearCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
}

}  // namespace content::levels
