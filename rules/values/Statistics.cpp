/*
 * Counts named amounts in memory, saves them through the storage and applies progress limits when
 * a counter is incremented. An increment fills a pooled working context, posts the change, adds
 * its difference, runs limit passes with their completion actions and then saves; the plain and
 * awaitable forms share the helpers for each step. Decrements and sets change the amount first,
 * post afterwards and evaluate no limits. Amounts are written through ApplyDelta and
 * StoreAbsolute, which also record changes while the service is not initialized. LoadFromStorage
 * needs those records to merge what is stored with what has happened meanwhile.
 */
#include "rules/values/Statistics.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/Notification.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ObjectPool.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/ProgressTrackData.h"
#include "rules/objectives/IActionLibrary.h"
#include "rules/values/DataExtensions.h"
#include "rules/values/IValueFetcher.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/util/SaturatingMath.h"

namespace Tarnwick {

namespace {

using Runtime::SaturatingAdd;
using Runtime::SaturatingSubtract;

// Counters are 64-bit and fed by data: their arithmetic sticks at the ends of the range rather than
// overflowing.
std::int64_t SaturatingNegate(std::int64_t a) { return a == INT64_MIN ? INT64_MAX : -a; }

// How far below its limit an amount is; wide enough for any two 64-bit values.
__int128 Gap(std::int64_t limit, std::int64_t amount) { return static_cast<__int128>(limit) - amount; }

std::string Lower(std::string_view text) {
    std::string lowered(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// Stands in for a null caller context where a reference is needed; being static, it outlives
// whoever holds the reference.
const Context& EmptyContext() {
    static const Context empty;
    return empty;
}

// Checks inside the initializer list, so a null service stops construction before the object
// exists and the methods can use their services without null checks.
template <class T>
std::shared_ptr<T> Require(std::shared_ptr<T> service, const char* name) {
    if (!service) throw std::invalid_argument(std::string("Statistics needs ") + name);
    return service;
}

// Keeps the nesting depth of one statistic's limit evaluations for as long as one evaluation runs. It
// shares the depths rather than pointing into the service: an awaitable evaluation whose frame is
// dropped at shutdown may end after the service has gone.
class DepthGuard {
public:
    using Depths = std::map<std::string, int, std::less<>>;
    // A name not yet in the map starts at 0, so the outermost evaluation gets depth 1 and one
    // nested inside it gets 2. The depth is read through the member, since the parameter has been
    // moved from by then.
    DepthGuard(std::shared_ptr<Depths> depths, const std::string& name)
        : _depths(std::move(depths)), _name(name), _depth(++(*_depths)[name]) {}
    // Erasing at 0 keeps the map down to statistics whose limits are being evaluated right now.
    ~DepthGuard() {
        auto found = _depths->find(_name);
        if (found != _depths->end() && --found->second <= 0) _depths->erase(found);
    }
    // A copy would count the same evaluation down twice.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int Depth() const { return _depth; }

private:
    // Must stay declared before the depth, whose initializer reads through it.
    std::shared_ptr<Depths> _depths;
    std::string _name;
    int _depth;
};

}  // namespace

// Increments run for many game events; their working context comes from the shared pool. A context
// that someone still holds after the increment (against the rules of the post) is left to them rather
// than emptied under their feet.
class Statistics::PooledContext {
public:
    // Copies the caller's entries into a separate context, so the keys an increment sets do not
    // show up in the caller's own one. The explicit Clear makes the copy start empty, however the
    // pooled object arrived.
    explicit PooledContext(const ContextPtr& callerContext) {
        if (!ObjectPool::IsRegistered<Context>())
            ObjectPool::RegisterPool<Context>([] { return std::make_shared<Context>(); }, [](Context& c) { c.Clear(); });
        _context = ObjectPool::GetPooledObject<Context>();
        _context->Clear();
        if (callerContext)
            for (const auto& [key, value] : *callerContext) _context->Set(key, value);
    }
    ~PooledContext() {
        // A count of 1 means this is the last holder; otherwise the pointer is merely dropped and
        // the context does not go back to the pool.
        if (_context.use_count() == 1) ObjectPool::ReleasePooledObject(std::move(_context));
    }
    PooledContext(const PooledContext&) = delete;
    PooledContext& operator=(const PooledContext&) = delete;

    const ContextPtr& Ptr() const { return _context; }

private:
    ContextPtr _context;
};

Statistics::Statistics()
    : Statistics(GameSystems::Get<IStatisticsStorage>(), GameSystems::Get<IGameData>(),
                 GameSystems::Get<IConditionSystem>(), GameSystems::Get<IValueFetcher>(),
                 GameSystems::Get<IActionLibrary>()) {}

Statistics::Statistics(std::shared_ptr<IStatisticsStorage> storage, std::shared_ptr<IGameData> gameData,
                       std::shared_ptr<IConditionSystem> conditionSystem, std::shared_ptr<IValueFetcher> valueFetcher,
                       std::shared_ptr<IActionLibrary> actionLibrary)
    : _storage(Require(std::move(storage), "a statistics storage")),
      _gameData(Require(std::move(gameData), "the game data")),
      _conditionSystem(Require(std::move(conditionSystem), "the condition system")),
      _valueFetcher(Require(std::move(valueFetcher), "the value fetcher")),
      _actionLibrary(Require(std::move(actionLibrary), "the action library")) {}

// Looks up without inserting: an unknown counter reads as 0 and does not appear in GetAll for
// having been asked about.
std::int64_t Statistics::Get(std::string_view statistic) {
    auto found = amountByName.find(statistic);
    return found == amountByName.end() ? 0 : found->second;
}

// Keeps the low 32 bits, so larger amounts wrap instead of sticking at the end of the range:
// 4294967301 gives 5.
std::int32_t Statistics::GetInt(std::string_view statistic) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(Get(statistic))));
}

