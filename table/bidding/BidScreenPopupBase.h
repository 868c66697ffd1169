#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"
#include "table/bidding/IBidScreenPopup.h"
#include "ui/popups/PopupBase.h"
#include "ui/toasts/DelayedToastConfig.h"

namespace Runtime {
class Button;
class Canvas;
class GameObject;
class RectTransform;
}  // namespace Runtime

namespace Tarnwick::Spades {

class GenericToastPopup;

// The base of a bid screen shown as a popup: a row of bid buttons (the index is the bid), a hint toast for
// a player who hesitates in the first rounds, and the first-time-user flow's single allowed bid.
class BidScreenPopupBase : public PopupBase, public IBidScreenPopup {
public:
    static constexpr std::string_view HighCardsCountKey = "highCardsCount";
    static constexpr const char* DefaultToastText = "Feeling stuck?\nTry counting your Kings and Aces";

    // --- Template values ---
    std::vector<Runtime::Ref<Runtime::Button>> buttons;
    Runtime::Ref<GenericToastPopup> _toastPopupController;
    Runtime::Ref<Runtime::GameObject> _popupContent;
    // Where the toast's remote switches and the rounds played come from; the game's services unless set.
    std::function<DelayedToastSources()> toastSources;
    // Whether the running game is a scripted one; the registered scripted-game service unless set.
    std::function<bool()> isOnTheRails;

    // Cancels the pending hint toast; set when a toast is armed.
    std::unique_ptr<Runtime::CancellationTokenSource> CancellationTokenSource;
    std::int32_t currentHighCardsCount = 0;

    Runtime::Task<> Close() override;
    // Throws std::out_of_range for a bid outside the buttons, before any button changes.
    Runtime::GameObject* SelectFtueBidAndGetHighlightObject(std::int32_t targetBid) override;
    // Throws std::invalid_argument when the context holds "startingPosition" already.
    GenericToastPopup* ShowToastPopupNoDelay(const ContextPtr& popupContext);

protected:
    void ShowImpl() override;
    void DoDestroy() override;
    virtual Runtime::RectTransform* GetToastTarget() = 0;

    // Starts the hint toast's wait and returns at once.
    void ShowToastPopup(Runtime::CancellationToken token, ContextPtr popupContext);
    Runtime::Canvas* CardsCanvas() const;

private:
    // Not bound to the screen: a screen closed or destroyed during the wait still hears the cancellation.
    static Runtime::Task<> RunToastPopup(Runtime::CancellationToken token, Runtime::Ref<BidScreenPopupBase> self,
                                         ContextPtr popupContext);
    bool OnTheRails() const;
};

}  // namespace Tarnwick::Spades
