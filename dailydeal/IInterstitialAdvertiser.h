#pragma once

#include <cstdint>

#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/time/TimeSpan.h"

namespace Tarnwick {

// Interstitial adverts as the daily deal asks for them. Placements are the advert placement flags
// (32: the daily calendar, 64: its first attempt ever).
class IInterstitialAdvertiser {
public:
    virtual ~IInterstitialAdvertiser() = default;

    // True when an interstitial is ready within the timeout.
    virtual Runtime::Task<bool> LoadInterstitialAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget) = 0;
    // True when one was shown.
    virtual Runtime::Task<bool> ShowInterstitial(std::int32_t placement) = 0;
    // The frequency rules of the interstitial configuration: whether a deal's start may show one (the
    // question counts the attempt), and the report of one shown.
    virtual bool CanAttemptDailyDeal() = 0;
    virtual void AttemptSuccessfulDailyDeal() = 0;
};

// A game without adverts: none ever loads.
class NoInterstitialAdvertiser final : public IInterstitialAdvertiser {
public:
    Runtime::Task<bool> LoadInterstitialAndWait(Runtime::TimeSpan, bool) override {
        return Runtime::FromResult(false);
    }
    Runtime::Task<bool> ShowInterstitial(std::int32_t) override { return Runtime::FromResult(false); }
    bool CanAttemptDailyDeal() override { return false; }
    void AttemptSuccessfulDailyDeal() override {}
};

}  // namespace Tarnwick
