#pragma once

#include <cstdint>
#include <string>

namespace Tarnwick::Ads {

// One paid impression as the ad network reports it. `AmountPicos` is the revenue in millionths of a
// millionth of the currency unit: revenue totals are kept as exact decimals, and a double would let
// them drift and end up in exponent form.
struct AdRevenueRecord {
    std::int64_t AmountPicos = 0;
    std::string Currency;
    std::string MediationPlatform;
    std::string AdSourceNetwork;
    std::string AdUnitId;
    std::string AdFormat;
    std::string NetworkPlacement;
    std::string CreativeId;

    friend bool operator==(const AdRevenueRecord&, const AdRevenueRecord&) = default;
};

// The reward of a rewarded video, as the network labels it.
struct AdReward {
    std::string reward;
    std::int32_t amount = 0;

    std::string ToString() const { return "[" + reward + ":" + std::to_string(amount) + "]"; }
    friend bool operator==(const AdReward&, const AdReward&) = default;
};

}  // namespace Tarnwick::Ads
