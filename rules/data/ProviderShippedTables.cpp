/*
 * Builds the ordered list of table providers that a load of the game data works through.
 * CreateCoreTableProviders makes the beginning, and CreateShippedTableProviders appends the other
 * built-in providers and then the result of each registered maker. The makers sit in a
 * process-wide list that RegisterShippedTableProvider fills, so a registration changes only the
 * lists made after it. The built-in providers are new objects on each call and start with no rows.
 */
#include "rules/data/ProviderShippedTables.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/core/ProcessState.h"
#include "rules/data/ProviderAnalyticEventData.h"
#include "rules/data/ProviderConditionData.h"
#include "rules/data/ProviderCustomDeckData.h"
#include "rules/data/ProviderEventActionData.h"
#include "rules/data/ProviderEventAwaitableActionData.h"
#include "rules/data/ProviderGroupedContentData.h"
#include "rules/data/ProviderOfflineLeagueBotAestheticsData.h"
#include "rules/data/ProviderOfflineLeagueBotScoreTypeData.h"
#include "rules/data/ProviderOfflineLeagueData.h"
#include "rules/data/ProviderOnTheRailsData.h"
#include "rules/data/ProviderProgressTrackData.h"
#include "rules/data/ProviderRewardedEventData.h"
#include "rules/data/ProviderTriggerData.h"
#include "rules/data/ProviderUnlockableCosmeticsData.h"
#include "rules/data/ProviderWeightedContentData.h"

namespace Tarnwick {

namespace {

// The type is the key: the registry holds at most one entry for it, whatever the maker returns.
struct RegisteredProvider {
    std::type_index configurationType;
    ShippedTableProviderMaker maker;
};

// Filled by the registrations that run before main; a reset could never fill it again.
struct RegisteredProviders {
    static constexpr std::string_view Name = "ShippedTableProviders";
    static constexpr StateLifetime Lifetime = StateLifetime::Program;
    std::vector<RegisteredProvider> providers;
};

// Registrations run before main, so the list is reached through a call, not through a
// namespace-level variable that might not be constructed yet.
std::vector<RegisteredProvider>& Registered() { return ProcessState::Of<RegisteredProviders>().providers; }

}  // namespace

void RegisterShippedTableProvider(std::type_index configurationType, ShippedTableProviderMaker maker) {
    // An empty std::function would otherwise throw only when a list is made, far from the
    // registration that passed it.
    if (!maker) throw std::invalid_argument("RegisterShippedTableProvider needs a maker of the provider");
    auto& registered = Registered();
    // Replacing in place keeps the order: after A and B, registering A again gives the new A, then
    // B.
    const auto same = std::find_if(registered.begin(), registered.end(),
                                   [&](const RegisteredProvider& r) { return r.configurationType == configurationType; });
    if (same != registered.end())
        same->maker = std::move(maker);
    else
        registered.push_back({configurationType, std::move(maker)});
}

std::vector<std::shared_ptr<Dovrekant::Application::Configuration::Providers::IConfigurationProvider>>
CreateCoreTableProviders() {
    return {
        std::make_shared<ProviderConditionData>(),       std::make_shared<ProviderTriggerData>(),
        std::make_shared<ProviderRewardedEventData>(),   std::make_shared<ProviderAnalyticEventData>(),
        std::make_shared<ProviderEventActionData>(),     std::make_shared<ProviderEventAwaitableActionData>(),
        std::make_shared<ProviderWeightedContentData>(), std::make_shared<ProviderGroupedContentData>(),
        std::make_shared<ProviderCustomDeckData>(),      std::make_shared<ProviderProgressTrackData>(),
    };
}

std::vector<std::shared_ptr<Dovrekant::Application::Configuration::Providers::IConfigurationProvider>>
CreateShippedTableProviders() {
    auto providers = CreateCoreTableProviders();
    // Appending leaves the ten core providers at indices 0 to 9; these five take 10 to 14, and
    // registered ones start at 15.
    providers.insert(providers.end(), {
                                          std::make_shared<ProviderOnTheRailsData>(),
                                          std::make_shared<ProviderOfflineLeagueData>(),
                                          std::make_shared<ProviderOfflineLeagueBotScoreTypeData>(),
                                          std::make_shared<ProviderOfflineLeagueBotAestheticsData>(),
                                          std::make_shared<ProviderUnlockableCosmeticsData>(),
                                      });
    // The makers run again on each call and their results go in as returned; an exception from one
    // abandons the whole list.
    for (const auto& registered : Registered()) providers.push_back(registered.maker());
    return providers;
}

}  // namespace Tarnwick
