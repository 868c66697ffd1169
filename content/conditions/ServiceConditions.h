#pragma once

#include <cstdint>
#include <memory>

#include "content/conditions/ConditionReads.h"
#include "rules/values/IValueFetcher.h"

namespace Tarnwick::Conditions {

// The condition types that ask the game's services and views: the inventory, the statistics, the
// key-value store, the popups and tooltips, the league, the adverts and the shared game facts.

// The current amount of the item type `measure`; 0 for an empty measure.
class Inventory final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// A number from 0 to 99 drawn afresh at every evaluation from the engine's shared generator.
class RandomChance final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// 1 while the tooltip system works through its queue of text tooltips.
class TextTooltipIsDisplaying final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// How often the popup named `measure` was shown in this session.
class PopupShowCountInSession final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// 1 when the context's "popupName" contains the text `measure`.
class PopupNameContains final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// 1 when the popup open on the priority layer was shown with "popupName" equal to `measure`.
class PopupCurrentlyShowing final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// 1 when an interstitial may be attempted at the context's "InterstitialPlacements": enabled there and
// out of its cool-down. It only asks: the attempt is counted, and the frequency applied, by the advert
// side when it actually tries one (IInterstitialGate::CountInterstitialAttempt), so evaluating a row
// twice does not bring the next advert closer.
class CanAttemptInterstitialAd final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The value fetcher's number for `contextKey` and `measure`, from the shared game facts
// (GameController::externalContext) instead of the given context.
class ExternalContextValue final : public ICondition {
public:
    explicit ExternalContextValue(std::shared_ptr<IValueFetcher> valueFetcher);
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;

private:
    std::shared_ptr<IValueFetcher> _valueFetcher;
};

// Whether the offline league is active, as 1/0.
class OfflineLeagueIsActive final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The statistic `measure` less 1 (-1 for one never counted).
class StatisticMinusOne final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The key-value store integer under the key `measure`, the row's comparison when it is absent (so an
// Equal row passes until the key holds another value).
class PrefsInt final : public ICondition {
public:
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

}  // namespace Tarnwick::Conditions
