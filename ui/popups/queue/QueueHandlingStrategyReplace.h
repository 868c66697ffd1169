#pragma once

#include <utility>
#include <vector>

#include "runtime/core/TaskCombinators.h"
#include "ui/popups/queue/QueueHandlingStrategyBase.h"

namespace Tarnwick::Spades {

// A new popup takes the place of the current one: the old one closes while the new one shows.
template <class TRequest, class TPopup>
class QueueHandlingStrategyReplace : public QueueHandlingStrategyBase<TRequest, TPopup> {
    using Base = QueueHandlingStrategyBase<TRequest, TPopup>;

public:
    using Base::Base;

    // Ends when both the old popup's close (hide transition, destruction) and the new popup's show have
    // finished; fails when either fails.
    Runtime::Task<> OnShowPopupRequested(TRequest request) override {
        auto keepAlive = this->weak_from_this().lock();
        TPopup previous = this->CurrentPopup();
        Base::Log("QueueHandlingStrategyReplace: replacing " + DescribeQueueEntry(previous) + " with " +
                  DescribeQueueEntry(request));
        Runtime::Task<> dismissal;
        if (Base::IsPresent(previous)) {
            // Its close callbacks run at once and already forget it; clearing here covers a controller that
            // calls back later.
            dismissal = this->StackController().DismissPopup(previous);
            this->ClearCurrentPopup();
        }
        Runtime::Task<> presentation = this->PresentPopup(std::move(request));
        if (!dismissal.IsValid()) {
            co_await presentation;
            co_return;
        }
        std::vector<Runtime::Task<>> both{dismissal, presentation};
        auto whole = Runtime::WhenAll(std::move(both));
        co_await whole;
    }

protected:
    // Two windows requested close together: the one that finished showing first is replaced as well.
    Runtime::Task<> OnPopupSuperseded(TPopup previous) override {
        auto keepAlive = this->weak_from_this().lock();
        auto dismissal = this->StackController().DismissPopup(std::move(previous));
        co_await dismissal;
    }
};

}  // namespace Tarnwick::Spades
