#pragma once

#include "runtime/math/Vector3.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "ui/actions/ObjectActionBase.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Tarnwick::Spades {

// Scales a transform to an end scale, easing in with a pull-back. A stop only cancels (and replaces) the
// source: the scaling runs on to its end.
class ScaleObjectAction final : public ObjectActionBase {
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


private:
    Runtime::Vector3 _transformEndScale;
    float _transformScaleDuration;
    Runtime::Ref<Runtime::GameObject> _transform;
    Runtime::Sequence _sequence;
};

}  // namespace Tarnwick::Spades
