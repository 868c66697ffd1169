#pragma once

#include <deque>
#include <utility>

#include "ui/popups/queue/QueueHandlingStrategyBase.h"

namespace Tarnwick::Spades {

// Requests wait in arrival order and are shown one at a time: the next one when the current one closes.
template <class TRequest, class TPopup>
class QueueHandlingStrategyQueueAndWait : public QueueHandlingStrategyBase<TRequest, TPopup> {
    using Base = QueueHandlingStrategyBase<TRequest, TPopup>;

public:
    using Base::Base;

    // Ends when the popup has shown, or at once when it had to wait behind another.
    Runtime::Task<> OnShowPopupRequested(TRequest request) override {
        auto keepAlive = this->weak_from_this().lock();
        _queue.push_back(std::move(request));
        auto next = ProcessNextQueueEntry();
        co_await next;
    }

    std::size_t QueuedCount() const { return _queue.size(); }

protected:
    Runtime::Task<> OnPopupClosed(TPopup popup) override {
        auto keepAlive = this->weak_from_this().lock();
        auto forgotten = Base::OnPopupClosed(std::move(popup));
        co_await forgotten;
        auto next = ProcessNextQueueEntry();
        co_await next;
    }

private:
    Runtime::Task<> ProcessNextQueueEntry() {
        if (this->IsCurrentlyShowingOrProcessingPopup()) {
            Base::Log("QueueHandlingStrategyQueueAndWait: A popup is already active");
            co_return;
        }
        if (_queue.empty()) {
            Base::Log("QueueHandlingStrategyQueueAndWait: No more popups queued");
            co_return;
        }
        TRequest next = std::move(_queue.front());
        _queue.pop_front();
        Base::Log("QueueHandlingStrategyQueueAndWait: Showing next popup in the queue: " + DescribeQueueEntry(next));
        auto presentation = this->PresentPopup(std::move(next));
        co_await presentation;
    }

    std::deque<TRequest> _queue;
};

}  // namespace Tarnwick::Spades
