#pragma once
// The groups of piece templates, each filling its part of the set.

#include "content/pieces/TrackPieces.h"

namespace content::pieces_detail {

void AddBasePieces(TrackPieceSet& set);  // flat, simple jump, finish
void AddJumpPieces(TrackPieceSet& set);
void AddObstaclePieces(TrackPieceSet& set);
void AddBonusPieces(TrackPieceSet& set);
void AddTutorialPieces(TrackPieceSet& set);
void AddShores(TrackPieceSet& set);

}  // namespace content::pieces_detail
