#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Image.h"
#include "ui/actions/ISceneObjectAction.h"
#include "ui/actions/ObjectActionParameters.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Tarnwick::Spades {

// Fades an image's alpha to an end value. A stop completes the fade at once and cancels the source.
class FadeObjectAction final : public ISceneObjectAction {
public:
    FadeObjectAction(Runtime::Image& image, ObjectActionSupport::Callback onStart,
                     ObjectActionSupport::Callback onComplete, ObjectActionSupport::SourcePtr cancellationTokenSource,
                     FadeParameters fadeParameters);

    Runtime::Task<> Execute() override;
    void ExecuteImmediate() override;
    void StopExecute() override;

    // Runs die with `owner` (callbacks included) when it is destroyed first.
    void SetOwner(Runtime::Object& owner) { _owner.Set(owner); }
    const ObjectActionSupport::SourcePtr& CancellationTokenSource() const { return _cancellationTokenSource; }

private:
    FadeParameters _fadeParameters;
    ObjectActionSupport::Callback _onStart;
    ObjectActionSupport::Callback _onComplete;
    Runtime::Ref<Runtime::Image> _image;
    ObjectActionSupport::SourcePtr _cancellationTokenSource;
    Runtime::Sequence _sequence;
    ObjectActionSupport::OwnerLink _owner;
};

}  // namespace Tarnwick::Spades
