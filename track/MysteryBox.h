#pragma once
// The mystery box: at most one per run, shown on a piece in the last 30 % of the level (always on
// the finish piece if none came before), and opened into a lucky find after the race.

#include <span>
#include <string_view>

#include "engine/core/ObjectTemplate.h"
#include "track/Item.h"

class ShipSkin;

class MysteryBox : public Item {
  public:
    // Share of the level (0..1) that must lie behind the player before a box may show.
    static constexpr float kMinProgress = 0.7f;
    // A piece that is not the finish piece shows its box when a draw in 0..1 exceeds this.
    static constexpr float kPieceChance = 0.6f;

    engine::TemplatePtr boxObject;                  // the box model
    engine::Ref<engine::GameObject> createdObject;  // the copy made as this object's child

    MysteryBox();
    void Awake() override;
    void Collect() override;

    // The run's roll, made when the run's interface starts (after the tutorial): whether this run
    // may hold a box. The LuckyFind power uses Var::mysteryBoxPowerChance, every other boat
    // Var::mysteryBoxChance (percent). Clears Var::mysteryBoxSpawned.
    static void RollRun(const ShipSkin* playerSkin);
    // The shop's roll when the player switches to a boat with the LuckyFind power.
    static void RollForLuckyFindBoat();

    // A track piece's start: hides every box it lists, then shows one drawn uniformly when the run
    // rolled a box, none was shown yet, the piece is the finish piece (its name holds
    // "WaterPiece_Finishline") or a draw exceeds kPieceChance, the player is past kMinProgress of the
    // level and the tutorial is done. Returns the box shown, if any.
    static MysteryBox* PlaceOnPiece(std::span<const engine::Ref<MysteryBox>> boxes,
                                    std::string_view pieceName);

    // The player's share of the level, 0..1 (0 before the level's length is known or with no player).
    static float LevelProgress();
};
