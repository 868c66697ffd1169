// The shipped data tables against the game itself: every row the game asks for by name is there, every
// name a row uses is one the game knows (condition types, actions, statistics, events, items, other
// rows), and the progression the rows describe works through the real rules machinery.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/SpadesActionLibrary.h"
#include "content/SpadesConditionLibrary.h"
#include "content/actions/emotes/EmoteActions.h"
#include "dailydeal/DailyDealService.h"
#include "dailydeal/TrophiesTabVisibilityCondition.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/decks/DeckHotHand.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"
#include "meta/cosmetics/AvatarManager.h"
#include "meta/cosmetics/CardAestheticsManager.h"
#include "meta/cosmetics/TableAestheticsManager.h"
#include "rules/conditions/ConditionSystem.h"
#include "rules/data/AnalyticEventData.h"
#include "rules/data/ConditionData.h"
#include "rules/data/EventActionData.h"
#include "rules/data/GameData.h"
#include "rules/data/GameDataTestSupport.h"
#include "rules/data/GroupedContentData.h"
#include "rules/data/OfflineLeagueData.h"
#include "rules/data/ProgressTrackData.h"
#include "rules/data/ProviderShippedTables.h"
#include "rules/data/ProviderStoreCatalogData.h"
#include "rules/data/ProviderStoreItemData.h"
#include "rules/data/RewardedEventData.h"
#include "rules/data/StoreItemData.h"
#include "rules/data/TriggerData.h"
#include "rules/data/UnlockableCosmeticsParameters.h"
#include "rules/data/WeightedContentData.h"
#include "rules/objectives/EngineObjectiveStorage.h"
#include "rules/objectives/EventActionManager.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "rules/objectives/RewardedEventsManager.h"
#include "rules/values/Inventory.h"
#include "rules/values/InventoryPrefsStorage.h"
#include "rules/values/Statistics.h"
#include "rules/values/StatisticsStorageDummy.h"
#include "rules/values/ValueFetcher.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "services/ads/BannerStartCondition.h"
#include "services/ads/IAdManager.h"

