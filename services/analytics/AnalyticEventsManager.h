#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/ProcessState.h"
#include "rules/data/AnalyticEventData.h"
#include "rules/data/IGameData.h"
#include "rules/objectives/IObjectiveProvider.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/values/IValueFetcher.h"
#include "runtime/util/EnumNames.h"
#include "services/analytics/IAnalyticEventsManager.h"
#include "services/analytics/IAnalyticEventsStorage.h"

namespace Tarnwick {

enum class SessionStartType { Launch = 0, Resume = 1 };

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::SessionStartType, "Tarnwick.SessionStartType", Launch, Resume)

namespace Tarnwick {

// The objective provider "AnalyticsEvent": one objective per row of the analytic-event table. A
// completed objective builds the row's payload from the triggering context and sends the event to
// every destination the row names (the metrics SDK, attribution, engine analytics, the game's own
// stream, the test log). Rows with value targets report milestones once per installation; rows
// without a trigger are composites that fire once all events of one of their groups have been sent.
// Must be owned by a std::shared_ptr. Main thread only.
class AnalyticEventsManager final : public IAnalyticEventsManager,
                                    public IObjectiveProvider,
                                    public std::enable_shared_from_this<AnalyticEventsManager> {
public:
    static constexpr std::string_view providerId = "AnalyticsEvent";
    static constexpr std::string_view LogCategory = "AnalyticsEvent";
    static constexpr std::string_view TestReportCategory = "Test Analytic Report";

    // Set once the objectives have been registered.
    static bool IsReady() { return ProcessState::Of<ReadyState>().isReady; }

    AnalyticEventsManager();
    AnalyticEventsManager(std::shared_ptr<IGameData> gameData, std::shared_ptr<IObjectiveSystem> objectiveSystem,
                          std::shared_ptr<IValueFetcher> valueFetcher, std::shared_ptr<IDebug> debug,
                          std::shared_ptr<IAnalyticEventsStorage> storage);

    Runtime::Task<> LoadFromStorage() override;

    std::string_view id() const override { return providerId; }
    void ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance, const ContextPtr& context) override;
    Runtime::Task<> AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance, ContextPtr context) override;
    void ObjectiveProgress(const std::shared_ptr<ObjectiveInstance>&, std::int32_t, const ContextPtr&) override {}

    const AnalyticEventHistory& History() const { return *history; }
    const std::set<std::string>& SentEventIds() const { return sentEventIds; }

    // "targetValue" as the row's number format writes it ("D3" -> "005"); plain digits when empty.
    static std::string FormatTarget(std::int64_t target, std::string_view format);

private:
    void RegisterObjectives();
    void InternalObjectiveTriggered(const ObjectiveInstance& instance, const ContextPtr& context, bool awaitable);
    void EvaluateDynamicEvent(const AnalyticEventData& row, const ContextPtr& context, std::int64_t value);
    ContextPtr GetRegularPayload(const AnalyticEventData& row, const Context& context);
    void ReportToProviders(const AnalyticEventData& row, const ContextPtr& payload);
    void CheckCompositeEvent(const std::string& name, const ContextPtr& payload);
    void TrackCompositeEvent(const std::shared_ptr<const AnalyticEventData>& row);
    std::int32_t GetUIHelperNumber(std::string_view name);

    // Set once the shipped events are loaded; the loaded events serve every scene after it.
    struct ReadyState {
        static constexpr std::string_view Name = "AnalyticEventsManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        bool isReady = false;
    };

    std::shared_ptr<IGameData> _gameData;
    std::weak_ptr<IObjectiveSystem> _objectiveSystem;
    std::shared_ptr<IValueFetcher> _valueFetcher;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IAnalyticEventsStorage> _storage;

    std::shared_ptr<AnalyticEventHistory> history = std::make_shared<AnalyticEventHistory>();
    std::map<std::string, std::size_t, std::less<>> lastIndexByEvent;
    std::set<std::string> sentEventIds;
    bool sentEventIdsNeedsSaving = false;
    std::map<std::string, std::vector<std::shared_ptr<const AnalyticEventData>>, std::less<>> compositeDataBySentEventId;
    std::set<std::string> trackedIds;
};

}  // namespace Tarnwick
