/*
 * Turns questions about the game's services and views into the integers that condition rows
 * compare. Services are looked up at each call rather than kept, and the result is an amount or a
 * 1/0 answer. The types derived from ServiceCondition call ReportMissing when their service is
 * absent and then give a fixed answer; the others read a shared object, the context or an injected
 * fetcher directly.
 */
#include "content/conditions/ServiceConditions.h"

#include <string>

#include "foundation/core/GameSystems.h"
#include "meta/IOfflineLeague.h"
#include "rules/data/ConditionData.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/util/Random.h"
#include "services/ads/IInterstitialGate.h"
#include "table/GameController.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/PopupType.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace Tarnwick::Conditions {

std::int64_t Inventory::Evaluate(const ConditionData& conditionData, const Context&) {
    // Tested before the lookup, so a row without an item type is not reported as a missing
    // service.
    if (conditionData.measure.empty()) return 0;
    auto inventory = GameSystems::TryGet<IInventory>();
    if (!inventory) {
        ReportMissing("Inventory", "inventory");
        return 0;
    }
    return inventory->GetCurrentAmount(conditionData.measure);
}

std::int64_t RandomChance::Evaluate(const ConditionData&, const Context&) {
    // The upper bound is excluded: a row that passes below 30 does so on the 30 values 0 to 29.
    return Runtime::Random::Shared().Range(0, 100);
}

std::int64_t TextTooltipIsDisplaying::Evaluate(const ConditionData&, const Context&) {
    // Outside the table there is no tooltip system, and so no tooltip showing.
    const Spades::ToolTipSystem* tooltips = Spades::ToolTipSystem::Instance();
    return tooltips != nullptr && tooltips->isProcessingTextQueue ? 1 : 0;
}

std::int64_t PopupShowCountInSession::Evaluate(const ConditionData& conditionData, const Context&) {
    const Spades::PopupManager* popups = Spades::PopupManager::Resolve();
    if (popups == nullptr) {
        ReportMissing("PopupShowCountInSession", "popup manager");
        return 0;
    }
    return popups->GetShowCountInCurrentSession(conditionData.measure);
}

std::int64_t PopupNameContains::Evaluate(const ConditionData& conditionData, const Context& context) {
    std::string popupName;
    if (!context.TryGetAs("popupName", popupName)) return 0;
    // The search is case-sensitive, and an empty `measure` is found in every name, which gives 1.
    return popupName.find(conditionData.measure) != std::string::npos ? 1 : 0;
}

std::int64_t PopupCurrentlyShowing::Evaluate(const ConditionData& conditionData, const Context&) {
    const Spades::PopupManager* popups = Spades::PopupManager::Resolve();
    if (popups == nullptr) {
        ReportMissing("PopupCurrentlyShowing", "popup manager");
        return 0;
    }
    const Spades::PopupBase* popup = popups->GetCurrentPopup(Spades::PopupType::PriorityPopup).Get();
    // No open popup is an ordinary 0 and is not reported, unlike a missing manager.
    if (popup == nullptr) return 0;
    const ContextPtr shownWith = popup->CurrentContext();
    std::string popupName;
    if (!shownWith || !shownWith->TryGetAs("popupName", popupName)) return 0;
    // The whole name must match: with "Shop" as `measure`, "ShopSale" gives 0 here but 1 in
    // PopupNameContains.
    return popupName == conditionData.measure ? 1 : 0;
}

std::int64_t CanAttemptInterstitialAd::Evaluate(const ConditionData&, const Context& context) {
    // The raw flag value, whichever way it was stored (the enumeration or its number).
    const Value* value = context.Find("InterstitialPlacements");
    std::int32_t placements = 0;
    // Without a readable placement the answer is 0 before the gate is looked up, so nothing is
    // reported.
    if (value == nullptr || !value->TryConvert(placements)) return 0;
    auto gate = GameSystems::TryGet<Ads::IInterstitialGate>();
    if (!gate) {
        ReportMissing("CanAttemptInterstitialAd", "interstitial gate");
        return 0;
    }
    return gate->CanAttemptInterstitial(placements) ? 1 : 0;
}

// The fetcher must not be null, since Evaluate calls it without a test; the shared pointer keeps
// it alive as long as the condition.
ExternalContextValue::ExternalContextValue(std::shared_ptr<IValueFetcher> valueFetcher)
    : _valueFetcher(std::move(valueFetcher)) {}

std::int64_t ExternalContextValue::Evaluate(const ConditionData& conditionData, const Context&) {
    return _valueFetcher->FetchValue(conditionData.contextKey, *Spades::GameController::externalContext(),
                                     conditionData.measure);
}

std::int64_t OfflineLeagueIsActive::Evaluate(const ConditionData&, const Context&) {
    auto league = GameSystems::TryGet<IOfflineLeague>();
    if (!league) {
        ReportMissing("OfflineLeagueIsActive", "offline league");
        return 0;
    }
    return league->IsActive() ? 1 : 0;
}

std::int64_t StatisticMinusOne::Evaluate(const ConditionData& conditionData, const Context&) {
    auto statistics = GameSystems::TryGet<IStatistics>();
    if (!statistics) ReportMissing("StatisticMinusOne", "statistics service");
    // A missing service counts as a statistic of 0, so the answer is -1 rather than the 0 the
    // other conditions here give; a statistic of 5 gives 4.
    return (statistics ? statistics->Get(conditionData.measure) : 0) - 1;
}

std::int64_t PrefsInt::Evaluate(const ConditionData& conditionData, const Context&) {
    return Runtime::KeyValueStore::Shared().GetInt(conditionData.measure, conditionData.comparison);
}

}  // namespace Tarnwick::Conditions
