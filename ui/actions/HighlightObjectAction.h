#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Image.h"
#include "ui/actions/ISceneObjectAction.h"
#include "ui/actions/ObjectActionParameters.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Tarnwick::Spades {

// Blinks an image's alpha up to a peak and back a number of times, pauses, and repeats the whole a number
// of loops. A stop jumps to the end of the whole run (onComplete fires); the source is kept.
class HighlightObjectAction final : public ISceneObjectAction {
public:
    HighlightObjectAction(Runtime::Image& image, ObjectActionSupport::Callback onStart,
                          ObjectActionSupport::Callback onComplete,
                          ObjectActionSupport::SourcePtr cancellationTokenSource,
                          HighlightParameters highlightParameters);

    Runtime::Task<> Execute() override;
    void ExecuteImmediate() override {}
    void StopExecute() override;

    void SetOwner(Runtime::Object& owner) { _owner.Set(owner); }
    const ObjectActionSupport::SourcePtr& CancellationTokenSource() const { return _cancellationTokenSource; }

private:
    HighlightParameters _highlightParameters;
    ObjectActionSupport::Callback _onStart;
    ObjectActionSupport::Callback _onComplete;
    Runtime::Ref<Runtime::Image> _image;
    ObjectActionSupport::SourcePtr _cancellationTokenSource;
    Runtime::Sequence _sequence;
    ObjectActionSupport::OwnerLink _owner;
};

}  // namespace Tarnwick::Spades
