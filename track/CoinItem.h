#pragma once
// A coin on the track: pays the player's boat when taken, can fly to the boat (the coin-magnet
// power), and is listed in GameLogic::generatedCoins while it lives so the magnet can find it.

#include "engine/core/Vector3.h"
#include "engine/sequence/Sequence.h"
#include "track/Item.h"

class CoinItem : public Item {
  public:
    // Flight speed: the coin covers its way to the boat in 1 / kFlightRate seconds (0.2 s).
    static constexpr float kFlightRate = 5.0f;

    CoinItem();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Pays `amount` (1 at earnings level 1) through PlayerControl::AddCoins, then the base Collect.
    void Collect() override;
    // Starts the flight to the boat; ignored while one is under way.
    void DistanceCollect();
    // The coin magnet: starts the flight of every listed coin within `radius` world units of
    // `position` that is still on the track and not flying already.
    static void AttractCoins(const engine::Vector3& position, float radius);

    int amount() const { return amount_; }
    void setAmount(int a) { amount_ = a; }
    bool collected() const { return collected_; }

  private:
    engine::Sequence Flight();

    int amount_ = 3;  // coins paid before the earnings multiplier and powers
    bool collected_ = false;
    bool listed_ = false;  // added to GameLogic::generatedCoins
    engine::SequenceHandle flight_;
};