namespace {

using namespace Tarnwick;
using CosmeticsParameters = Spades::GameCosmetics::UnlockableCosmeticsParameters;

// Loading parses on the worker pool: frames run while the workers are busy do not count.
template <class T>
decltype(auto) RunToCompletion(Runtime::FrameLoop& loop, const Runtime::Task<T>& task) {
    // The loop is pumped here because the task finishes only when frames and workers make
    // progress. The limit of 1000 keeps a task that never completes from hanging the run.
    loop.RunUntil([&] { return task.IsCompleted(); }, 1000);
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // that returns void and this one returns the result.
    EXPECT_TRUE(task.IsCompleted());
    // With decltype(auto) this may hand back a reference into the task. A caller that passes a
    // temporary task has to copy the result within the same statement, as the fixtures do with
    // "const auto result".
    return task.Result();
}

// The statistics the game reads or the rows keep. A statistic the rows name outside this list is a
// misspelling until someone reads it.
const std::set<std::string, std::less<>> KnownStatistics = {
    // experience and levels
    "experience", "level",
    // lifetime and profile counters
    "lifetimeRoundCount", "lifetimeGameCount", "playerProfileGamesPlayed", "gameOverPlayerWin", "gameOverPlayerLoss",
    "playerScoreTotal", "playerScoreHighest", "playerScoreCount", "playerTricksWon", "playerTricksCounted",
    "playerNilBidSuccesses", "playerWinStreak", "playerLoseStreak", "playerWinStreakLongest",
    "playerLoseStreakLongest", "playerSpadesBroken", "bidCount0", "bidCount1", "bidCount2", "bidCount3", "bidCount4",
    "bidCount5", "bidCount6", "bidCount7", "bidCount8", "bidCount9", "bidCount10", "bidCount11", "bidCount12",
    "bidCount13",
    // the daily-goals strategy's counters, per round and per game
    "stoleParterTricks", "stoleOpponentTricks", "trumpedTricks", "diamondsPlayed", "heartsPlayed", "clubsPlayed",
    "spadesPlayed", "stoleParterTricksThisGame", "stoleOpponentTricksThisGame", "localPlayerBrokeSpadesThisGame",
    "tricksTrumpedThisGame", "localPlayerClubsPlayedThisGame", "localPlayerDiamondsPlayedThisGame",
    "localPlayerHeartsPlayedThisGame", "localPlayerSpadesPlayedThisGame", "LeaguePointsThisGame",
    // daily goals
    "DailyGoalsCompleted", "DailyGoalsCompletedToday", "dailyGoal1DoneToday", "dailyGoal2DoneToday",
    "dailyGoal3DoneToday", "dailyGoal4DoneToday",
    // league, power-ups and the store
    "PlayersPassedThisLeague", "PlayersPassedThisGame", "lifetimeLeaguesRoundWinCount", "SuperSpadeUsed",
    "HotHandUsed", "pointDoublerUsed", "storeBundlesBought", "freeAds",
    // the bidding screen's per-round counters
    "hotHandsUsedRound", "hintTappedCountRound",
};

// The names the rows may listen for: the board's game events, the table's notifications and data
// events, and the notifications of the services.
const std::set<std::string, std::less<>> KnownEvents = {
    "RoundStart", "BiddingStart", "BidMade", "BiddingOver", "TrickStart", "CardPlayed", "TrickWon", "Scored",
    "RoundOver", "SpadesGameResults", "PreAnnoucementRoundOver", "PostAnnoucementRoundOver", "PrePopupRoundOver",
    "PostPopupRoundOver", "PostPopupRoundOverClose", "PostAnnoucementGameOver", "PrePopupGameOver", "PostGameOver",
    "LoadingCompleted", "SessionStart", "DayActive", "StatisticChange", "InventoryAdded", "InventoryRemoved",
    "InventoryUpdated", "StorePurchase", "AvatarSelection", "CardSelection", "TableSelection", "LevelUp",
    "ExperienceEarned", "OfflineLeaguePlayerRankUp", "OfflineLeaguePlayerRankDown", "OfflineLeaguePlayerScoreAdded",
    "OfflineLeagueClosed", "SuperSpadeUsed", "HotHandUsed", "PointDoublerUsed", "PostPlayerTrickWon",
    "ShowChangeBidAnimation", "ChangeBidApplied", "BiddingScreenOpened", "ShowFtueCardTooltip", "ShowFtueBidTooltip",
};

// Inventory item types besides the cosmetics, which come from the cosmetics' own groups.
const std::set<std::string, std::less<>> PowerUpsAndCurrency = {"superSpade", "hotHand", "pointDoubler",
                                                                "changeBid", "coins"};

// The game's vocabulary: the condition types of its condition library and the action names of its
// action library.
class ActionNames : public SpadesActionLibrary {
public:
    using SpadesActionLibrary::SpadesActionLibrary;
    // The lookup uses find on the base library's own map, so a name counts as known exactly when
    // the library registered it, and asking never adds an entry.
    bool IsPlain(std::string_view name) const { return _actionByType.find(name) != _actionByType.end(); }
    bool IsAwaitable(std::string_view name) const {
        return _awaitableActionByType.find(name) != _awaitableActionByType.end();
    }
};

// Loads the tables into a bare GameData with no game services registered, so these tests check
// names and cross-references without running any rule. The helpers below turn the loaded rows into
// sets and yes/no lookups that the tests share.
class ShippedGameDataTest : public ::testing::Test {
protected:
    // Failures are added without stopping, so a bad table is reported next to whatever the test
    // body then finds missing because of it.
    void SetUp() override {
        auto providers = CreateShippedTableProviders();
        // The store's catalog and item rows have their own providers, which the shared list is
        // extended with here. The store checks below rely on both.
        providers.push_back(std::make_shared<ProviderStoreCatalogData>());
        providers.push_back(std::make_shared<ProviderStoreItemData>());
        const auto result = RunToCompletion(loop, gameData->Load(std::move(providers)));
        for (const auto& failure : result.failures) ADD_FAILURE() << failure.Describe();
        // Errors logged while loading also fail the test, even when the load result itself lists
        // no failure.
        for (const auto& line : debug->Errors()) ADD_FAILURE() << line.text;
    }

    // The power-ups, the currency and every member of the cosmetics' groups.
    std::set<std::string, std::less<>> InventoryItems() {
        // Starts from the fixed names, because power-ups and coins belong to no cosmetics group,
        // and then adds group members. The set removes duplicates, so an item found in both the
        // fallback and the full group counts once.
        std::set<std::string, std::less<>> items(PowerUpsAndCurrency.begin(), PowerUpsAndCurrency.end());
        for (const auto& row : All<CosmeticsParameters>())
            for (const auto* groupName : {&row->fallbackDataName, &row->allItemsDataName}) {
                // A group that cannot be found is skipped without a word here. The cosmetics
                // checks in EveryNameARowUsesIsOneTheGameKnows report it, while its members simply
                // stay out of the returned set.
                std::shared_ptr<const GroupedContentData> group;
                if (gameData->TryGetData<GroupedContentData>(*groupName, group) && group)
                    for (const auto& member : group->members) items.insert(member.content);
            }
        return items;
    }

    template <class Row>
    std::vector<std::shared_ptr<const Row>> All() {
        return gameData->GetAllOfType<Row>();
    }
    template <class Row>
    bool Has(std::string_view name) {
        // The row type is part of the question: a name shipped as a ConditionData row does not
        // satisfy Has<TriggerData>. A lookup that succeeds with a null row counts as absent.
        std::shared_ptr<const Row> row;
        return gameData->TryGetData<Row>(name, row) && row;
    }

