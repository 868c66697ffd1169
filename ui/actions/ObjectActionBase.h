#pragma once

#include <utility>

#include "ui/actions/ISceneObjectAction.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Tarnwick::Spades {

// What every scene-object action keeps: its start and completion callbacks, the cancellation source its
// runs watch, and an optional owner whose destruction ends them.
class ObjectActionBase : public ISceneObjectAction {
public:
    // Runs die with `owner` (callbacks included) when it is destroyed first.
    void SetOwner(Runtime::Object& owner) { _owner.Set(owner); }
    const ObjectActionSupport::SourcePtr& CancellationTokenSource() const { return _cancellationTokenSource; }

protected:
    ObjectActionBase(ObjectActionSupport::Callback onStart, ObjectActionSupport::Callback onComplete,
                     ObjectActionSupport::SourcePtr cancellationTokenSource)
        : _onStart(std::move(onStart)),
          _onComplete(std::move(onComplete)),
          _cancellationTokenSource(ObjectActionSupport::OrNew(std::move(cancellationTokenSource))) {}

    ObjectActionSupport::Callback _onStart;
    ObjectActionSupport::Callback _onComplete;
    ObjectActionSupport::SourcePtr _cancellationTokenSource;
    ObjectActionSupport::OwnerLink _owner;
};

}  // namespace Tarnwick::Spades
