#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Image.h"
#include "ui/actions/ObjectActionBase.h"
#include "ui/actions/ObjectActionParameters.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Tarnwick::Spades {

// Blinks an image's alpha up to a peak and back a number of times, pauses, and repeats the whole a number
// of loops. A stop jumps to the end of the whole run (onComplete fires); the source is kept.
class HighlightObjectAction final : public ObjectActionBase {
public:
    HighlightObjectAction(Runtime::Image& image, ObjectActionSupport::Callback onStart,
                          ObjectActionSupport::Callback onComplete,
                          ObjectActionSupport::SourcePtr cancellationTokenSource,
                          HighlightParameters highlightParameters);

    Runtime::Task<> Execute() override;
    void ExecuteImmediate() override {}
    void StopExecute() override;


private:
    HighlightParameters _highlightParameters;
    Runtime::Ref<Runtime::Image> _image;
    Runtime::Sequence _sequence;
};

}  // namespace Tarnwick::Spades
