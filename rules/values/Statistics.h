#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "rules/values/IStatistics.h"
#include "rules/values/IStatisticsStorage.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

class IActionLibrary;
class IConditionSystem;
class IGameData;
class IValueFetcher;
class ProgressTrackData;

// The statistics service. Counters live in memory and are saved through the statistics storage after
// every change; the progress track of a counter is the ProgressTrackData row of the same name.
//
// Limits are evaluated pass after pass while the amount is at or above the limit. A pass has to bring
// the amount further below the next limit than it was below this one; a track that cannot (a type that
// neither resets nor aggregates, an aggregate whose limit entries add up to 0 or less, or actions that
// keep raising the amount) gets an error naming it and is not evaluated again for that change. Limit
// evaluations of one statistic nested deeper than MaxNestedLimitEvaluations inside each other (its
// completion actions changing it again and again) are skipped with an error in the same way.
//
// A change applies its own difference to the amount stored at that moment, so changes that listeners
// and completion actions make to the same statistic meanwhile stand. When a completion action or a
// condition fails, the increment takes back its own difference (nested changes stay) and the error
// reaches the caller; nothing of it is saved.
//
// Changes made before LoadFromStorage has finished are kept: a counter that was only incremented or
// decremented adds that difference to its stored amount, one that was set keeps the amount it was set
// to; both are saved again once the load is done.
//
// Main thread only; no locks.
class Statistics final : public IStatistics {
public:
    static constexpr std::string_view debugCategory = "Statistics";
    static constexpr std::string_view ChangeNotificationName = "StatisticChange";
    static constexpr int MaxNestedLimitEvaluations = 16;

    // Takes the storage, game data, condition system, value fetcher and action library from the
    // service locator, in that order (which fails for a missing one).
    Statistics();
    // Throws std::invalid_argument for a missing service.
    Statistics(std::shared_ptr<IStatisticsStorage> storage, std::shared_ptr<IGameData> gameData,
               std::shared_ptr<IConditionSystem> conditionSystem, std::shared_ptr<IValueFetcher> valueFetcher,
               std::shared_ptr<IActionLibrary> actionLibrary);

    bool IsInitialized() override { return _isInitialized; }
    void Increment(std::string_view statistic, std::int64_t amount, const ContextPtr& context) override;
    Runtime::Task<> AwaitableIncrement(std::string statistic, std::int64_t amount, ContextPtr context) override;
    void Decrement(std::string_view statistic, std::int64_t amount, const ContextPtr& context) override;
    void Set(std::string_view statistic, std::int64_t amount, const ContextPtr& context) override;
    void SetHighest(std::string_view statistic, std::int64_t amount, const ContextPtr& context) override;
    std::int64_t Get(std::string_view statistic) override;
    std::int32_t GetInt(std::string_view statistic) override;
    std::int64_t GetLimitStart(std::string_view statistic) override;
    std::int64_t GetLimit(std::string_view statistic, const Context& context) override;
    std::vector<Statistic> GetAll() override;
    Runtime::Task<> LoadFromStorage() override;

private:
    // The working context of one increment, from the shared pool and back to it.
    class PooledContext;
    // What one increment has applied so far, so that a failing completion action or condition can take
    // back exactly that and nothing nested inside it.
    struct IncrementState {
        std::string name;
        std::int64_t ownDelta = 0;
        std::int64_t limit = 0;
    };

    std::shared_ptr<const ProgressTrackData> FindTrack(std::string_view statistic);
    void StartIncrement(IncrementState& state, std::int64_t amount, const ContextPtr& callerContext, Context& working);
    void UndoIncrement(const IncrementState& state);
    // False (logged) when this statistic's limits are already evaluated too deep inside each other.
    bool EnterLimitEvaluation(const IncrementState& state, int depth);
    // Resets or aggregates at the reached limit and puts the amount under "result".
    void ReachLimit(IncrementState& state, const ProgressTrackData& track, Context& context);
    // Reads the next limit into the state and "limit"; false when evaluation stops, logged when it
    // stops because the pass made no headway.
    bool NextLimit(IncrementState& state, const ProgressTrackData& track, Context& context, __int128 gapBefore);
    void RunCompletionActions(const ProgressTrackData& track, const ContextPtr& context);
    Runtime::Task<> RunCompletionActionsAwaitable(std::shared_ptr<const ProgressTrackData> track, ContextPtr context);
    void EvaluateLimits(IncrementState& state, const ContextPtr& context);
    Runtime::Task<> EvaluateLimitsAwaitable(IncrementState& state, ContextPtr context);
    void SaveAmount(const std::string& name);
    void LogError(const std::string& message);

    // Every write of an amount goes through these, so that changes before the load are known. The
    // result of ApplyDelta is the difference actually applied.
    std::int64_t ApplyDelta(const std::string& name, std::int64_t delta);
    void StoreAbsolute(const std::string& name, std::int64_t amount);
    void SetProgressStart(const std::string& name, std::int64_t start);

    // A change made before the load finished, to combine with the stored amount.
    struct EarlyChange {
        bool absolute = false;
        std::int64_t delta = 0;
    };

    std::shared_ptr<IStatisticsStorage> _storage;
    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IConditionSystem> _conditionSystem;
    std::shared_ptr<IValueFetcher> _valueFetcher;
    std::shared_ptr<IActionLibrary> _actionLibrary;

    std::map<std::string, std::int64_t, std::less<>> amountByName;
    std::map<std::string, std::int64_t, std::less<>> progressStartByName;
    bool _isInitialized = false;

    std::map<std::string, EarlyChange, std::less<>> _earlyChanges;
    std::map<std::string, bool, std::less<>> _earlyProgressStarts;
    std::shared_ptr<std::map<std::string, int, std::less<>>> _limitEvaluationDepth =
        std::make_shared<std::map<std::string, int, std::less<>>>();
};

}  // namespace Tarnwick
