#pragma once

// Every game-data row class, for readers that use many of them.

#include "rules/data/ActionData.h"
#include "rules/data/AnalyticEventData.h"
#include "rules/data/ConditionData.h"
#include "rules/data/CustomDeckData.h"
#include "rules/data/DataAIProfile.h"
#include "rules/data/DataDefinition.h"
#include "rules/data/DataWeight.h"
#include "rules/data/EventActionData.h"
#include "rules/data/GroupedContentData.h"
#include "rules/data/InventoryItemData.h"
#include "rules/data/OfflineLeagueBotAestheticsDefinition.h"
#include "rules/data/OfflineLeagueBotScoreTypeData.h"
#include "rules/data/OfflineLeagueData.h"
#include "rules/data/OnTheRailsData.h"
#include "rules/data/ProgressTrackData.h"
#include "rules/data/RewardedEventData.h"
#include "rules/data/StoreItemData.h"
#include "rules/data/TriggerData.h"
#include "rules/data/UnlockableCosmeticsParameters.h"
#include "rules/data/WeightedContentData.h"
