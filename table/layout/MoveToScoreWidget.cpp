/*
 * Copies the position of the player's or the opponents' score marker every frame. While no marker
 * is known, or once it is destroyed, each update looks it up again instead of moving.
 */
#include "table/layout/MoveToScoreWidget.h"

#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

void MoveToScoreWidget::Resolve() {
    auto* markers = PositionMarkers::Instance();
    if (!markers) return;
    _targetTransform = _isPlayer ? markers->playerTeamScoreRectTransform : markers->opponentTeamScoreRectTransform;
}

Runtime::Task<> MoveToScoreWidget::Start() {
    Resolve();
    co_return;
}

void MoveToScoreWidget::Update() {
    auto* target = _targetTransform.Get();
    if (!target) {
        Resolve();
        return;
    }
    GetTransform().SetPosition(target->Position());
}

}  // namespace Tarnwick::Spades
