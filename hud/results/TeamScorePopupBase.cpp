/*
 * Pauses the table through a shared flag; Close releases it before awaiting the base close.
 */
#include "hud/results/TeamScorePopupBase.h"

#include "table/GameController.h"

namespace Tarnwick::Spades {

void TeamScorePopupBase::PauseTable() {
    GameController::paused() = true;
    _holdsPause = true;
}

void TeamScorePopupBase::ReleaseTablePause() {
    // Destruction after Close finds nothing held and leaves the flag alone.
    if (!_holdsPause) return;
    _holdsPause = false;
    GameController::paused() = false;
}

Runtime::Task<> TeamScorePopupBase::Close() {
    ReleaseTablePause();
    co_await PopupBase::Close();
}

void TeamScorePopupBase::DoDestroy() { ReleaseTablePause(); }

}  // namespace Tarnwick::Spades
