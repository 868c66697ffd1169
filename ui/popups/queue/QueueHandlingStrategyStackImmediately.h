#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

#include "ui/popups/queue/QueueHandlingStrategyBase.h"

namespace Tarnwick::Spades {

// A new popup goes on top: the current one is hidden and kept, and comes back when the one above closes.
template <class TRequest, class TPopup>
class QueueHandlingStrategyStackImmediately : public QueueHandlingStrategyBase<TRequest, TPopup> {
    using Base = QueueHandlingStrategyBase<TRequest, TPopup>;

public:
    using Base::Base;

    // Ends when the current popup has been hidden and the new one has shown.
    Runtime::Task<> OnShowPopupRequested(TRequest request) override {
        auto keepAlive = this->weak_from_this().lock();
        if (Base::IsPresent(this->CurrentPopup())) {
            TPopup current = this->CurrentPopup();
            ++_hidesInProgress;
            std::exception_ptr failure;
            try {
                auto hide = this->StackController().HidePopup(current);
                co_await hide;
            } catch (...) {
                failure = std::current_exception();
            }
            --_hidesInProgress;
            if (failure) std::rethrow_exception(failure);
            // A popup that closed while hiding has already been forgotten and is not kept.
            if (Base::IsPresent(this->CurrentPopup())) _stack.push_back(this->CurrentPopup());
            this->ClearCurrentPopup();
        }
        auto presentation = this->PresentPopup(std::move(request));
        co_await presentation;
    }

    std::size_t StackedCount() const { return _stack.size(); }

protected:
    Runtime::Task<> OnPopupClosed(TPopup popup) override {
        auto keepAlive = this->weak_from_this().lock();
        auto forgotten = Base::OnPopupClosed(popup);
        co_await forgotten;
        // A hidden popup that closed (a close-everything step, say) never comes back.
        std::erase_if(_stack, [&popup](const TPopup& entry) { return entry == popup || !Base::IsPresent(entry); });
        if (Base::IsPresent(this->CurrentPopup())) {
            Base::Log("QueueHandlingStrategyStackImmediately: CurrentPopup still exists. Doing nothing");
            co_return;
        }
        // A request under way puts its own popup on top; when it ends without one it calls back here.
        if (_hidesInProgress > 0 || this->IsPresentationInProgress()) co_return;
        if (_stack.empty()) {
            Base::Log("QueueHandlingStrategyStackImmediately: No more stacked popups");
            co_return;
        }
        this->SetCurrentPopup(std::move(_stack.back()));
        _stack.pop_back();
        auto unhide = this->StackController().UnHidePopup(this->CurrentPopup());
        co_await unhide;
    }

    // Two popups requested close together: the one that finished showing first goes under the other.
    Runtime::Task<> OnPopupSuperseded(TPopup previous) override {
        auto keepAlive = this->weak_from_this().lock();
        // Pushed first, so that a close during the hide takes it out again.
        _stack.push_back(previous);
        ++_hidesInProgress;
        std::exception_ptr failure;
        try {
            auto hide = this->StackController().HidePopup(std::move(previous));
            co_await hide;
        } catch (...) {
            failure = std::current_exception();
        }
        --_hidesInProgress;
        if (failure) std::rethrow_exception(failure);
    }

private:
    std::vector<TPopup> _stack;
    std::size_t _hidesInProgress = 0;
};

}  // namespace Tarnwick::Spades
