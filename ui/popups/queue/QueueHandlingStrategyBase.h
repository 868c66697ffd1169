#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/Task.h"
#include "ui/popups/queue/IPopupQueueHandlingStrategy.h"
#include "ui/popups/queue/IPopupVisualStackController.h"

namespace Tarnwick::Spades {

// How a request or popup reads in the strategies' log lines; a popup type of another kind brings its own
// overload (found through its namespace). Absent reads as an empty text.
template <class T>
std::string DescribeQueueEntry(const std::shared_ptr<T>& entry) {
    return entry ? entry->ToString() : std::string();
}

// The state every layer strategy shares: the popup it regards as current and the request being
// presented. Strategies compare popups and requests by identity (==) and take a default-made value (one
// that reads false) as absent.
//
// Bookkeeping the layer relies on: a popup reported closed is never made current or handed back to the
// controller, and a presentation that fails or whose popup closes before it finished frees the layer
// again (the strategy goes on as after a close).
template <class TRequest, class TPopup>
class QueueHandlingStrategyBase : public IPopupQueueHandlingStrategy<TRequest>,
                                  public std::enable_shared_from_this<QueueHandlingStrategyBase<TRequest, TPopup>> {
public:
    using StackControllerType = IPopupVisualStackController<TRequest, TPopup>;
    static constexpr std::string_view LogCategory = "PopupManager";

    explicit QueueHandlingStrategyBase(StackControllerType& stackController) : _stackController(&stackController) {}

    const TPopup& CurrentPopup() const { return _currentPopup; }
    // Throws std::logic_error once the layer has released the strategy: a request or close still under
    // way then ends instead of driving a controller that is gone.
    StackControllerType& StackController() const {
        if (_stackController == nullptr) throw std::logic_error("The popup layer of this queue strategy is gone");
        return *_stackController;
    }
    // Called by the controller as it goes away.
    void ReleaseStackController() { _stackController = nullptr; }
    bool IsCurrentlyShowingOrProcessingPopup() const { return IsPresent(_currentPopup) || IsPresent(_currentRequest); }

protected:
    static bool IsPresent(const TPopup& popup) { return static_cast<bool>(popup); }
    static bool IsPresent(const TRequest& request)
        requires(!std::is_same_v<TRequest, TPopup>)
    {
        return static_cast<bool>(request);
    }

    void SetCurrentPopup(TPopup popup) { _currentPopup = std::move(popup); }
    void ClearCurrentPopup() { _currentPopup = TPopup{}; }
    bool IsPresentationInProgress() const { return _presentationsInProgress > 0; }

    // Runs unawaited from the closing popup's close callbacks (and with an absent popup when a
    // presentation ended without one); a failure only reaches the log.
    virtual Runtime::Task<> OnPopupClosed(TPopup popup) {
        if (popup == _currentPopup) ClearCurrentPopup();
        co_return;
    }

    // A popup that was current when a later presentation finished; by default it is only forgotten.
    virtual Runtime::Task<> OnPopupSuperseded(TPopup /*previous*/) { co_return; }

    Runtime::Task<> PresentPopup(TRequest request) {
        // Coroutines still running keep the strategy alive even if its layer drops it meanwhile.
        auto keepAlive = this->weak_from_this().lock();
        _currentRequest = request;
        if (IsPresent(_currentPopup))
            LogError("QueueHandlingStrategyBase: CurrentPopup is not null in PresentPopup. Something has potentially "
                     "gone wrong. Trying to pretend that everything's fine and continue");
        ++_presentationsInProgress;
        std::exception_ptr failure;
        TPopup popup{};
        try {
            auto presentation = StackController().PresentPopup(request, MakeClosedCallback());
            popup = co_await presentation;
        } catch (...) {
            failure = std::current_exception();
        }
        --_presentationsInProgress;
        if (_currentRequest == request) _currentRequest = TRequest{};
        const bool closedMeanwhile = !failure && TakeClosedDuringPresentation(popup);
        if (_presentationsInProgress == 0) _closedDuringPresentation.clear();
        if (!failure && !closedMeanwhile && IsPresent(popup)) {
            // Another presentation of this layer may have finished first: the last one to finish is
            // current, and the one it takes the place of is left to the strategy rather than to nobody.
            TPopup superseded = IsPresent(_currentPopup) && !(_currentPopup == popup) ? _currentPopup : TPopup{};
            _currentPopup = popup;
            if (IsPresent(superseded)) {
                auto handled = OnPopupSuperseded(std::move(superseded));
                co_await handled;
            }
            co_return;
        }
        if (failure) LogError("QueueHandlingStrategyBase: presenting " + DescribeQueueEntry(request) +
                              " failed: " + DescribeFailure(failure));
        // Nothing of this request is on screen: the layer goes on as after a close (if it still exists).
        if (_stackController != nullptr) OnPopupClosed(TPopup{}).Forget();
        if (failure) std::rethrow_exception(failure);
    }

    static void Log(const std::string& text) {
        if (auto debug = GameSystems::TryGet<IDebug>()) debug->Log(text, LogCategory);
    }
    static void LogError(const std::string& text) {
        if (auto debug = GameSystems::TryGet<IDebug>()) debug->LogError(text);
    }

private:
    typename StackControllerType::PopupClosedCallback MakeClosedCallback() {
        std::weak_ptr<QueueHandlingStrategyBase> weak = this->weak_from_this();
        const bool owned = !weak.expired();
        return [this, weak, owned](TPopup popup) {
            if (owned && weak.expired()) return;
            HandlePopupClosed(std::move(popup));
        };
    }

    void HandlePopupClosed(TPopup popup) {
        // A released strategy has nothing left to drive.
        if (_stackController == nullptr) return;
        // A popup that closes before its presentation has finished must not be made current afterwards.
        if (IsPresentationInProgress() && !(popup == _currentPopup)) _closedDuringPresentation.push_back(popup);
        OnPopupClosed(std::move(popup)).Forget();
    }

    bool TakeClosedDuringPresentation(const TPopup& popup) {
        for (auto it = _closedDuringPresentation.begin(); it != _closedDuringPresentation.end(); ++it) {
            if (*it == popup) {
                _closedDuringPresentation.erase(it);
                return true;
            }
        }
        return false;
    }

    static std::string DescribeFailure(const std::exception_ptr& failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "unknown error";
        }
    }

    StackControllerType* _stackController;
    TPopup _currentPopup{};
    TRequest _currentRequest{};
    std::size_t _presentationsInProgress = 0;
    std::vector<TPopup> _closedDuringPresentation;
};

}  // namespace Tarnwick::Spades
