#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "content/actions/ActionSupport.h"
#include "rules/objectives/ActionLibrary.h"

namespace Tarnwick::Actions {

// Bids and power-ups of the running game: the highest bid statistic, the Change Bid power-up's effect,
// button, popup and announcement, the queued Super Spade and blind nil.

// Raises the statistic "maxBidThisGamePlayer" to the context's "bid" (set even when it stays the same);
// nothing without a "bid".
class SetMaxBidThisGamePlayer final : public IAction, ActionLibrary::ServiceAction {
public:
    static constexpr const char* StatisticName = "maxBidThisGamePlayer";

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// The Change Bid power-up's effect: asks the game controller ("ChangeBid") to make the local team's bid
// its tricks so far, hides the power-up button and refreshes the score widget.
class ChangePlayerBid final : public IAction {
public:
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// Shows the Change Bid button in advert mode.
class ShowChangeBidWidget final : public IAction {
public:
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// The Change Bid popup in advert mode, awaited to its close. Only awaiting means anything: the plain
// form only logs that it was called.
class ShowChangeBidPopup final : public IAction, public IAwaitableAction, ActionLibrary::ServiceAction {
public:
    static constexpr const char* PopupName = "Popup.ChangeBidPopup";

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
};

// The bid-met announcement, which a tap may skip, awaited to its end; the plain form only logs.
class ShowChangeBidAnimation final : public IAction, public IAwaitableAction, ActionLibrary::ServiceAction {
public:
    static constexpr const char* AnnouncementName = "Announcement.BidMet";

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
};

// The human's next card play tries the Super Spade.
class QueueSuperSpadesAttempt final : public IAction {
public:
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// Blind-nil bidding on or off for the running game: on (the blind bonus equal to the nil score) when
// the context's "isActive" says so, or, without one, when the number is above 0.
class EnableBlindNilBidding final : public ImmediateAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

}  // namespace Tarnwick::Actions
