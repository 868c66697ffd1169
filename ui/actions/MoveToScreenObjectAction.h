#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "ui/actions/ISceneObjectAction.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Tarnwick::Spades::SceneObjectActions {

// Brings a rectangle back to its anchors (anchored position (0, 0)) with an overshooting ease. A stop
// abandons the slide where it is (onComplete does not fire) and cancels the source.
class MoveToScreenObjectAction final : public ISceneObjectAction {
public:
    MoveToScreenObjectAction(Runtime::RectTransform& objectRectTransform, float duration,
                             ObjectActionSupport::Callback onStart, ObjectActionSupport::Callback onComplete,
                             ObjectActionSupport::SourcePtr cancellationTokenSource);

    Runtime::Task<> Execute() override;
    void ExecuteImmediate() override {}
    void StopExecute() override;

    void SetOwner(Runtime::Object& owner) { _owner.Set(owner); }
    const ObjectActionSupport::SourcePtr& CancellationTokenSource() const { return _cancellationTokenSource; }

private:
    float _duration;
    ObjectActionSupport::Callback _onStart;
    ObjectActionSupport::Callback _onComplete;
    Runtime::Ref<Runtime::GameObject> _objectRectTransform;
    ObjectActionSupport::SourcePtr _cancellationTokenSource;
    Runtime::Sequence _sequence;
    ObjectActionSupport::OwnerLink _owner;
};

}  // namespace Tarnwick::Spades::SceneObjectActions
