#pragma once

#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "services/analytics/IAttributionSdk.h"

namespace Tarnwick {

// At start records the attribution id and the metrics SDK's installation id as user properties of the
// cloud analytics, creates the game's analytics front, and turns new conversion data into the event
// "InstallAttribution". One persistent component. Main thread only.
class TarnwickAnalyticsManager : public Runtime::Component {
public:
    // The conversion data's entries that tell an organic from a paid install and name its source.
    static constexpr const char* InstallStatusKey = "af_status";
    static constexpr const char* MediaSourceKey = "media_source";

    void OnReceivedConversionData(const TextParameters& data);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    Runtime::Subscription _conversionData;
};

}  // namespace Tarnwick
