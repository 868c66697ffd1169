#pragma once

#include <vector>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Text.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// One goal's marker on the daily-goals bar and its text.
struct DailyGoalsProgressGoal {
    RectRef GoalTransform;
    Runtime::Ref<Runtime::Text> GoalText;
};

// The daily-goals window's progress bar as its layout made it: the goals' markers, the point the goal
// cards' stars fly to, and the bonus text. What they show is the layout's.
class DailyGoalsProgressBarView : public Runtime::Component {
public:
    std::vector<DailyGoalsProgressGoal> _progressBarGoals;
    RectRef _pointsCollectionTarget;
    Runtime::Ref<Runtime::Text> _bonusAmountText;

    const std::vector<DailyGoalsProgressGoal>& ProgressBarGoals() const { return _progressBarGoals; }
    Runtime::RectTransform* PointsCollectionTarget() const { return _pointsCollectionTarget.Get(); }
    Runtime::Text* BonusAmountText() const { return _bonusAmountText.Get(); }
};

}  // namespace Tarnwick::Spades
