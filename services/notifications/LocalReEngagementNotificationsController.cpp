/*
 * Turns two remote JSON texts into a list of reminder requests whenever the app pauses, and hands
 * that list to a scheduler. BuildRequests does the planning: it looks up services still missing,
 * parses the weights and the schedule, then walks the schedule and draws a text for each time
 * slot. Each accepted draw shrinks the set of texts, so the plan ends when the texts, the schedule
 * or the limit run out. Unreadable configuration and missing services are logged and make the plan
 * shorter or empty, without stopping the pause.
 */
#include "services/notifications/LocalReEngagementNotificationsController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "engine/ai/IDataDrivenProcessor.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/Context.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/platform/LoggerFallback.h"
#include "meta/league/IOfflineLeagueRemoteValues.h"
#include "meta/league/RemoteConfigLeagueValues.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/WeightedContentData.h"
#include "runtime/time/WallClock.h"
#include "services/notifications/PushNotificationsHelper.h"

namespace Tarnwick::LocalReEngagementNotifications {

namespace {

// The sizes are compared first because std::equal is given no end for b and would read past a
// shorter one. The casts matter too: std::tolower is undefined for a negative char other than EOF.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Seeding from the clock makes the draws differ between runs; SeedRandom replaces the seed when a
// repeatable plan is wanted.
LocalReEngagementNotificationsController::LocalReEngagementNotificationsController()
    : _random(static_cast<std::uint64_t>(Runtime::WallClock::Current()->UtcNow().Ticks())) {}

// Replaces all four services, so a null argument also drops one set or fetched earlier, and the
// next plan looks it up again.
void LocalReEngagementNotificationsController::SetServices(std::shared_ptr<IDebug> debug,
                                                           std::shared_ptr<const IOfflineLeagueRemoteValues> remote,
                                                           std::shared_ptr<Spades::IDataDrivenProcessor> processor,
                                                           std::shared_ptr<IConditionSystem> conditions) {
    _debug = std::move(debug);
    _remote = std::move(remote);
    _processor = std::move(processor);
    _conditions = std::move(conditions);
}

void LocalReEngagementNotificationsController::OnApplicationPause(bool paused) {
    if (paused) ScheduleReEngagementNotifications();
}

// Runs at the start of every plan and asks only for what is still null, so a service registered
// after one pause is picked up at the next.
void LocalReEngagementNotificationsController::FetchMissingServices() {
    if (!_debug) _debug = GameSystems::TryGet<IDebug>();
    if (!_processor) _processor = GameSystems::TryGet<Spades::IDataDrivenProcessor>();
    if (!_conditions) _conditions = GameSystems::TryGet<IConditionSystem>();
    if (!_remote) {
        using Dovrekant::Application::Configuration::RemoteConfigService;
        if (auto remoteConfig = GameSystems::TryGet<RemoteConfigService>())
            _remote = std::make_shared<RemoteConfigLeagueValues>(remoteConfig);
    }
}

std::vector<std::pair<std::string, float>> LocalReEngagementNotificationsController::ReadWeights(
    const std::string& text) {
    std::vector<std::pair<std::string, float>> weights;
    Runtime::OrderedJson json;
    try {
        json = Runtime::OrderedJson::parse(text);
    } catch (const std::exception& e) {
        LogError("The remote variable " + std::string(WeightsVariable) + " does not read as JSON: " + e.what());
        return weights;
    }
    if (!json.is_object()) {
        LogError("The remote variable " + std::string(WeightsVariable) + " is not a JSON object");
        return weights;
    }
    // Tells an empty object, which is silently no weights, from one whose numbers were all left
    // out, which earns the warning below. For example {"a": 2, "b": 0, "c": "x"} yields only a
    // with 2 and logs an error for c.
    bool anyGiven = false;
    for (const auto& [dataId, weight] : json.items()) {
        if (!weight.is_number()) {
            LogError("The weight of " + dataId + " in " + std::string(WeightsVariable) + " is not a number");
            continue;
        }
        anyGiven = true;
        const float value = weight.get<float>();
        // The isfinite test is needed as well, since an infinity would pass the comparison with
        // zero.
        if (std::isfinite(value) && value > 0.0f) weights.emplace_back(dataId, value);
    }
    if (anyGiven && weights.empty())
        LogWarning("Every weight of " + std::string(WeightsVariable) + " is zero: no re-engagement notifications");
    return weights;
}

std::vector<LocalReEngagementNotificationsController::ReEngagementScheduleEntry>
LocalReEngagementNotificationsController::ReadSchedule(const std::string& text) {
    std::vector<ReEngagementScheduleEntry> entries;
    Runtime::OrderedJson json;
    try {
        json = Runtime::OrderedJson::parse(text);
    } catch (const std::exception& e) {
        LogError("The remote variable " + std::string(ScheduleVariable) + " does not read as JSON: " + e.what());
        return entries;
    }
    if (!json.is_array()) {
        LogError("The remote variable " + std::string(ScheduleVariable) + " is not a JSON array");
        return entries;
    }
    for (const auto& item : json) {
        if (!item.is_object()) {
            LogError("An entry of " + std::string(ScheduleVariable) + " is not a JSON object: " + item.dump());
            continue;
        }
        // Members that are absent keep the defaults: {"delay": 60} means one reminder after an
        // hour, with no condition.
        ReEngagementScheduleEntry entry;
        bool readable = true;
        for (const auto& [name, value] : item.items()) {
            if (SameNameIgnoringCase(name, "Delay") && value.is_number()) {
                entry.delay = value.get<float>();
            } else if (SameNameIgnoringCase(name, "RecurringDelay") && (value.is_number() || value.is_null())) {
                // A null counts as absent here and for ConditionName, but a null Delay makes the
                // entry unreadable.
                if (value.is_number()) entry.recurringDelay = value.get<float>();
            } else if (SameNameIgnoringCase(name, "ConditionName") && (value.is_string() || value.is_null())) {
                if (value.is_string()) entry.conditionName = value.get<std::string>();
            } else if (SameNameIgnoringCase(name, "Delay") || SameNameIgnoringCase(name, "RecurringDelay") ||
                       SameNameIgnoringCase(name, "ConditionName")) {
                // Reached when a known name holds a type the branches above did not take. Unknown
                // names match no branch and are ignored, so extra members do no harm.
                readable = false;
            }
        }
        if (!readable) {
            LogError("An entry of " + std::string(ScheduleVariable) +
                     " has a member of the wrong type: " + item.dump());
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The texts are shared by the whole schedule, so its order matters: an early repeating entry can
// use them up before later entries get a draw.
std::vector<LocalNotificationRequest> LocalReEngagementNotificationsController::BuildRequests() {
    FetchMissingServices();
    std::vector<LocalNotificationRequest> requests;
    // These defaults parse as valid but empty, so a remote that is not ready leads to an empty
    // plan with one warning and no parse errors.
    std::string weightsText = "{}";
    std::string scheduleText = "[]";
    if (_remote && _remote->IsReady()) {
        weightsText = _remote->GetString(std::string(WeightsVariable), weightsText);
        scheduleText = _remote->GetString(std::string(ScheduleVariable), scheduleText);
    } else {
        LogWarning("RemoteConfigService is not ready yet. No re-engagement notifications");
    }
    WeightedContentData row = WeightedContentData::FromRawWeights(ReadWeights(weightsText));
    const std::vector<ReEngagementScheduleEntry> schedule = ReadSchedule(scheduleText);
    if (row.weightedContent.empty() || schedule.empty()) return requests;
    if (!_processor) {
        LogError("No IDataDrivenProcessor to draw re-engagement notifications with");
        return requests;
    }

    const Runtime::DateTime baseTime = Runtime::WallClock::Current()->Now();
    const Context empty;
    for (const auto& entry : schedule) {
        const int remaining = MaxPreScheduledReEngagementNotifications - static_cast<int>(requests.size());
        if (remaining <= 0) continue;
        // The count limits tries, not successes, as a refused slot uses one up. With 48 requests
        // planned, a repeating entry gets min(50, 2) = 2 tries and a single one gets 1.
        const int count =
            std::max(1, std::min(entry.recurringDelay ? MaxPreScheduledReEngagementNotifications : 1, remaining));
        for (int i = 0; i < count && !row.weightedContent.empty(); ++i) {
            std::string dataId = _processor->GetResult(row, _random, empty);
            // The first reminder comes after the delay alone. With a delay of 60 and a recurring
            // delay of 1440, the slots fall 60, 1500 and 2940 minutes after baseTime.
            const double minutes = entry.delay + (entry.recurringDelay ? *entry.recurringDelay * i : 0.0);
            LocalNotificationRequest request(dataId, baseTime.AddMinutes(minutes), {},
                                             std::string(NotificationIdPrefix) + dataId);
            bool valid = entry.conditionName.empty();
            if (!valid) {
                // Without a condition system the slot counts as refused, so a conditional reminder
                // is not planned unchecked.
                if (!_conditions) {
                    LogError("No IConditionSystem to test the condition " + entry.conditionName);
                } else {
                    Context context;
                    // The condition sees the hour at which the reminder would appear, not the hour
                    // of planning.
                    context.Set(LocalHourContextKey, request.time.Hour());
                    valid = _conditions->Evaluate(entry.conditionName, context);
                }
            }
            // A slot whose time the condition refuses stays empty; its text is left for a later slot.
            if (!valid) continue;
            // Removing the text also keeps request ids distinct, because each id is the prefix
            // plus the data id. With three texts, a repeating entry therefore yields at most three
            // reminders.
            std::erase_if(row.weightedContent, [&dataId](const auto& content) { return content.content == dataId; });
            requests.push_back(std::move(request));
        }
    }
    return requests;
}

// An empty plan is passed on like any other. A scheduler given through SetScheduler takes
// precedence, and the helper is looked up only without one.
void LocalReEngagementNotificationsController::ScheduleReEngagementNotifications() {
    std::vector<LocalNotificationRequest> requests = BuildRequests();
    Log("Scheduling " + std::to_string(requests.size()) + " notifications");
    if (_scheduler) {
        _scheduler->ScheduleNotifications(requests);
        return;
    }
    if (auto* helper = Spades::Managers::PushNotificationsHelper::Instance())
        helper->ScheduleNotifications(requests);
    else
        LogError("No PushNotificationsHelper to schedule re-engagement notifications with");
}

// _debug can still be null here, for instance when ReadWeights is called before any plan has
// fetched the services; the message then goes to LoggerFallback under the same category.
void LocalReEngagementNotificationsController::Log(std::string_view text) const {
    if (_debug)
        _debug->Log(text, DebugCategory);
    else
        LoggerFallback::Log(text, DebugCategory);
}

void LocalReEngagementNotificationsController::LogWarning(std::string_view text) const {
    if (_debug)
        _debug->LogWarning(text, DebugCategory);
    else
        LoggerFallback::LogWarning(text, DebugCategory);
}

void LocalReEngagementNotificationsController::LogError(std::string_view text) const {
    if (_debug)
        _debug->LogError(text, DebugCategory);
    else
        LoggerFallback::LogError(text, DebugCategory);
}

}  // namespace Tarnwick::LocalReEngagementNotifications
