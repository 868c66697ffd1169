#pragma once

#include <functional>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/Tween.h"

namespace Tarnwick::Spades {

// One way a popup (or a panel) arrives or leaves: animates a UI rectangle with one tween sequence and
// completes when it has played. Only PopupTransitionEffects runs the effects.
//
// The sequence belongs to the effect and targets the animated element, so it dies with either; the
// effect's task is then abandoned (it never ends: its waiters use EndedOrAbandoned). Whatever must
// touch the element once the sequence has played runs in its completion action, which dies with it,
// never after an await. A new transition of the same effect kills the one still playing (an effect is
// often both the show and the hide of a popup that closes while it arrives): the superseded task ends
// without marking the transition done.
class BaseTransitionEffect : public Runtime::Component {
public:
    // False from creation until a transition has played and during every transition; true after each
    // completed one.
    bool IsTransitionDone() const { return _isTransitionDone; }

    virtual Runtime::Task<> Show(Runtime::RectTransform& rectTransform, float duration, Runtime::Ease ease) = 0;
    virtual Runtime::Task<> Hide(Runtime::RectTransform& rectTransform, float duration, Runtime::Ease ease) = 0;

protected:
    // Marks a transition as begun: not done, and the one still playing (if any) killed.
    void BeginTransition();
    // Plays `sequence` as this transition, owned by the effect and targeting `target`; `onCompleted`
    // (may be empty) runs when it has played, right before the transition is marked done.
    Runtime::Task<> Play(Runtime::Sequence sequence, const Runtime::Object& target,
                         std::function<void()> onCompleted = {});

private:
    Runtime::Task<> WaitForSequence(Runtime::Sequence sequence);

    bool _isTransitionDone = false;
    Runtime::Sequence _sequence;
};

}  // namespace Tarnwick::Spades
