#pragma once
// What a bot reads of the track generator and the level it builds, so boats/ needs no header of
// track/: GenerateTrack derives from this next to TrackLook, and a bot finds it by cross-casting
// TrackLook::current. Bots skip the steps that need it while there is none.

#include <limits>
#include <vector>

#include "boats/TrackContact.h"
#include "core/ShipSkinEntry.h"

class BotCourse {
  public:
    virtual ~BotCourse() = default;

    // World z where the next track piece will be laid; bots freeze before running off the end.
    virtual float TrackEndZ() const = 0;
    // World z of the finish line, +infinity until the finish piece exists.
    virtual float FinishZ() const { return std::numeric_limits<float>::infinity(); }
    // The level's models for ordinary bots, in the level's order (indices are remembered by bots).
    virtual const std::vector<ShipSkinEntry>& RegularRacers() const = 0;
    // The level's boss model; null when the level names none.
    virtual const ShipSkinEntry* BossRacer() const = 0;

    // The live track generator seen as a course, or null. Every bot asks several times a step, and a
    // cross-cast walks the whole class tree; the answer is kept for as long as the same object (by
    // address and id, so a new one in the old one's memory is cast afresh) is the current look; per
    // thread, as a test may run a scene on another.
    static BotCourse* Current() {
        TrackLook* look = TrackLook::current.get();
        thread_local TrackLook* castLook = nullptr;
        thread_local int castId = 0;
        thread_local BotCourse* course = nullptr;
        if (look != castLook || (look && look->GetInstanceID() != castId)) {
            castLook = look;
            castId = look ? look->GetInstanceID() : 0;
            course = dynamic_cast<BotCourse*>(look);
        }
        return course;
    }
};
