#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/scene/Component.h"
#include "services/analytics/IAttributionSdk.h"

namespace Tarnwick {

// Receives the attribution SDK's callbacks. New conversion data is passed on once per installation
// (the last text passed on is stored under "conversionData"); the last app-open parameters are kept.
// Conversion and attribution data describe the install, so their texts reach the log only in debug
// mode. Main thread only.
class AttributionTrackerCallbacks : public Runtime::Component {
public:
    static constexpr std::string_view conversionDataPrefsKey = "conversionData";
    static constexpr const char* ObjectName = "AttributionTrackerCallbacks";

    static Runtime::Subscription SubscribeReceivedConversionData(std::function<void(const TextParameters&)> callback);
    static bool HasConversionDataSubscribers();
    static const ContextPtr& LastDeepLinkParameters();
    static void ClearDeepLinkParameters();

    void OnConversionDataSuccess(const std::string& conversionData);
    void OnConversionDataFail(const std::string& error);
    void OnAppOpenAttribution(const std::string& attributionData);
    void OnAppOpenAttributionFailure(const std::string& error);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    static Runtime::Event<const TextParameters&>& ReceivedConversionData();
    static ContextPtr& DeepLinkSlot();
};

}  // namespace Tarnwick