    // Members are built in the order declared and destroyed in reverse, so the resource root is in
    // place before the data object exists and outlives it. The debug recorder must likewise stay
    // above gameData, whose initializer takes it.
    GameDataTestSupport::ScopedStreamingRoot streaming{std::filesystem::path(SPADES_RESOURCES_DIR)};
    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<GameData> gameData = std::make_shared<GameData>(debug);
};

TEST_F(ShippedGameDataTest, EveryRowTheGameAsksForByNameIsShipped) {
    using Check = std::function<bool(std::string_view)>;
    // Each lambda fixes one row type behind a common signature, so the table below can pair a name
    // with the kind of row it must be. To look up another kind of row, add a lambda here first.
    const Check condition = [this](std::string_view name) { return Has<ConditionData>(name); };
    const Check weighted = [this](std::string_view name) { return Has<WeightedContentData>(name); };
    const Check grouped = [this](std::string_view name) { return Has<GroupedContentData>(name); };
    const Check cosmetics = [this](std::string_view name) { return Has<CosmeticsParameters>(name); };
    const Check track = [this](std::string_view name) { return Has<ProgressTrackData>(name); };
    const Check league = [this](std::string_view name) { return Has<OfflineLeagueData>(name); };
    const Check catalog = [this](std::string_view name) { return Has<StoreCatalogData>(name); };
    // Entries built from a class constant or from ParametersDataName follow a change in that class
    // by themselves. The literal names have to be kept in step by hand with the code that looks
    // them up.
    const struct {
        std::string name;
        Check has;
    } lookedUp[] = {
        {std::string(Ads::BannerStartCondition::ConditionName), condition},
        {std::string(TrophiesTabVisibilityCondition::UnlockedCondition), condition},
        {std::string(Actions::WeightedPlayerEmote::EmotesEnabledConditionName), condition},
        {"offlineLeagueUnlocked", condition},
        {"newGameUnlocked", condition},
        {"newGameUseGameUnlock", condition},
        {"canHotHandAtBid", condition},
        {"canOnRailsTooltip", condition},
        {"pointDoublerUnlocked", condition},
        {"pointDoublerButtonBoostVersion", condition},
        {"pointDoublerButtonMultiplierVersion", condition},
        {"changeBidDisplayWidgetLastTrick", condition},
        {AvatarManager::ParametersDataName(IAvatarManager::AvatarType::Player), cosmetics},
        {AvatarManager::ParametersDataName(IAvatarManager::AvatarType::LeftOpponent), cosmetics},
        {AvatarManager::ParametersDataName(IAvatarManager::AvatarType::Partner), cosmetics},
        {AvatarManager::ParametersDataName(IAvatarManager::AvatarType::RightOpponent), cosmetics},
        {std::string(CardAestheticsManager::ControllerParametersDataName), cosmetics},
        {std::string(TableAestheticsManager::ControllerParametersDataName), cosmetics},
        {std::string(DailyDealService::WeightedContentName), weighted},
        {std::string(Spades::DeckHotHand::hotHandMinimumCardsDataName), weighted},
        {"aiProfileGroups", weighted},
        {"leagueOvertakeNotification", weighted},
        {"leagueCompleteNotification", weighted},
        {"botFirstNames", grouped},
        {"botLastNames", grouped},
        {"playerNameSuggestions", grouped},
        {"experience", track},
        {"offlineLeagueExtended", league},
        {"powerUpStore", catalog},
    };
    // EXPECT inside the loop lets one run name each missing row, not just the first.
    for (const auto& entry : lookedUp) EXPECT_TRUE(entry.has(entry.name)) << "no row " << entry.name;
}

// Collects every name a row uses that the game does not know, so that one run lists them all.
class Problems {
public:
    // Builds lines such as "trigger X: event [Y] is unknown". Checks for an empty list pass an
    // empty name, so their line shows "[]" after the kind of list.
    void Expect(bool known, const std::string& where, std::string_view what, std::string_view name) {
        if (!known) _lines.push_back(where + ": " + std::string(what) + " [" + std::string(name) + "] is unknown");
    }
    std::string Text() const {
        std::string text;
        for (const auto& line : _lines) text += line + "\n";
        return text;
    }
    bool Empty() const { return _lines.empty(); }

private:
    std::vector<std::string> _lines;
};

// Walks the loaded rows type by type and gathers the unknown names in one Problems object, which
// is asserted once at the end. A new row type, or a new field holding a name, needs its own check
// here, since nothing is discovered automatically.
TEST_F(ShippedGameDataTest, EveryNameARowUsesIsOneTheGameKnows) {
    const auto valueFetcher = std::make_shared<ValueFetcher>();
    // Condition types and action names are asked from the real libraries, so a type added there is
    // accepted here without an edit. Statistics and events come from the hand-kept lists at the
    // top, which do need one.
    const Conditions::SpadesConditionLibrary conditionLibrary(debug, valueFetcher);
    const std::set<std::string> conditionTypes = conditionLibrary.GetSupportedTypes();
    const ActionNames actions(services.container);

    // Gathered once up front, because the set is consulted for conditions, actions, rewards and
    // store rows alike.
    const std::set<std::string, std::less<>> items = InventoryItems();

    Problems problems;
    // An empty name means the row has no condition and passes. A name that is present must match a
    // shipped ConditionData row.
    const auto condition = [&](const std::string& where, const std::string& name) {
        if (!name.empty()) problems.Expect(Has<ConditionData>(name), where, "condition", name);
    };
    // Unlike a condition, a trigger is required: an empty name is recorded as a problem as well as
    // an unknown one.
    const auto trigger = [&](const std::string& where, const std::string& name) {
        problems.Expect(!name.empty() && Has<TriggerData>(name), where, "trigger", name);
    };
    const auto statistic = [&](const std::string& where, std::string_view name) {
        // Only the part before the first semicolon is checked, so "experience;x" is looked up as
        // "experience". Without a semicolon find returns npos and substr keeps the whole name.
        // What follows the semicolon is not examined.
        problems.Expect(KnownStatistics.contains(name.substr(0, name.find(';'))), where, "statistic", name);
    };
    // What an action names: statistics for the statistic actions, items for the inventory ones.
    const auto actionContent = [&](const std::string& where, const ActionData& action) {
        // rfind with position 0 can match only at the start of the string, which makes it a prefix
        // test: an action whose name merely contains "Statistic" further on is not treated as a
        // statistic action.
        if (action.action.rfind("Statistic", 0) == 0) statistic(where, action.content);
        if (action.action.rfind("Inventory", 0) == 0) problems.Expect(items.contains(action.content), where, "item",
                                                                     action.content);
        // Independent of the prefix tests above: an action of another kind may still take its
        // value from a statistic, and that statistic's name is then in valueContextMeasure.
        if (action.valueContextKey == "statistic") statistic(where, action.valueContextMeasure);
    };

    for (const auto& row : All<ConditionData>()) {
        const std::string where = "condition " + row->name;
        problems.Expect(conditionTypes.contains(row->type), where, "condition type", row->type);
        // Children are names of other condition rows. Checking each row's direct children is
        // enough, since a child that exists is itself visited by this loop.
        for (const auto& child : row->children) condition(where, child);
        // The meaning of measure depends on the type. It is a statistic for these two types and an
        // item for Inventory; for other types it is left unchecked.
        if (row->type == "Statistic" || row->type == "StatisticMinusOne") statistic(where, row->measure);
        if (row->type == "Inventory") problems.Expect(items.contains(row->measure), where, "item", row->measure);
    }
    for (const auto& row : All<TriggerData>()) {
        const std::string where = "trigger " + row->name;
        // Only the event name is compared with the list; whether that event is posted with the
        // data the condition reads is not covered by this check.
        problems.Expect(KnownEvents.contains(row->eventName), where, "event", row->eventName);
        condition(where, row->condition);
    }
    for (const auto& row : All<EventActionData>()) {
        const std::string where = "event action " + row->name;
        trigger(where, row->trigger);
        condition(where, row->sessionCondition);
        // A row with a trigger but no actions would load and do nothing, so an empty list is
        // recorded as a problem in its own right.
        problems.Expect(!row->actions.empty(), where, "action list", "");
        for (const auto& action : row->actions) {
            // Plain event actions are looked up in the plain map and the awaitable rows below in
            // the awaitable one. A name registered in just one form is therefore reported when a
            // row of the other kind uses it.
            problems.Expect(actions.IsPlain(action.action), where, "action", action.action);
            actionContent(where, action);
        }
    }
    for (const auto& row : All<EventAwaitableActionData>()) {
        const std::string where = "awaitable event action " + row->name;
        trigger(where, row->trigger);
        condition(where, row->sessionCondition);
        for (const auto& action : row->actions) {
            problems.Expect(actions.IsAwaitable(action.action), where, "awaitable action", action.action);
            actionContent(where, action);
        }
    }
    for (const auto& row : All<RewardedEventData>()) {
        const std::string where = "rewarded event " + row->name;
        trigger(where, row->trigger);
        condition(where, row->sessionCondition);
        // The reward list is held through a pointer, so null and empty are both recorded here, and
        // the loop below needs its own null check because recording a problem does not leave the
        // iteration.
        problems.Expect(row->rewards && !row->rewards->empty(), where, "reward list", "");
        if (row->rewards)
            for (const auto& reward : *row->rewards)
                problems.Expect(items.contains(reward.type), where, "item", reward.type);
    }
    for (const auto& row : All<AnalyticEventData>()) {
        const std::string where = "analytic event " + row->name;
        // A composite event is described by lists of other analytic events, so its members are
        // checked in place of a trigger. An event without composite data must have a trigger of
        // its own.
        if (row->compositeData) {
            for (const auto& group : row->compositeData->compositeEventsList)
                for (const auto& member : group)
                    problems.Expect(Has<AnalyticEventData>(member), where, "member event", member);
        } else {
            trigger(where, row->trigger);
        }
        problems.Expect(!row->providerEventNameByKey.empty(), where, "destination", "");
    }
    for (const auto& row : All<ProgressTrackData>()) {
        const std::string where = "progress track " + row->name;
        // A progress track has the same name as the statistic it measures: the "experience" track
        // follows the "experience" statistic. Renaming one without the other fails here.
        statistic(where, row->name);
        for (const auto& limit : row->limits) {
            condition(where, limit.condition);
            // A limit can itself depend on a statistic, in which case contextMeasure names it and
            // must be a known one.
            if (limit.contextKey == "statistic") statistic(where, limit.contextMeasure);
        }
        // Completion actions run in whichever form the increment was made: both must exist.
        for (const auto& action : row->onCompleteActions) {
            problems.Expect(actions.IsPlain(action.action) && actions.IsAwaitable(action.action), where,
                            "plain and awaitable action", action.action);
            condition(where, action.condition);
            actionContent(where, action);
        }
    }
    for (const auto& row : All<StoreItemData>()) {
        const std::string where = "store item " + row->name;
        condition(where, row->condition);
        // The price is paid in an inventory item, such as coins, so the cost type is held to the
        // same item list as the products.
        problems.Expect(items.contains(row->cost.type), where, "cost item", row->cost.type);
        for (const auto& product : row->products)
            problems.Expect(items.contains(product.type), where, "item", product.type);
        for (const auto& action : row->purchaseActions) {
            problems.Expect(actions.IsPlain(action.action), where, "action", action.action);
            actionContent(where, action);
        }
    }
    for (const auto& row : All<StoreCatalogData>())
        for (const auto& item : row->storeItemNames)
            problems.Expect(Has<StoreItemData>(item), "store catalog " + row->name, "store item", item);
    for (const auto& row : All<CosmeticsParameters>()) {
        const std::string where = "cosmetics " + row->name;
        condition(where, row->isRandomButtonActiveConditionName);
        std::shared_ptr<const GroupedContentData> fallback;
        // The order of the tests matters: the lookup fills fallback, then the pointer is tested,
        // and only then are its members counted. The index must lie from 0 to one below the
        // group's size, so a group of three accepts 0, 1 and 2 but not 3.
        problems.Expect(gameData->TryGetData<GroupedContentData>(row->fallbackDataName, fallback) && fallback &&
                            row->fallbackDataIndex >= 0 &&
                            static_cast<std::size_t>(row->fallbackDataIndex) < fallback->members.size(),
                        where, "fallback member", row->fallbackDataName + "#" + std::to_string(row->fallbackDataIndex));
        problems.Expect(Has<GroupedContentData>(row->allItemsDataName), where, "unlock pool", row->allItemsDataName);
    }
    for (const auto& row : All<WeightedContentData>())
        for (const auto& entry : row->weightedContent)
            for (const auto& name : entry.dataWeight.conditionNames) condition("weighted content " + row->name, name);

    // The single assertion comes after the last loop so that its message holds the complete list.
    EXPECT_TRUE(problems.Empty()) << problems.Text();
}

// The keys of a shipped string table ("key = text" lines; "#" starts a comment).
std::set<std::string> StringTableKeys(std::string_view language) {
    // A file that cannot be opened gives no lines and so an empty set, which the caller then
    // reports as every text missing in that language.
    std::ifstream file(std::filesystem::path(SPADES_RESOURCES_DIR) / "Localization" /
                       ("GameLanguageTable." + std::string(language) + ".txt"));
    std::set<std::string> keys;
    for (std::string line; std::getline(file, line);) {
        // The separator is an equals sign with a space on each side, and the first one ends the
        // key: "a = b = c" gives the key "a". A line without that separator is skipped, and so is
        // not counted as a key.
        const auto equals = line.find(" = ");
        // The empty test has to come first, because front() on an empty string is undefined.
        if (line.empty() || line.front() == '#' || equals == std::string::npos) continue;
        keys.insert(line.substr(0, equals));
    }
    return keys;
}

// What the screens show by name has its name and description in both languages.
TEST_F(ShippedGameDataTest, EveryItemGoalTierAndStoreEntryHasItsTextsInEnglishAndFrench) {
    // Collects the names from the rows themselves, so a new item, store entry, league tier or
    // daily goal needs its texts without any change here.
    std::set<std::string, std::less<>> shown = InventoryItems();
    for (const auto& row : All<StoreItemData>()) shown.insert(row->name);
    for (const auto& row : All<StoreCatalogData>()) shown.insert(row->name);
    for (const auto& row : All<OfflineLeagueData>())
        for (const auto& tier : row->tiers) shown.insert(tier.name);
    // Daily goals have no row type of their own in this test; they are recognised by the
    // DailyGoalComplete action, whose content is the name shown.
    for (const auto& row : All<EventActionData>())
        for (const auto& action : row->actions)
            if (action.action == "DailyGoalComplete") shown.insert(action.content);
    // Guards against a hollow pass: with no names collected, the loops below would check nothing
    // and succeed.
    ASSERT_GT(shown.size(), 30u);

    for (const std::string language : {"en", "fr"}) {
        const std::set<std::string> keys = StringTableKeys(language);
        // Each name needs two keys per language, for instance "coins.displayName" and
        // "coins.description".
        for (const auto& name : shown)
            for (const std::string part : {".displayName", ".description"})
                EXPECT_TRUE(keys.contains(name + part)) << language << " has no " << name << part;
    }
}

// The rules machinery as the launch builds it, over the shipped tables, with stores in memory.
class ShippedProgressionTest : public ::testing::Test {
protected:
    // The order is deliberate: process state and store are replaced first, then services are
    // registered, managers and the notification manager set up, tables and stored values loaded,
    // and the starting notification posted last. Moving a step earlier can leave it reaching for
    // something that is not there yet.
    void SetUp() override {
        Tarnwick::ProcessState::ResetForTests();
        // The shared store is global to the process, so the old one is kept for TearDown to put
        // back. The memory store starts empty, which makes each test a first start.
        _previousStore = Runtime::KeyValueStore::SetShared(std::make_shared<Runtime::MemoryKeyValueStore>());
        auto& c = *services.container;
        c.AddService<IDebug>(debug);
        c.AddService<Ads::IAdManager>(std::make_shared<Ads::NoAdManager>());
        c.AddService<GameData, IGameData>();
        c.AddService<ValueFetcher, IValueFetcher>();
        c.AddService<Conditions::SpadesConditionLibrary, Conditions::IConditionLibrary>();
        c.AddService<ConditionSystem, IConditionSystem>();
        c.AddService<SpadesActionLibrary, IActionLibrary>();
        c.AddService<EngineObjectiveStorage, IObjectiveStorage>();
        c.AddService<ObjectiveSystem, IObjectiveSystem>();
        c.AddService<StatisticsStorageDummy, IStatisticsStorage>();
        c.AddService<Statistics, IStatistics>();
        c.AddService<InventoryPrefsStorage, IInventoryStorage>();
        c.AddService<Inventory, IInventory>();
        eventActions = std::make_shared<EventActionManager>();
        eventActions->Initialize();
        rewardedEvents = std::make_shared<RewardedEventsManager>();
        rewardedEvents->Initialize();

        // Built after the services because it takes the objective system from them. It is set as
        // the static instance, so the listener below and the tests' Post calls go through it.
        NotificationManager::SetStatic(
            std::make_shared<NotificationManager>(debug, GameSystems::Get<IObjectiveSystem>()));
        // Keeps a copy of each LevelUp's data for the tests to inspect, with an empty Context when
        // there is none, so the vector's size is the number of level-ups. Returning a completed
        // task means the post does not wait on this listener.
        NotificationManager::AddAwaitableListener(_listener, "LevelUp", [this](NotificationPtr notification) {
            levelUps.push_back(notification->data ? *notification->data : Context());
            return Runtime::CompletedTask();
        });

        // The task is held in a local so that it outlives the wait. The two store providers of the
        // other fixture are not added, so store rows are not part of these tests.
        const auto load = GameSystems::Get<IGameData>()->Load(CreateShippedTableProviders());
        const auto result = RunToCompletion(loop, load);
        for (const auto& failure : result.failures) ADD_FAILURE() << failure.Describe();
        RunToCompletion(loop, GameSystems::Get<IObjectiveSystem>()->LoadFromStorage());
        RunToCompletion(loop, GameSystems::Get<IStatistics>()->LoadFromStorage());
        RunToCompletion(loop, GameSystems::Get<IInventory>()->LoadFromStorage(std::string(Inventory::LocalPlayerId)));
        // Must follow the loads above: the rows that answer this notification change statistics
        // such as the starting level, which the first test below expects to be 1.
        NotificationManager::Post(nullptr, "LoadingCompleted", MakeContext());
    }
    void TearDown() override {
        // The league and the remote configuration are not built here; their conditions say so once.
        for (const auto& line : debug->Errors())
            if (line.text.find("found no") == std::string::npos)
                ADD_FAILURE() << "[" << line.category << "] " << line.text;
        // Runs after the recorded errors have been read, and the shared store goes back last, so
        // the next test does not inherit this one's state.
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(_previousStore);
    }

