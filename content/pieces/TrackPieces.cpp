/*
 * Assembles the one shared set of piece templates by passing an empty set through each family's
 * Add function in turn; the function-local static makes this happen once, on the first call.
 */
#include "content/pieces/TrackPieces.h"

#include "content/pieces/detail/PieceCatalogue.h"
#include "content/pieces/detail/PieceModels.h"

namespace content {

const TrackPieceSet& TrackPieces() {
    static const TrackPieceSet set = [] {
        TrackPieceSet s;
        s.smallRampPrefab = pieces_detail::SmallRamp();
        s.bigRampPrefab = pieces_detail::BigRamp();
        pieces_detail::AddBasePieces(s);
        pieces_detail::AddJumpPieces(s);
        pieces_detail::AddObstaclePieces(s);
        pieces_detail::AddBonusPieces(s);
        pieces_detail::AddTutorialPieces(s);
        pieces_detail::AddShores(s);
        return s;
    }();
    return set;
}

}  // namespace content
