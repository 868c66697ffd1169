#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rules/objectives/ActionLibrary.h"

namespace Tarnwick::Actions {

// The attribution event that marks a valuable early player: at a fixed number of lifetime games, when
// the advert revenue earned on this device has reached that step's threshold. Each event goes out once
// per install: what was sent is stored at once, so a later run at the same count (a row that fires
// again, a restart) sends nothing more.
class TrySendAttributionUaEvents final : public IAction, ActionLibrary::ServiceAction {
public:
    static constexpr std::string_view LogCategory = "AdManager";
    static constexpr std::string_view RevenueKey = "LifetimeAdRevenue";
    // Followed by the event name; 1 once that event has been sent.
    static constexpr std::string_view SentKeyPrefix = "TrySendAttributionUaEvents.sent.";

    struct Step {
        std::int64_t games;
        std::string_view eventName;
        // In hundredths, so that the comparison is exact.
        std::int64_t revenueHundredths;
    };
    static constexpr std::array<Step, 5> Steps{{{4, "ua_model001_Min", 75},
                                                {7, "ua_model001_Low", 100},
                                                {8, "ua_model001_Mid", 125},
                                                {9, "ua_model001_High", 150},
                                                {10, "ua_model001_Max", 175}}};

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;

    static bool WasSent(std::string_view eventName);
};

}  // namespace Tarnwick::Actions