std::int64_t Statistics::GetLimitStart(std::string_view statistic) {
    auto found = progressStartByName.find(statistic);
    return found == progressStartByName.end() ? 0 : found->second;
}

std::vector<Statistic> Statistics::GetAll() {
    std::vector<Statistic> all;
    all.reserve(amountByName.size());
    for (const auto& [name, amount] : amountByName) all.push_back({name, amount});
    return all;
}

std::shared_ptr<const ProgressTrackData> Statistics::FindTrack(std::string_view statistic) {
    std::shared_ptr<const ProgressTrackData> track;
    _gameData->TryGetData<ProgressTrackData>(statistic, track);
    return track;
}

// The limit is the progress start plus the sum of the entries whose condition holds in this
// context. With a start of 100 and two matching entries fetched as 50 and 25 it is 175. Without a
// track, without entries or with no matching entry it is the start alone, which is 0 for a counter
// that never had one.
std::int64_t Statistics::GetLimit(std::string_view statistic, const Context& context) {
    const std::int64_t start = GetLimitStart(statistic);
    auto track = FindTrack(statistic);
    if (!track || track->limits.empty()) return start;
    std::int64_t sum = 0;
    for (const auto& entry : track->limits) {
        if (!_conditionSystem->Evaluate(entry.condition, context)) continue;
        std::int64_t base = entry.limit;
        if (!entry.limitOverride.empty()) base = _valueFetcher->FetchFromStaticKey(entry.limitOverride, entry.limit);
        sum = SaturatingAdd(sum, _valueFetcher->FetchValue(static_cast<float>(base), entry.contextKey, context,
                                                           entry.contextMeasure, entry.contextModifier));
    }
    return SaturatingAdd(sum, start);
}

void Statistics::LogError(const std::string& message) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(message, debugCategory);
    else
        Runtime::PlatformLog::Error(std::string(debugCategory) + ": " + message);
}

// Returns what was really added, which is less than asked for at the ends of the range: 10 added
// to INT64_MAX - 3 applies 3. An undo by the requested 10 would take away 7 too many. Before the
// load is done the difference is also summed up per name; a counter already marked as absolute
// keeps that mark.
std::int64_t Statistics::ApplyDelta(const std::string& name, std::int64_t delta) {
    auto& amount = amountByName[name];
    const std::int64_t before = amount;
    amount = SaturatingAdd(before, delta);
    const std::int64_t applied = amount - before;  // cannot overflow: both ends lie on the same side
    if (!_isInitialized) {
        auto& early = _earlyChanges[name];
        early.delta = SaturatingAdd(early.delta, applied);
    }
    return applied;
}

