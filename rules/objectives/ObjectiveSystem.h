#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/core/IDebug.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/TriggerData.h"
#include "rules/objectives/IObjectiveStorage.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/values/IValueFetcher.h"
#include "runtime/core/CancellationToken.h"

namespace Tarnwick {

// The objective system: every data event advances the objectives whose trigger rows listen for it and
// hands completions to their providers. Main thread only, re-entrant.
class ObjectiveSystem final : public IObjectiveSystem {
public:
    static constexpr std::string_view debugCategory = "Objectives";

    // Takes game data, the condition system, the logger, the value fetcher and the storage from the
    // service locator.
    ObjectiveSystem();
    ObjectiveSystem(std::shared_ptr<IGameData> gameData, std::shared_ptr<IConditionSystem> conditionSystem,
                    std::shared_ptr<IDebug> debug, std::shared_ptr<IValueFetcher> valueFetcher,
                    std::shared_ptr<IObjectiveStorage> storage);

    std::shared_ptr<ObjectiveInstance> RegisterObjective(const IObjectiveProvider& provider, const TriggerData& triggerData,
                                                         std::string_view dataName) override;
    std::shared_ptr<ObjectiveInstance> RegisterObjective(const IObjectiveProvider& provider,
                                                         std::string_view triggerReference,
                                                         std::string_view dataName) override;
    std::shared_ptr<ObjectiveInstance> RegisterAwaitableObjective(const IObjectiveProvider& provider,
                                                                  const TriggerData& triggerData,
                                                                  std::string_view dataName) override;
    std::shared_ptr<ObjectiveInstance> RegisterAwaitableObjective(const IObjectiveProvider& provider,
                                                                  std::string_view triggerReference,
                                                                  std::string_view dataName) override;
    std::int32_t GetLimitedTimesTriggered(const TriggerData& trigger) override;
    void RegisterObjective(std::shared_ptr<ObjectiveInstance> instance) override;
    void UnregisterObjective(const std::shared_ptr<ObjectiveInstance>& instance) override;
    void RegisterProvider(std::shared_ptr<IObjectiveProvider> provider, std::function<void()> onStorageLoaded) override;
    void UnregisterProvider(std::string_view providerId) override;
    std::vector<std::shared_ptr<ObjectiveInstance>> GetAllRegistered(const IObjectiveProvider* provider) override;
    Runtime::Task<> LoadFromStorage() override;
    void DataEvent(std::string_view eventName, const ContextPtr& context) override;
    Runtime::Task<> DataEventAwaitable(std::string eventName, ContextPtr context) override;

    bool HasLoaded() const { return hasLoaded; }
    // For the developer tools: every plain objective back to 0 completions, and stored so.
    void ClearTimesTriggered();

    // The completion limit and the target of a row, with their remote overrides applied (read afresh
    // on every call, so a change of the remote variables applies from the next event on).
    std::int32_t GetLimit(const TriggerData& row);
    std::int32_t GetTargetValue(const TriggerData& row);

private:
    // An objective beside its trigger row. The registry is read-only once loaded, so the row found at
    // registration is the row for good; keeping it spares every event a registry lookup per objective.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    struct Filed {
        std::shared_ptr<ObjectiveInstance> instance;
        std::shared_ptr<const TriggerData> row;
    };
    using FiledList = std::vector<Filed>;

    // Event name to its objectives. Names keep the order in which they first got a list, so the order
    // of GetAllRegistered and of the stored array does not depend on hashing.
    class ObjectivesByEvent {
    public:
        FiledList* Find(std::string_view eventName);
        FiledList& GetOrAdd(std::string_view eventName);
        template <class F>
        void ForEachList(F&& f) const {
            for (const auto& entry : _lists) f(entry.second);
        }
        template <class F>
        void ForEachList(F&& f) {
            for (auto& entry : _lists) f(entry.second);
        }

    private:
        // A deque keeps the lists where they are as names are added.
        std::deque<std::pair<std::string, FiledList>> _lists;
        std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> _index;
    };

    // One event's private copy of a list, taken from `safeInstances` and given back when it ends (also
    // when it ends with an error).
    class SafeInstances {
    public:
        SafeInstances(ObjectiveSystem& owner, const FiledList& source);
        ~SafeInstances();
        SafeInstances(const SafeInstances&) = delete;
        SafeInstances& operator=(const SafeInstances&) = delete;
        const FiledList& List() const { return *_list; }

    private:
        ObjectiveSystem& _owner;
        std::unique_ptr<FiledList> _list;
    };

    // What one objective makes of an event, up to its completion.
    enum class Step { Skipped, Counted, Completed };

    std::shared_ptr<ObjectiveInstance> File(std::string_view providerId, const TriggerData& row, std::string_view dataName,
                                            bool awaitable);
    std::shared_ptr<const TriggerData> FindTrigger(std::string_view name);
    std::shared_ptr<const TriggerData> RequireTrigger(const ObjectiveInstance& instance, std::string_view operation);
    ObjectivesByEvent& MapFor(bool awaitable) { return awaitable ? awaitableObjectivesByEvent : objectivesByEvent; }
    // Limit, condition, value and the context keys; the provider (when the objective completes) is the
    // caller's to call. `processed` tells whether an earlier objective of the event already counted.
    Step Advance(const Filed& filed, std::string_view eventName, Context& context, bool& processed,
                 std::shared_ptr<IObjectiveProvider>& provider);
    void SaveToStorage();

    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IConditionSystem> _conditionSystem;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IObjectiveStorage> _storage;
    std::shared_ptr<IValueFetcher> _valueFetcher;

    // A provider, and for a scene component the hook that files it out when it is destroyed.
    struct FiledProvider {
        std::shared_ptr<IObjectiveProvider> provider;
        Runtime::CancellationTokenRegistration onDestroyed;
    };
    // A storage-loaded callback; one of a scene component that has since been destroyed is not run.
    struct PendingCallback {
        std::function<void()> callback;
        Runtime::CancellationToken providerDestroyed;
    };

    ObjectivesByEvent objectivesByEvent;
    ObjectivesByEvent awaitableObjectivesByEvent;
    std::unordered_map<std::string, FiledProvider, TextHash, std::equal_to<>> providersById;
    bool hasLoaded = false;
    std::vector<PendingCallback> _onStorageLoaded;
    // Spare copies; grows to the deepest nesting of events seen.
    std::vector<std::unique_ptr<FiledList>> safeInstances;
};

}  // namespace Tarnwick
