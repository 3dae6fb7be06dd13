#pragma once
// Sits on a collider object of a piece whose TrackScript is on an ancestor, so a boat touching the
// collider finds the piece it belongs to.

#include "boats/TrackContact.h"

class TrackPieceCollider : public TrackPieceColliderBase {
  public:
    // owner (inherited): the piece; none when unset.

    // Editor reset: takes the TrackScript of the nearest parent (none when there is none).
    void Reset();
};