// Replaces an earlier record outright, because differences made before a set no longer matter to
// the result.
void Statistics::StoreAbsolute(const std::string& name, std::int64_t amount) {
    amountByName[name] = amount;
    if (!_isInitialized) _earlyChanges[name] = EarlyChange{true, 0};
}

// The early map serves as a set of names: the load looks at which keys are present, not at the
// stored true.
void Statistics::SetProgressStart(const std::string& name, std::int64_t start) {
    _storage->SaveProgressStart(Statistic{name, start});
    progressStartByName[name] = start;
    if (!_isInitialized) _earlyProgressStarts[name] = true;
}

void Statistics::SaveAmount(const std::string& name) {
    // What is stored now, nested changes included, not what this change computed on its own.
    _storage->Save(Statistic{name, Get(name)});
}

// Runs before the amount changes, so "amount" is the total expected at this point, not a stored
// one. The first limit is computed from the caller's context without the keys set here, and it
// stays in the state for the first pass even if listeners change something in between.
void Statistics::StartIncrement(IncrementState& state, std::int64_t amount, const ContextPtr& callerContext,
                                Context& working) {
    const std::int64_t old = Get(state.name);
    working.Set("original", old);
    working.Set("amount", SaturatingAdd(old, amount));
    working.Set("delta", amount);
    working.Set("statName", state.name);
    state.limit = GetLimit(state.name, callerContext ? *callerContext : EmptyContext());
    working.Set("limit", state.limit);
}

void Statistics::UndoIncrement(const IncrementState& state) { ApplyDelta(state.name, SaturatingNegate(state.ownDelta)); }

// A reset subtracts the limit and keeps the surplus: 12 at a limit of 10 leaves 2. An aggregate
// leaves the amount alone and moves the start up to the limit, so entries adding up to 10 give
// limits of 10, 20, 30. Other types change nothing here. The type is compared without regard to
// case.
void Statistics::ReachLimit(IncrementState& state, const ProgressTrackData& track, Context& context) {
    const std::string type = Lower(track.type);
    if (type == "reset") {
        // The subtraction joins the increment's own difference: after adding 10 and resetting by
        // 8, an undo takes back 2.
        state.ownDelta = SaturatingAdd(state.ownDelta, ApplyDelta(state.name, SaturatingNegate(state.limit)));
    } else if (type == "aggregate") {
        SetProgressStart(state.name, state.limit);
    }
    context.Set("result", Get(state.name));
}

// Decides whether another pass runs. For an aggregate at 25 with limit 10 the gap is -15; the next
// limit 20 gives -5, which is headway, so a pass follows; after that the limit is 30 and
// evaluation ends as 25 lies below it. Requiring the gap to grow strictly with each pass is what
// keeps the loop from running forever. A next limit of 0 or less counts as no limit and ends
// without an error.
bool Statistics::NextLimit(IncrementState& state, const ProgressTrackData& track, Context& context, __int128 gapBefore) {
    const std::int64_t reached = state.limit;
    state.limit = GetLimit(state.name, context);
    context.Set("limit", state.limit);
    const std::int64_t current = Get(state.name);
    if (state.limit <= 0 || current < state.limit) return false;
    if (Gap(state.limit, current) > gapBefore) return true;
    LogError("Progress track [" + track.name + "] of type [" + track.type + "] cannot bring statistic [" + state.name +
             "] below its limit: after reaching " + std::to_string(reached) + " the amount is " + std::to_string(current) +
             " and the next limit " + std::to_string(state.limit) + "; its limits are not evaluated again for this change");
    return false;
}

// Depth 16 still runs, depth 17 is refused. A refusal does not throw, so the increment keeps its
// added amount and goes on to save it.
bool Statistics::EnterLimitEvaluation(const IncrementState& state, int depth) {
    if (depth <= MaxNestedLimitEvaluations) return true;
    auto track = FindTrack(state.name);
    LogError("Progress track [" + (track ? track->name : state.name) + "] of statistic [" + state.name +
             "] reached its limit inside its own evaluation more than " + std::to_string(MaxNestedLimitEvaluations) +
             " times over; its limits are not evaluated for this change");
    return false;
}

