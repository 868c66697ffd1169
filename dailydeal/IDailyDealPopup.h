#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include "foundation/core/Context.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Task.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick {

// The daily deal's bid popup as the human player opens it: the deal fixes the bid, so the popup only
// shows the target and places it. It reads "bidTarget" (and "dailyDealGameData") from the bid context
// and writes the bid back as "chosen" before it calls the close callback. Main thread.
class IDailyDealPopup {
public:
    static constexpr const char* BidTargetKey = "bidTarget";
    static constexpr const char* TrueBidValueKey = "trueBidValue";
    static constexpr const char* ChosenKey = "chosen";
    static constexpr const char* OpenedNotification = "BiddingScreenOpened";

    virtual ~IDailyDealPopup() = default;

    // Ends when the popup is shown; the bid comes later, through `onClose`.
    virtual Runtime::Task<> ShowPopup(ContextPtr context, std::function<void()> onClose) = 0;

    // The bid placed for a deal's target: the target counts the team's tricks, the player bids one less
    // and leaves the last trick to the partner. None for a context without a usable target.
    static bool TryGetPlacedBid(const Context& context, std::int32_t& bid) {
        const Value* stored = context.Find(BidTargetKey);
        std::int32_t target = 0;
        if (!stored || !stored->TryConvert(target) || target == std::numeric_limits<std::int32_t>::min()) return false;
        bid = target - 1;
        return true;
    }
};

// The popup of a game whose daily-deal screen is not built: it opens and is answered in one go, as if
// its place-bid button were pressed at once.
class InstantDailyDealPopup final : public IDailyDealPopup {
public:
    Runtime::Task<> ShowPopup(ContextPtr context, std::function<void()> onClose) override {
        std::int32_t bid = 0;
        if (context && TryGetPlacedBid(*context, bid)) {
            context->Set(TrueBidValueKey, bid);
            NotificationManager::Post(this, OpenedNotification, context);
            context->Set(ChosenKey, bid);
        } else {
            // The opener learns from the missing "chosen" that no bid was placed.
            Runtime::PlatformLog::Error("InstantDailyDealPopup: the bid context has no int \"bidTarget\"; no bid "
                                        "is placed");
        }
        if (onClose) onClose();
        return Runtime::CompletedTask();
    }
};

}  // namespace Tarnwick
