/*
 * Counts events toward trigger rows and hands completions to providers. Objectives are filed by
 * event name in two maps, plain and awaitable, each entry pairing the shared progress with its
 * trigger row. An event copies its list, runs the entries through Advance, calls the provider for
 * those that complete, and saves once at the end if anything counted. On loading, stored progress
 * is filed first and the providers' callbacks run after it, so that providers can take their
 * objectives back and file them anew.
 */
#include "rules/objectives/ObjectiveSystem.h"

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>
#include <tuple>

#include "foundation/core/GameSystems.h"
#include "runtime/scene/Object.h"

namespace Tarnwick {

namespace {

// Callers do their sums in 64 bits and narrow the result here: 2147483647 + 1 gives 2147483648,
// which comes back as 2147483647 rather than wrapping to a negative count.
constexpr std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// --- event lists -------------------------------------------------------------------------------------

ObjectiveSystem::FiledList* ObjectiveSystem::ObjectivesByEvent::Find(std::string_view eventName) {
    const auto it = _index.find(eventName);
    return it == _index.end() ? nullptr : &_lists[it->second].second;
}

ObjectiveSystem::FiledList& ObjectiveSystem::ObjectivesByEvent::GetOrAdd(std::string_view eventName) {
    if (auto* list = Find(eventName)) return *list;
    // The list goes in before the index entry, so size() - 1 is its position: the third event name
    // gets 2. Callers push into the returned list at once and do not hold on to the reference.
    _lists.emplace_back(std::string(eventName), FiledList{});
    _index.emplace(std::string(eventName), _lists.size() - 1);
    return _lists.back().second;
}

// Borrows a spare list from the owner's pool, or makes one when the pool is empty. A nested event
// finds the outer event's list already taken out and gets another, so running events do not share
// a copy.
ObjectiveSystem::SafeInstances::SafeInstances(ObjectiveSystem& owner, const FiledList& source) : _owner(owner) {
    if (owner.safeInstances.empty()) {
        _list = std::make_unique<FiledList>();
        _list->reserve(source.size());
    } else {
        _list = std::move(owner.safeInstances.back());
        owner.safeInstances.pop_back();
    }
    // The copied entries share ownership of the objective and its row, so both outlive an
    // unregistration during the walk.
    _list->assign(source.begin(), source.end());
}

ObjectiveSystem::SafeInstances::~SafeInstances() {
    // Clearing drops the references before the list goes back, so the pool does not keep
    // unregistered objectives alive. An exception must not leave a destructor, hence the catch.
    _list->clear();
    try {
        _owner.safeInstances.push_back(std::move(_list));
    } catch (...) {
        // Out of memory: the spare copy is simply not kept.
    }
}

// --- construction ------------------------------------------------------------------------------------

ObjectiveSystem::ObjectiveSystem()
    : ObjectiveSystem(GameSystems::Get<IGameData>(), GameSystems::Get<IConditionSystem>(), GameSystems::Get<IDebug>(),
                      GameSystems::Get<IValueFetcher>(), GameSystems::Get<IObjectiveStorage>()) {}

ObjectiveSystem::ObjectiveSystem(std::shared_ptr<IGameData> gameData, std::shared_ptr<IConditionSystem> conditionSystem,
                                 std::shared_ptr<IDebug> debug, std::shared_ptr<IValueFetcher> valueFetcher,
                                 std::shared_ptr<IObjectiveStorage> storage)
    : _gameData(std::move(gameData)),
      _conditionSystem(std::move(conditionSystem)),
      _debug(std::move(debug)),
      _storage(std::move(storage)),
      _valueFetcher(std::move(valueFetcher)) {
    if (!_gameData || !_conditionSystem || !_debug || !_valueFetcher || !_storage)
        throw std::invalid_argument("ObjectiveSystem needs game data, a condition system, a logger, a value fetcher "
                                    "and a storage");
}

// --- registration ------------------------------------------------------------------------------------

std::shared_ptr<const TriggerData> ObjectiveSystem::FindTrigger(std::string_view name) {
    std::shared_ptr<const TriggerData> row;
    _gameData->TryGetData<TriggerData>(name, row);
    return row;
}

std::shared_ptr<const TriggerData> ObjectiveSystem::RequireTrigger(const ObjectiveInstance& instance,
                                                                   std::string_view operation) {
    auto row = FindTrigger(instance.trigger);
    if (!row)
        throw std::logic_error(std::string(operation) + ": objective [" + instance.dataName + "] of provider [" +
                               instance.providerId + "] names absent Trigger Data [" + instance.trigger + "]");
    return row;
}

std::shared_ptr<ObjectiveInstance> ObjectiveSystem::File(std::string_view providerId, const TriggerData& row,
                                                         std::string_view dataName, bool awaitable) {
    // The registry's row is the one events read; a row handed over that the registry lacks is kept as
    // given, so the objective still works.
    auto filedRow = FindTrigger(row.name);
    if (!filedRow) filedRow = std::make_shared<const TriggerData>(row);

    auto instance = std::make_shared<ObjectiveInstance>();
    instance->providerId = std::string(providerId);
    instance->dataName = std::string(dataName);
    instance->trigger = row.name;
    instance->awaitable = awaitable;
    // The list is chosen by the registry row's event name, which wins where the row handed over
    // says otherwise. That name is read before the row is moved into the entry, as C++17 evaluates
    // the object of a call before its arguments.
    MapFor(awaitable).GetOrAdd(filedRow->eventName).push_back({instance, std::move(filedRow)});
    return instance;
}

std::shared_ptr<ObjectiveInstance> ObjectiveSystem::RegisterObjective(const IObjectiveProvider& provider,
                                                                      const TriggerData& triggerData,
                                                                      std::string_view dataName) {
    return File(provider.id(), triggerData, dataName, false);
}

std::shared_ptr<ObjectiveInstance> ObjectiveSystem::RegisterObjective(const IObjectiveProvider& provider,
                                                                      std::string_view triggerReference,
                                                                      std::string_view dataName) {
    auto row = FindTrigger(triggerReference);
    if (!row) {
        _debug->LogError("Asked to register an objective: [" + std::string(dataName) + "] with absent Trigger Data [" +
                             std::string(triggerReference) + "]",
                         debugCategory);
        return nullptr;
    }
    return File(provider.id(), *row, dataName, false);
}

std::shared_ptr<ObjectiveInstance> ObjectiveSystem::RegisterAwaitableObjective(const IObjectiveProvider& provider,
                                                                               const TriggerData& triggerData,
                                                                               std::string_view dataName) {
    return File(provider.id(), triggerData, dataName, true);
}

std::shared_ptr<ObjectiveInstance> ObjectiveSystem::RegisterAwaitableObjective(const IObjectiveProvider& provider,
                                                                               std::string_view triggerReference,
                                                                               std::string_view dataName) {
    auto row = FindTrigger(triggerReference);
    if (!row) {
        _debug->LogError("Asked to register an awaitable objective with absent Trigger Data [" +
                             std::string(triggerReference) + "]",
                         debugCategory);
        return nullptr;
    }
    return File(provider.id(), *row, dataName, true);
}

std::int32_t ObjectiveSystem::GetLimitedTimesTriggered(const TriggerData& trigger) {
    // Several trigger rows can share an event name, so the list found by event is still searched
    // for the row's own name.
    if (const auto* list = objectivesByEvent.Find(trigger.eventName)) {
        for (const auto& filed : *list)
            if (filed.instance->trigger == trigger.name) return filed.instance->timesTriggered;
    }
    return 0;
}

void ObjectiveSystem::RegisterObjective(std::shared_ptr<ObjectiveInstance> instance) {
    if (!instance) throw std::invalid_argument("RegisterObjective: no objective given");
    auto row = RequireTrigger(*instance, "RegisterObjective");
    MapFor(instance->awaitable).GetOrAdd(row->eventName).push_back({std::move(instance), std::move(row)});
}

void ObjectiveSystem::UnregisterObjective(const std::shared_ptr<ObjectiveInstance>& instance) {
    if (!instance) throw std::invalid_argument("UnregisterObjective: no objective given");
    // Compared by identity: registering the same row twice gives two objectives with equal
    // contents, and only the one passed in is removed.
    const auto isThis = [&](const Filed& filed) { return filed.instance == instance; };
    // The awaitable flag picks the map, so it has to be the same here as when the objective was
    // filed, or the wrong lists are searched.
    auto& map = MapFor(instance->awaitable);
    if (auto row = FindTrigger(instance->trigger)) {
        if (auto* list = map.Find(row->eventName)) {
            const auto it = std::find_if(list->begin(), list->end(), isThis);
            if (it != list->end()) {
                list->erase(it);
                return;
            }
        }
    }
    // Filed under a row the registry does not hold (handed over directly): look everywhere.
    map.ForEachList([&](FiledList& list) {
        const auto it = std::find_if(list.begin(), list.end(), isThis);
        if (it != list.end()) list.erase(it);
    });
}

void ObjectiveSystem::RegisterProvider(std::shared_ptr<IObjectiveProvider> provider, std::function<void()> onStorageLoaded) {
    if (!provider) throw std::invalid_argument("RegisterProvider: no provider given");
    std::string providerId(provider->id());

    // A scene component is its object's, not ours: it leaves when it is destroyed, or its objectives
    // would complete into freed memory.
    Runtime::CancellationToken destroyed;
    if (const auto* object = dynamic_cast<const Runtime::Object*>(provider.get())) {
        if (object->IsDestroyed()) return;
        destroyed = object->DestroyCancellationToken();
    }
    FiledProvider& filed = providersById.insert_or_assign(providerId, FiledProvider{provider, {}}).first->second;
    if (destroyed.CanBeCanceled()) {
        // The raw pointer is only compared, not followed. The comparison matters when another
        // provider has since been filed under the same id: the old one's destruction must leave
        // the new entry in place.
        filed.onDestroyed = destroyed.Register([this, providerId, gone = provider.get()] {
            const auto it = providersById.find(providerId);
            if (it != providersById.end() && it->second.provider.get() == gone) providersById.erase(it);
        });
    }

    // Before loading ends, the destruction token is queued with the callback, so a component
    // destroyed in the meantime is passed over when the callbacks run.
    if (!onStorageLoaded) return;
    if (hasLoaded)
        onStorageLoaded();
    else
        _onStorageLoaded.push_back({std::move(onStorageLoaded), std::move(destroyed)});
}

void ObjectiveSystem::UnregisterProvider(std::string_view providerId) {
    // Objectives of an absent provider go on gaining value in Advance but are not completed; once
    // a provider is back under the id, the next matching event can complete them.
    const auto it = providersById.find(providerId);
    if (it != providersById.end()) providersById.erase(it);
}

std::vector<std::shared_ptr<ObjectiveInstance>> ObjectiveSystem::GetAllRegistered(const IObjectiveProvider* provider) {
    // The result is a separate list, so a caller can unregister objectives while going through it,
    // as ObjectiveProviderBase does.
    std::vector<std::shared_ptr<ObjectiveInstance>> result;
    const std::string_view id = provider ? provider->id() : std::string_view{};
    const auto gather = [&](const FiledList& list) {
        for (const auto& filed : list)
            if (!provider || filed.instance->providerId == id) result.push_back(filed.instance);
    };
    objectivesByEvent.ForEachList(gather);
    awaitableObjectivesByEvent.ForEachList(gather);
    return result;
}

// Only the completion counts of plain objectives are reset; the partial progress in `value` stays.
// An objective with limit 1 and one completion can then complete again.
void ObjectiveSystem::ClearTimesTriggered() {
    objectivesByEvent.ForEachList([](FiledList& list) {
        for (auto& filed : list) filed.instance->timesTriggered = 0;
    });
    // Stored the usual way, so the awaitable objectives' progress stays in storage and unlimited
    // objectives stay out of it.
    SaveToStorage();
}

// --- loading and saving ------------------------------------------------------------------------------

Runtime::Task<> ObjectiveSystem::LoadFromStorage() {
    auto load = _storage->Load();
    // Kept to the end of the coroutine, because the set below holds views into the strings of
    // these objectives rather than copies.
    const auto stored = co_await load;

    // A stored objective is its provider's row on a trigger: several rows (of one provider or of
    // several) may share a trigger row and each keeps its own progress.
    std::set<std::tuple<std::string_view, std::string_view, std::string_view>> restored;
    for (const auto& instance : stored) {
        if (!instance) continue;
        // The stored record names the trigger row, not its event, so after the row's event name
        // changes, the old progress is filed under the new event.
        auto row = instance->trigger.empty() ? nullptr : FindTrigger(instance->trigger);
        if (!row) {
            _debug->LogWarning("Attempted to load progress for a trigger [" + instance->trigger +
                                   "] that doesn't have a Data Definition, progress lost (this may be desirable, thus "
                                   "a warning for whoever's reading this can double-check :)",
                               debugCategory);
            continue;
        }
        if (!restored.emplace(instance->providerId, instance->dataName, instance->trigger).second) {
            _debug->LogWarning("Stored progress of [" + instance->dataName + "] of provider [" + instance->providerId +
                                   "] on trigger [" + instance->trigger + "] appears twice; the first one is kept",
                               debugCategory);
            continue;
        }
        MapFor(instance->awaitable).GetOrAdd(row->eventName).push_back({instance, std::move(row)});
    }

    // The stored objectives are filed by now, which the callbacks depend on: a provider asking for
    // its objectives earlier would find none and start its rows at zero.
    hasLoaded = true;
    // By index: a callback may register a provider, whose own callback then runs at once instead of
    // joining this list.
    for (std::size_t i = 0; i < _onStorageLoaded.size(); ++i) {
        if (_onStorageLoaded[i].providerDestroyed.IsCancellationRequested()) continue;
        auto callback = _onStorageLoaded[i].callback;
        callback();
    }
}

void ObjectiveSystem::SaveToStorage() {
    // Only the row's own limit decides: a limit that exists only through a remote override is not
    // worth a stored record.
    std::vector<std::shared_ptr<ObjectiveInstance>> objectives;
    // Save replaces the stored set as a whole, so both maps are gathered. A row with limit 3 is
    // included even at value 0, while a row with limit 0 is left out.
    const auto gather = [&](const FiledList& list) {
        for (const auto& filed : list)
            if (filed.row->limit >= 1) objectives.push_back(filed.instance);
    };
    objectivesByEvent.ForEachList(gather);
    awaitableObjectivesByEvent.ForEachList(gather);
    _storage->Save(std::move(objectives));
}

// --- data events -------------------------------------------------------------------------------------

std::int32_t ObjectiveSystem::GetLimit(const TriggerData& row) {
    // Worked out again on each Advance rather than kept, so a changed override counts from the
    // next event on.
    if (row.limitOverride.empty()) return row.limit;
    return Saturate(_valueFetcher->FetchFromStaticKey(row.limitOverride, static_cast<std::int64_t>(row.limit)));
}

std::int32_t ObjectiveSystem::GetTargetValue(const TriggerData& row) {
    if (row.targetValueOverride.empty()) return row.targetValue;
    return Saturate(
        _valueFetcher->FetchFromStaticKey(row.targetValueOverride, static_cast<std::int64_t>(row.targetValue)));
}

// Takes one objective through one event. Skipped leaves it as it was, Counted has added to its
// value, and Completed also guarantees a provider, which the callers use without a null check.
// `processed` belongs to the whole event and is passed on from one objective to the next.
ObjectiveSystem::Step ObjectiveSystem::Advance(const Filed& filed, std::string_view eventName, Context& context,
                                               bool& processed, std::shared_ptr<IObjectiveProvider>& provider) {
    const TriggerData& row = *filed.row;
    ObjectiveInstance& objective = *filed.instance;

    const std::int32_t limit = GetLimit(row);
    // Limit 0 means unlimited. With limit 2 the objective is skipped once timesTriggered is 2; a
    // negative limit skips it from the start, as 0 >= -1.
    if (limit != 0 && objective.timesTriggered >= limit) return Step::Skipped;
    if (!row.condition.empty() && !_conditionSystem->Evaluate(row.condition, context)) return Step::Skipped;

    // An event counts as 1 unless the row names a value key that the context can deliver as an
    // integer. A failed read leaves the 1 in place, and a negative number takes progress back:
    // value 4 and -2 give 2.
    std::int32_t delta = 1;
    if (!row.valueKey.empty()) {
        std::int32_t read = 0;
        if (context.TryGetAs(row.valueKey, read)) delta = read;
    }
    objective.value = Saturate(std::int64_t{objective.value} + delta);

    // Written once per event, and only when an objective counts. If event "A" passes its context
    // on to a nested "B", "event" becomes "B" while "eventOrigin" stays "A".
    if (!processed) {
        if (!context.Contains("eventOrigin")) context.Set("eventOrigin", std::string(eventName));
        context.Set("event", std::string(eventName));
        processed = true;
    }

    const std::int32_t target = GetTargetValue(row);
    // With limit 3, target 5, value 4 and a delta of 3, the value becomes 7, the objective
    // completes and keeps 7 - 5 = 2. With limit 0 the value stays 7, so the next event with a
    // positive delta completes it again.
    if (objective.value < target) return Step::Counted;

    // The strong reference copied here keeps a shared provider alive through its completion, even
    // if it is unregistered from inside it.
    if (const auto it = providersById.find(objective.providerId); it != providersById.end())
        provider = it->second.provider;
    if (!provider) {
        _debug->LogWarning("An Objective Trigger [" + row.name +
                               "] completed but the provider isn't there, onus will be on the provider to check when "
                               "it gets back",
                           debugCategory);
        return Step::Counted;
    }
    // Counted before the provider is called, so a nested event already sees it: with limit 1, the
    // same event raised from inside the completion skips this objective.
    objective.timesTriggered = Saturate(std::int64_t{objective.timesTriggered} + 1);
    // Limited objectives carry the excess over to the next completion.
    if (limit >= 1) objective.value = Saturate(std::int64_t{objective.value} - target);
    return Step::Completed;
}

void ObjectiveSystem::DataEvent(std::string_view eventName, const ContextPtr& eventContext) {
    const FiledList* list = objectivesByEvent.Find(eventName);
    if (list == nullptr || list->empty()) return;
    // A post by name alone ("LoadingCompleted") still counts; its objectives get a context of their own.
    const ContextPtr context = eventContext ? eventContext : MakeContext();

    // The event walks its own copy: completions may register and unregister objectives, and raise
    // nested events, while it runs.
    SafeInstances copy(*this, *list);
    bool processed = false;
    // An objective unregistered by an earlier completion is still in the copy and still advances
    // here; one registered meanwhile waits for a later event.
    for (const auto& filed : copy.List()) {
        std::shared_ptr<IObjectiveProvider> provider;
        if (Advance(filed, eventName, *context, processed, provider) == Step::Completed)
            provider->ObjectiveComplete(filed.instance, context);
    }
    if (processed) SaveToStorage();
}

Runtime::Task<> ObjectiveSystem::DataEventAwaitable(std::string eventName, ContextPtr context) {
    const FiledList* list = awaitableObjectivesByEvent.Find(eventName);
    if (list == nullptr || list->empty()) co_return;
    if (!context) context = MakeContext();

    SafeInstances copy(*this, *list);
    bool processed = false;
    for (const auto& filed : copy.List()) {
        std::shared_ptr<IObjectiveProvider> provider;
        if (Advance(filed, eventName, *context, processed, provider) == Step::Completed) {
            // The next objective is advanced only after this completion ends, so its condition and
            // value key are read from the context as the completion left it.
            auto completion = provider->AwaitableObjectiveComplete(filed.instance, context);
            co_await completion;
        }
    }
    if (processed) SaveToStorage();
}

}  // namespace Tarnwick