// Each condition is evaluated just before its own action, so it sees what earlier actions have put
// into the shared context or changed elsewhere. An action may increment the same statistic again,
// which starts a nested evaluation.
void Statistics::RunCompletionActions(const ProgressTrackData& track, const ContextPtr& context) {
    for (const auto& action : track.onCompleteActions) {
        if (!_conditionSystem->Evaluate(action.condition, *context)) continue;
        const std::int64_t value =
            _valueFetcher->FetchValue(DataExtensions::GetBaseValue(action, *_valueFetcher), action.valueContextKey,
                                      *context, action.valueContextMeasure, action.valueContextModifier);
        _actionLibrary->Execute(action.action, value, action.content, context);
    }
}

// Track and context are taken by value: the coroutine frame must own them, as it can be suspended
// between actions.
Runtime::Task<> Statistics::RunCompletionActionsAwaitable(std::shared_ptr<const ProgressTrackData> track,
                                                          ContextPtr context) {
    for (const auto& action : track->onCompleteActions) {
        if (!_conditionSystem->Evaluate(action.condition, *context)) continue;
        const std::int64_t value =
            _valueFetcher->FetchValue(DataExtensions::GetBaseValue(action, *_valueFetcher), action.valueContextKey,
                                      *context, action.valueContextMeasure, action.valueContextModifier);
        auto run = _actionLibrary->ExecuteAwaitable(action.action, value, action.content, context);
        co_await run;
    }
}

// The guard is created before the depth check, so a refused evaluation is counted down again on
// return as well.
void Statistics::EvaluateLimits(IncrementState& state, const ContextPtr& context) {
    DepthGuard depth(_limitEvaluationDepth, state.name);
    if (!EnterLimitEvaluation(state, depth.Depth())) return;
    while (state.limit > 0 && Get(state.name) >= state.limit) {
        auto track = FindTrack(state.name);
        if (!track) return;  // a progress start left over from a removed track: nothing to apply
        // Measured before the reset and the actions, so that amounts the actions add count against
        // the headway of this pass.
        const __int128 gapBefore = Gap(state.limit, Get(state.name));
        ReachLimit(state, *track, *context);
        RunCompletionActions(*track, context);
        if (!NextLimit(state, *track, *context, gapBefore)) return;
    }
}

// The state is a reference into the caller's frame, so the caller has to await this task before
// its state goes away. The guard lives across suspensions; overlapping evaluations of one
// statistic therefore add to the same depth even when neither started the other.
Runtime::Task<> Statistics::EvaluateLimitsAwaitable(IncrementState& state, ContextPtr context) {
    DepthGuard depth(_limitEvaluationDepth, state.name);
    if (!EnterLimitEvaluation(state, depth.Depth())) co_return;
    while (state.limit > 0 && Get(state.name) >= state.limit) {
        auto track = FindTrack(state.name);
        if (!track) co_return;
        const __int128 gapBefore = Gap(state.limit, Get(state.name));
        ReachLimit(state, *track, *context);
        auto actions = RunCompletionActionsAwaitable(track, context);
        co_await actions;
        if (!NextLimit(state, *track, *context, gapBefore)) co_return;
    }
}

// An exception from the limit calculation or the post leaves before anything is applied, which is
// why the try block begins only at ApplyDelta. The save comes last, once the passes have settled
// the amount.
void Statistics::Increment(std::string_view statistic, std::int64_t amount, const ContextPtr& context) {
    PooledContext working(context);
    IncrementState state{std::string(statistic)};
    StartIncrement(state, amount, context, *working.Ptr());
    // Listeners still see the old amount through Get; the new one is under "amount".
    NotificationManager::Post(this, std::string(ChangeNotificationName), working.Ptr());
    try {
        // Added to whatever the listeners left, so that their own changes of this statistic stand.
        state.ownDelta = ApplyDelta(state.name, amount);
        EvaluateLimits(state, working.Ptr());
    } catch (...) {
        UndoIncrement(state);
        throw;
    }
    SaveAmount(state.name);
}

