#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "ui/actions/ObjectActionBase.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Tarnwick::Spades::SceneObjectActions {

// Brings a rectangle back to its anchors (anchored position (0, 0)) with an overshooting ease. A stop
// abandons the slide where it is (onComplete does not fire) and cancels the source.
class MoveToScreenObjectAction final : public ObjectActionBase {
public:
    MoveToScreenObjectAction(Runtime::RectTransform& objectRectTransform, float duration,
                             ObjectActionSupport::Callback onStart, ObjectActionSupport::Callback onComplete,
                             ObjectActionSupport::SourcePtr cancellationTokenSource);

    Runtime::Task<> Execute() override;
    void ExecuteImmediate() override {}
    void StopExecute() override;


private:
    float _duration;
    Runtime::Ref<Runtime::GameObject> _objectRectTransform;
    Runtime::Sequence _sequence;
};

}  // namespace Tarnwick::Spades::SceneObjectActions
