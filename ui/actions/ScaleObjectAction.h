#pragma once

#include "runtime/math/Vector3.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "ui/actions/ISceneObjectAction.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Tarnwick::Spades {

// Scales a transform to an end scale, easing in with a pull-back. A stop only cancels (and replaces) the
// source: the scaling runs on to its end.
class ScaleObjectAction final : public ISceneObjectAction {
public:
    ScaleObjectAction(Runtime::RectTransform& transform, ObjectActionSupport::Callback onStart,
                      ObjectActionSupport::Callback onComplete, ObjectActionSupport::SourcePtr cancellationTokenSource,
                      Runtime::Vector3 transformEndScale, float transformScaleDuration);
    // The same end scale on all three axes.
    ScaleObjectAction(Runtime::RectTransform& transform, ObjectActionSupport::Callback onStart,
                      ObjectActionSupport::Callback onComplete, ObjectActionSupport::SourcePtr cancellationTokenSource,
                      float transformEndScale, float transformScaleDuration);

    Runtime::Task<> Execute() override;
    void ExecuteImmediate() override;
    void StopExecute() override;

    void SetOwner(Runtime::Object& owner) { _owner.Set(owner); }
    const ObjectActionSupport::SourcePtr& CancellationTokenSource() const { return _cancellationTokenSource; }

private:
    Runtime::Vector3 _transformEndScale;
    float _transformScaleDuration;
    ObjectActionSupport::Callback _onStart;
    ObjectActionSupport::Callback _onComplete;
    Runtime::Ref<Runtime::GameObject> _transform;
    ObjectActionSupport::SourcePtr _cancellationTokenSource;
    Runtime::Sequence _sequence;
    ObjectActionSupport::OwnerLink _owner;
};

}  // namespace Tarnwick::Spades
