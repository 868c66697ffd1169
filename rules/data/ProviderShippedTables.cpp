#include "rules/data/ProviderShippedTables.h"

#include "engine/ai/SpadesAIDataContainer.h"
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

std::vector<std::shared_ptr<Dovrekant::Application::Configuration::Providers::IConfigurationProvider>>
CreateShippedTableProviders() {
    return {
        std::make_shared<ProviderConditionData>(),
        std::make_shared<ProviderTriggerData>(),
        std::make_shared<ProviderRewardedEventData>(),
        std::make_shared<ProviderAnalyticEventData>(),
        std::make_shared<ProviderEventActionData>(),
        std::make_shared<ProviderEventAwaitableActionData>(),
        std::make_shared<ProviderWeightedContentData>(),
        std::make_shared<ProviderGroupedContentData>(),
        std::make_shared<ProviderCustomDeckData>(),
        std::make_shared<ProviderProgressTrackData>(),
        std::make_shared<ProviderOnTheRailsData>(),
        std::make_shared<ProviderOfflineLeagueData>(),
        std::make_shared<ProviderOfflineLeagueBotScoreTypeData>(),
        std::make_shared<ProviderOfflineLeagueBotAestheticsData>(),
        std::make_shared<ProviderUnlockableCosmeticsData>(),
        std::make_shared<SpadesAIDataContainer>(),
    };
}

}  // namespace Tarnwick
