#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Image.h"
#include "ui/actions/ObjectActionBase.h"
#include "ui/actions/ObjectActionParameters.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Tarnwick::Spades {

// The highlight blink with a uniform scale pulse of a rectangle alongside each blink loop.
class PulsatingHighlightObjectAction final : public ObjectActionBase {
public:
    PulsatingHighlightObjectAction(Runtime::RectTransform& rectTransform, Runtime::Image& image,
                                   ObjectActionSupport::Callback onStart, ObjectActionSupport::Callback onComplete,
                                   ObjectActionSupport::SourcePtr cancellationTokenSource,
                                   PulsatingHighlightParameters pulsatingHighlightParameters);

    Runtime::Task<> Execute() override;
    void ExecuteImmediate() override {}
    void StopExecute() override;


private:
    PulsatingHighlightParameters _pulsatingHighlightParameters;
    // The rectangle is reached through its scene object, which tells when it is gone.
    Runtime::Ref<Runtime::GameObject> _rectTransform;
    Runtime::Ref<Runtime::Image> _image;
    Runtime::Sequence _sequence;
};

}  // namespace Tarnwick::Spades