// Other changes can run while the post or an action is awaited. The difference is therefore added
// to the amount found after the wait, not to the one read at the start.
Runtime::Task<> Statistics::AwaitableIncrement(std::string statistic, std::int64_t amount, ContextPtr context) {
    PooledContext working(context);
    IncrementState state{std::move(statistic)};
    StartIncrement(state, amount, context, *working.Ptr());
    auto post = NotificationManager::PostAwaitableNotification(
        std::make_shared<Notification>(this, std::string(ChangeNotificationName), working.Ptr()));
    co_await post;
    try {
        state.ownDelta = ApplyDelta(state.name, amount);
        auto limits = EvaluateLimitsAwaitable(state, working.Ptr());
        co_await limits;
    } catch (...) {
        UndoIncrement(state);
        throw;
    }
    SaveAmount(state.name);
}

// Unlike an increment, this applies the change before posting, so listeners already read the new
// amount through Get, and it writes its keys into the caller's own context when there is one.
void Statistics::Decrement(std::string_view statistic, std::int64_t amount, const ContextPtr& context) {
    const ContextPtr target = context ? context : MakeContext();
    const std::string name(statistic);
    const std::int64_t old = Get(name);
    target->Set("original", old);
    target->Set("amount", SaturatingSubtract(old, amount));
    target->Set("delta", SaturatingNegate(amount));
    target->Set("statName", name);
    ApplyDelta(name, SaturatingNegate(amount));
    NotificationManager::Post(this, std::string(ChangeNotificationName), target);
    SaveAmount(name);
}

// Stores the amount as given and evaluates no limits, even when it lies above one. Going from 4 to
// 10 posts a "delta" of 6.
void Statistics::Set(std::string_view statistic, std::int64_t amount, const ContextPtr& context) {
    const ContextPtr target = context ? context : MakeContext();
    const std::string name(statistic);
    const std::int64_t old = Get(name);
    target->Set("original", old);
    target->Set("amount", amount);
    target->Set("delta", SaturatingSubtract(amount, old));
    target->Set("statName", name);
    StoreAbsolute(name, amount);
    NotificationManager::Post(this, std::string(ChangeNotificationName), target);
    SaveAmount(name);
}

// An equal or lower amount does nothing at all: no post and no save. An unknown counter compares
// as 0, so a negative amount does not create one.
void Statistics::SetHighest(std::string_view statistic, std::int64_t amount, const ContextPtr& context) {
    if (amount > Get(statistic)) Set(statistic, amount, context);
}

Runtime::Task<> Statistics::LoadFromStorage() {
    // Lowered before the first wait so that changes made during the load are recorded. If a load
    // throws, the flag stays down and the records remain for a later attempt.
    _isInitialized = false;
    auto loadAmounts = _storage->Load();
    const std::vector<Statistic> stored = co_await loadAmounts;
    // With 100 stored, an early difference of 5 gives 105, an early set to 7 stays 7 and an
    // untouched counter becomes 100. Changes made later, while the progress starts load, land
    // directly on these merged amounts and are still recorded for the save below.
    for (const auto& statistic : stored) {
        auto early = _earlyChanges.find(statistic.name);
        if (early == _earlyChanges.end())
            amountByName[statistic.name] = statistic.amount;
        else if (!early->second.absolute)
            amountByName[statistic.name] = SaturatingAdd(statistic.amount, early->second.delta);
        // A counter set before the load keeps the amount it was set to.
    }
    auto loadStarts = _storage->LoadProgressStart();
    const std::vector<Statistic> starts = co_await loadStarts;
    for (const auto& start : starts) {
        auto& current = progressStartByName[start.name];
        // Progress starts only ever move up; one moved before the load keeps the higher of the two.
        current = _earlyProgressStarts.count(start.name) != 0 ? std::max(current, start.amount) : start.amount;
    }

    // Saves made before the merge carried the amount counted without the stored part, 5 instead of
    // 105 in the case above, so the merged amounts have to be written over them.
    if (!_earlyChanges.empty()) {
        std::vector<Statistic> changed;
        for (const auto& [name, change] : _earlyChanges) changed.push_back({name, Get(name)});
        _storage->Save(changed);
    }
    for (const auto& [name, moved] : _earlyProgressStarts) _storage->SaveProgressStart({name, GetLimitStart(name)});
    // There is no wait between merging the starts and raising the flag, so no other main-thread
    // task can add a record that would be cleared unsaved.
    _earlyChanges.clear();
    _earlyProgressStarts.clear();
    _isInitialized = true;
}

}  // namespace Tarnwick
