/*
 * Finds the owning piece by walking up from the parent, so a TrackScript on this same object is
 * not considered.
 */
#include "track/TrackPieceCollider.h"

#include "engine/core/GameObject.h"
#include "track/TrackScript.h"

void TrackPieceCollider::Reset() {
    owner = nullptr;
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* piece = t->gameObject()->GetComponent<TrackScript>()) {
            owner = piece;
            return;
        }
}
