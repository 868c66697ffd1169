#pragma once

#include "runtime/core/Subscription.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class EffectSequence;
}

namespace Tarnwick::Spades {

// Keeps a listener on an effect player's completion while enabled, so that the player reports its
// end to someone; it does nothing else.
class FeedbackPlayerListener : public Runtime::Component {
public:
    Runtime::Ref<Runtime::EffectSequence> feedbacksSource;

    bool IsListening() const { return _onCompleteAction.IsSubscribed(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Runtime::Subscription _onCompleteAction;
};

}  // namespace Tarnwick::Spades
