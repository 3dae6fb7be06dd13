#pragma once
// What the run core needs of a racing boat. The boat class (Pawn, in boats/) derives from this, so
// GameLogic can rank boats and start them without including the boat code; the crash kinds live here
// because GameLogic keeps the one that ended the run, and they read as Pawn::CrashType in boat code.

#include "engine/core/Component.h"

class PawnBase : public engine::Component {
  public:
    enum class CrashType : int { None = 0, Generic = 1, Sinking = 2 };
    enum class SpecificCrashType : int { None = 0, SolidCrash = 1, ObstacleCrash = 2, Sinking = 3 };

    // New race position, 1 = leading; racers not spawned yet count as ahead of every boat here.
    virtual void SetPosition(int newPosition) = 0;
    // The run has begun: leave the start line.
    virtual void StartMoving() = 0;
};
