/*
 * Reads the player's win rate once on awake and, at start, turns it into the marker's x position
 * along this object's own width.
 */
#include "meta/profile/WinRatioAdjuster.h"

#include "meta/profile/PlayerProfileStatistics.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"

namespace Tarnwick::Spades {

void WinRatioAdjuster::Awake() {
    _parent = RectRef(&GetGameObject().GetTransform());
    _targetPercentage = PlayerProfileStatistics::GetGamesWinRate() * 100.0f;
}

Runtime::Task<> WinRatioAdjuster::Start() {
    AdjustChildPosition();
    return {};
}

void WinRatioAdjuster::AdjustChildPosition() {
    Runtime::RectTransform* child = marker.Get();
    Runtime::RectTransform* parent = _parent.Get();
    if (!child || !parent) return;
    const float width = parent->GetRect().width;
    Runtime::Vector2 position = child->AnchoredPosition();
    // With a width of 400, offsets of 20 and 30 and a rate of 50 percent, x is 350 * 50 / 100 + 20
    // = 195.
    position.x = (width - leftOffset - rightOffset) * _targetPercentage / 100.0f + leftOffset;
    child->SetAnchoredPosition(position);
}

}  // namespace Tarnwick::Spades
