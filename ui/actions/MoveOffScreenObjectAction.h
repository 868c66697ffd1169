#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/actions/ObjectActionBase.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Tarnwick::Spades {

// Slides a rectangle's anchored x to a target value, easing in with a pull-back. A stop only cancels
// (and replaces) the source: the slide runs on to its end.
class MoveOffScreenObjectAction final : public ObjectActionBase {
public:
    MoveOffScreenObjectAction(Runtime::RectTransform& objectRectTransform, float duration, float targetAxisValue,
                              ObjectActionSupport::Callback onStart, ObjectActionSupport::Callback onComplete,
                              ObjectActionSupport::SourcePtr cancellationTokenSource);

    Runtime::Task<> Execute() override;
    void ExecuteImmediate() override {}
    void StopExecute() override;


private:
    float _duration;
    float _targetAxisValue;
    Runtime::Ref<Runtime::GameObject> _objectRectTransform;
};

}  // namespace Tarnwick::Spades
