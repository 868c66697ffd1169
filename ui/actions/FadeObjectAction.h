#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Image.h"
#include "ui/actions/ObjectActionBase.h"
#include "ui/actions/ObjectActionParameters.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Tarnwick::Spades {

// Fades an image's alpha to an end value. A stop completes the fade at once and cancels the source.
class FadeObjectAction final : public ObjectActionBase {
public:
    FadeObjectAction(Runtime::Image& image, ObjectActionSupport::Callback onStart,
                     ObjectActionSupport::Callback onComplete, ObjectActionSupport::SourcePtr cancellationTokenSource,
                     FadeParameters fadeParameters);

    Runtime::Task<> Execute() override;
    void ExecuteImmediate() override;
    void StopExecute() override;


private:
    FadeParameters _fadeParameters;
    Runtime::Ref<Runtime::Image> _image;
    Runtime::Sequence _sequence;
};

}  // namespace Tarnwick::Spades
