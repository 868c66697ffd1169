#pragma once

#include <vector>

#include "runtime/core/Subscription.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace Tarnwick::Spades {

// Lays a row of columns side by side across its own rectangle and stacks each column's active cells from
// the top, so that hiding a row of cells closes the gap. Columns are fixed-width or share what the fixed
// ones leave. Its own height follows the tallest column (tweened over 0.2 s). It lays out when it starts,
// when its rectangle's size changes, and when its owner asks (a results table changing form).
class AutoTable : public Runtime::Component {
public:
    struct TableColumn {
        Runtime::Ref<Runtime::GameObject> column;
        float fixedWidth = 0;
        bool isAutoWidth = false;
    };

    static constexpr double HeightTweenSeconds = 0.2;

    std::vector<TableColumn> columns;
    float cellHeight = 95;
    float cellTopBottomSpacing = 4;
    float cellLeftRightMargin = 4;
    // Its own rectangle; the object's unless set.
    Runtime::Ref<Runtime::GameObject> parentRect;

    void UpdateLayout();
    // The height the last layout gave the tallest column (where the own height is heading).
    float LaidOutHeight() const { return _laidOutHeight; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    Runtime::RectTransform& Own();

    Runtime::Subscription _sizeChanged;
    Runtime::Tween _heightTween;
    float _laidOutHeight = 0;
    bool _laying = false;
};

}  // namespace Tarnwick::Spades
