/*
 * Splits the rectangle's width between fixed and automatic columns, stacks each column's active
 * children at one cell height, and tweens the rectangle's own height to the tallest stack. Each
 * step of that tween can change the size and call UpdateLayout again through the subscription made
 * in Awake. Two fields keep this loop in check: _laying turns away nested calls, and
 * _laidOutHeight tells a later call whether the running tween already has the right goal.
 */
#include "hud/results/AutoTable.h"

#include <algorithm>

#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

Runtime::RectTransform& AutoTable::Own() {
    if (auto* object = parentRect.Get()) return object->GetTransform();
    return GetGameObject().GetTransform();
}

void AutoTable::Awake() {
    _sizeChanged = Own().OnSizeChanged().Subscribe([this] { UpdateLayout(); });
}

Runtime::Task<> AutoTable::Start() {
    UpdateLayout();
    return {};
}

void AutoTable::OnDestroy() {
    // The callback holds a plain this, so the subscription is dropped with the component.
    _sizeChanged = Runtime::Subscription();
    _heightTween.Kill();
}

void AutoTable::UpdateLayout() {
    if (columns.empty() || _laying) return;
    // Our own height tween changes our size, which would lay out again from inside the layout.
    _laying = true;
    Runtime::RectTransform& own = Own();
    const float ownWidth = own.GetRect().width;

    int autoCount = 0;
    float fixedSum = 0;
    for (const TableColumn& column : columns) {
        if (column.isAutoWidth)
            ++autoCount;
        else
            fixedSum += column.fixedWidth;
    }
    // With a width of 1000, one fixed column of 300 and two automatic ones, each automatic column
    // gets (1000 - 300) / 2 = 350.
    const float autoWidth = autoCount > 0 ? (ownWidth - fixedSum) / static_cast<float>(autoCount) : 0;

    float x = 0;
    float tallest = 0;
    for (const TableColumn& entry : columns) {
        const float width = entry.isAutoWidth ? autoWidth : entry.fixedWidth;
        Runtime::GameObject* columnObject = entry.column.Get();
        if (columnObject) {
            Runtime::RectTransform& column = columnObject->GetTransform();
            column.SetSizeDelta({width, column.SizeDelta().y});
            // x is the column's left edge counted from the table's left, and the result is its
            // centre counted from the table's middle: 350 + 300 / 2 - 1000 / 2 = 0.
            column.SetAnchoredPositionX(x + width / 2 - ownWidth / 2);
            float cursor = cellTopBottomSpacing;
            for (Runtime::GameObject* child : columnObject->Children()) {
                if (!child || !child->ActiveSelf()) continue;
                child->GetTransform().SetSizeDelta({width - 2 * cellLeftRightMargin, cellHeight});
                child->GetTransform().SetAnchoredPosition({0, -cellHeight / 2 - cursor});
                cursor += cellHeight + cellTopBottomSpacing;
            }
            // The cursor ends one spacing below the last cell: two cells of 95 with spacing 4 give
            // 4 + 99 + 99 = 202, and no active cells give 4.
            column.SetSizeDelta({width, cursor});
            tallest = std::max(tallest, cursor);
        }
        // A column whose object is gone still takes up its width, so the others keep their places.
        x += width;
    }

    // The height tween itself changes our size and so lays out again every frame it runs: a tween already
    // heading for the same height is left to finish rather than restarted.
    const bool alreadyHeadingThere = _heightTween.IsActive() && tallest == _laidOutHeight;
    _laidOutHeight = tallest;
    if (!alreadyHeadingThere) {
        _heightTween.Kill();
        if (own.SizeDelta().y != tallest)
            _heightTween = Runtime::Tweens::SizeDelta(own, {own.SizeDelta().x, tallest}, HeightTweenSeconds);
    }
    _laying = false;
}

}  // namespace Tarnwick::Spades