    std::int64_t Stat(std::string_view name) { return GameSystems::Get<IStatistics>()->Get(name); }
    std::int64_t Items(std::string_view type) { return GameSystems::Get<IInventory>()->GetCurrentAmount(type); }
    // The experience needed within the current level, not the running total: a level that starts
    // at 100 and ends at 300 gives 200. The result depends on the level statistic at the moment of
    // the call.
    std::int64_t LevelLimit() {
        const Context empty;
        auto statistics = GameSystems::Get<IStatistics>();
        return statistics->GetLimit("experience", empty) - statistics->GetLimitStart("experience");
    }
    // Runs frames until the notification's awaitable work has finished, so a test can read
    // statistics and items straight after it returns.
    void AwaitPost(std::string name, ContextPtr context) {
        auto post = NotificationManager::PostAwaitableNotification(
            std::make_shared<Notification>(nullptr, std::move(name), std::move(context)));
        RunToCompletion(loop, post);
    }

    GameDataTestSupport::ScopedStreamingRoot streaming{std::filesystem::path(SPADES_RESOURCES_DIR)};
    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<EventActionManager> eventActions;
    std::shared_ptr<RewardedEventsManager> rewardedEvents;
    std::vector<Context> levelUps;

private:
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
    // Serves as the listener's identity when it is registered; the number it holds is not read.
    // Being a member, it lives as long as the fixture.
    std::shared_ptr<int> _listener = std::make_shared<int>(0);
};

// Sets the level directly, without earning it, to read the curve off the shipped rows one level at
// a time. The values end up in needed with level 1 at index 0.
TEST_F(ShippedProgressionTest, TheLevelCurveStartsAtLevelOneAndEachLevelNeedsMoreThanTheLast) {
    ASSERT_EQ(Stat("level"), 1) << "the first start sets the level";
    auto statistics = GameSystems::Get<IStatistics>();
    std::vector<std::int64_t> needed;
    for (std::int64_t level = 1; level <= 30; ++level) {
        statistics->Set("level", level, MakeContext());
        needed.push_back(LevelLimit());
    }
    EXPECT_LE(needed.front(), 200) << "the first level comes within a game or two";
    // is_sorted accepts equal neighbours and adjacent_find looks for exactly those, so the two
    // checks together demand a strictly rising curve. 100, 150, 150 passes the first and fails the
    // second.
    EXPECT_TRUE(std::is_sorted(needed.begin(), needed.end()));
    EXPECT_EQ(std::adjacent_find(needed.begin(), needed.end()), needed.end()) << "every level needs more";
    // Index 19 is level 20. If the first level needed 100, this one would have to need at least
    // 600.
    EXPECT_GE(needed[19], 6 * needed.front()) << "level 20 is far slower than level 1";
}

TEST_F(ShippedProgressionTest, AGameOverPaysExperienceMoreForAWinAndALevelUpPaysItsRewards) {
    // Seats 0 and 2 share one context and seats 1 and 3 the other, as partners score together. The
    // opposing pair's score is left at 0, so the payout can vary only with the winner and the
    // player's own score.
    auto gameOver = [this](std::int32_t winningTeam, std::int32_t playerTeamScored) {
        auto seat0 = MakeContext({{"scoreAdded", playerTeamScored}});
        auto seat1 = MakeContext({{"scoreAdded", 0}});
        auto bySeat = std::make_shared<ContextArray>(ContextArray{seat0, seat1, seat0, seat1});
        AwaitPost("PostAnnoucementGameOver",
                  MakeContext({{"winningTeam", winningTeam}, {"scoreContextBySeat", bySeat}}));
    };
    // Team 1 wins while the player's team loses 40. Experience is read as a total here, and the
    // win's share is then found by subtraction, so the lost game has to come first.
    gameOver(1, -40);
    const std::int64_t lost = Stat("experience");
    EXPECT_GT(lost, 0);
    gameOver(0, 120);
    const std::int64_t won = Stat("experience") - lost;
    EXPECT_GT(won, lost) << "a won game with its bid made pays more than a lost one";

    ASSERT_EQ(Stat("level"), 2) << "two games reach level 2";
    // A fatal check, since front() on an empty vector below would be undefined. Exactly one
    // level-up also makes the item counts at the end those of a single reward.
    ASSERT_EQ(levelUps.size(), 1u);
    std::int32_t level = 0;
    std::int64_t newLimit = 0;
    // TryGetAs fills the variable only on success, so the value is compared behind the && and a
    // missing key fails the check instead of comparing a stale number.
    EXPECT_TRUE(levelUps.front().TryGetAs("value", level) && level == 2);
    EXPECT_TRUE(levelUps.front().TryGetAs("newLevelLimit", newLimit) && newLimit > Stat("experience"));
    EXPECT_TRUE(levelUps.front().Contains("original") && levelUps.front().Contains("result"));
    EXPECT_EQ(Items("superSpade"), 1) << "every level pays a power-up";
    EXPECT_EQ(Items("coins"), 50);
}

TEST_F(ShippedProgressionTest, ALevelThatUnlocksACosmeticGrantsIt) {
    auto statistics = GameSystems::Get<IStatistics>();
    statistics->Set("level", 2, MakeContext());
    // Fixes the starting point, so that the single card back found later must come from reaching
    // level 3.
    ASSERT_EQ(Items("cardBackCrimson"), 0);
    // LevelLimit subtracts the level's start and this adds it back, leaving the upper limit
    // itself: 200 + 100 = 300 for a level running from 100 to 300. The level was set by hand, so
    // the experience for the earlier levels has to be covered too.
    const std::int64_t toNextLevel = LevelLimit() + statistics->GetLimitStart("experience");
    // The awaitable form runs the track's completion actions as awaitable ones, so the increment
    // must finish before the level and the card back are read.
    auto increment = statistics->AwaitableIncrement("experience", toNextLevel, MakeContext());
    RunToCompletion(loop, increment);
    EXPECT_EQ(Stat("level"), 3);
    EXPECT_EQ(Items("cardBackCrimson"), 1) << "level 3 unlocks the crimson card back";
}

// Follows one player through a day and into the next, each step building on the counts left by the
// one before. The plain Post calls are read back without running a frame, so the rows' actions
// have to take effect within the call.
TEST_F(ShippedProgressionTest, EachDailyGoalCompletesOnceADayAndTheFourthPaysTheBonus) {
    NotificationManager::Post(nullptr, "DayActive", MakeContext({{"amount", 1}, {"streak", 1}}));
    // Taken after the login payment, so the coin sum further down measures the goals alone.
    const std::int64_t coinsAfterLogin = Items("coins");
    EXPECT_GT(coinsAfterLogin, 0) << "the first session of a day pays";

    const auto roundOver = MakeContext({{"countTricksTrumped", 2}, {"countHearts", 4}});
    NotificationManager::Post(nullptr, "RoundOver", roundOver);
    EXPECT_EQ(Stat("DailyGoalsCompleted"), 2) << "goals 1 and 2 are round counters";
    // Higher counts than the first round's, so the goals' conditions are met again and only the
    // once-a-day rule can hold the total at 2.
    NotificationManager::Post(nullptr, "RoundOver", MakeContext({{"countTricksTrumped", 5}, {"countHearts", 9}}));
    EXPECT_EQ(Stat("DailyGoalsCompleted"), 2) << "a goal counts once a day";

    // Three stolen tricks complete goal 3, while nine spades stay one short of the ten that goal 4
    // takes in the next post. Team 1 wins in both posts, so neither goal depends on the player
    // winning.
    NotificationManager::Post(nullptr, "SpadesGameResults",
                              MakeContext({{"countTricksStealOpponents", 3}, {"countSpades", 9}, {"winningTeam", 1}}));
    EXPECT_EQ(Stat("DailyGoalsCompleted"), 3) << "nine spades fall short of goal 4";
    const std::int64_t hotHandsBefore = Items("hotHand");
    NotificationManager::Post(nullptr, "SpadesGameResults", MakeContext({{"countSpades", 10}, {"winningTeam", 1}}));
    EXPECT_EQ(Stat("DailyGoalsCompleted"), 4);
    EXPECT_EQ(Items("hotHand"), hotHandsBefore + 1) << "all four goals pay the bonus";
    // Four goals at 25 coins make 100, and the bonus adds another 100, so the total is 200 above
    // the login balance. The exact comparison also fails if a goal is paid twice.
    EXPECT_EQ(Items("coins"), coinsAfterLogin + 4 * 25 + 100);

    // The second day repeats the very round that completed goals 1 and 2 before.
    // DailyGoalsCompleted is a running total that the new day does not clear, so 4 + 2 gives 6.
    NotificationManager::Post(nullptr, "DayActive", MakeContext({{"amount", 2}, {"streak", 2}}));
    NotificationManager::Post(nullptr, "RoundOver", roundOver);
    EXPECT_EQ(Stat("DailyGoalsCompleted"), 6) << "a new day opens the goals again";
}

}  // namespace
