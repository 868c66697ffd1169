/*
 * Turns rows of an analytics table into events for several analytics providers. LoadFromStorage
 * reads the saved state, then hands the objective system a callback that runs RegisterObjectives,
 * which attaches rows to their triggers and indexes composite rows by member event. A fired
 * trigger goes through InternalObjectiveTriggered, which either builds a payload from the row's
 * parameters or compares a number with the row's targets, and ends in ReportToProviders. Reporting
 * can complete a composite, which reports in turn, so the code records state before it reports and
 * copies or re-reads shared lists around those calls.
 */
#include "services/analytics/AnalyticEventsManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>
#include <utility>

#include "engine/board/ISpadesPlayer.h"
#include "rules/cards/Card.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"
#include "meta/IOfflineLeague.h"
#include "meta/league/OfflineLeague.h"
#include "rules/values/DataExtensions.h"
#include "table/GameController.h"
#include "table/IUIHelper.h"
#include "services/analytics/AttributionManager.h"
#include "services/analytics/EngineAnalyticsManager.h"
#include "services/analytics/MetricsManager.h"
#include "services/analytics/TarnwickAnalytics.h"

namespace Tarnwick {

namespace {

// Keeps empty parts, and the result has at least one element, so callers may use front()
// unchecked: "2;x;y" gives three parts, an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// The whole text must be a number: "12" and "-3" parse, while "12a", " 5", an empty text and a
// value too large for int give none.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The element count of the list kinds that game contexts carry; none for anything else.
std::optional<std::int32_t> ListCount(const Value& value) {
    auto count = [](std::size_t n) { return static_cast<std::int32_t>(n); };
    // The kinds are tried in turn, and a null pointer falls through to the next. An empty list
    // counts as 0, which differs from none: the caller then still sends the parameter.
    if (std::shared_ptr<ContextArray> contexts; value.TryConvert(contexts) && contexts) return count(contexts->size());
    if (std::vector<Spades::Card> cards; value.TryConvert(cards)) return count(cards.size());
    if (std::shared_ptr<std::vector<Spades::Card>> cards; value.TryConvert(cards) && cards) return count(cards->size());
    if (std::vector<std::string> texts; value.TryConvert(texts)) return count(texts.size());
    if (std::vector<std::int32_t> numbers; value.TryConvert(numbers)) return count(numbers.size());
    if (std::vector<std::int64_t> numbers; value.TryConvert(numbers)) return count(numbers.size());
    return std::nullopt;
}

// Widens integers to 64 bits and floats to double, and sends other kinds as text. A null throws;
// ReportToProviders catches that per entry, so one bad value costs its own parameter and not the
// event.
MetricsParameter ToMetricsParameter(const std::string& key, const Value& value) {
    switch (value.Kind()) {
        case ValueKind::Int32:
        case ValueKind::Int64: {
            std::int64_t number = 0;
            value.TryConvert(number);
            return {key, number};
        }
        case ValueKind::Float:
        case ValueKind::Double: {
            double number = 0;
            value.TryConvert(number);
            return {key, number};
        }
        case ValueKind::Null:
            throw std::invalid_argument("a metrics parameter cannot be null");
        default:
            return {key, value.ToString()};
    }
}

std::string WithGroups(std::string digits) {
    std::string grouped;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three. "1234567" has n = 7, so
        // commas fall before i = 1 (6 left) and i = 4 (3 left), giving "1,234,567". The text must
        // carry no sign.
        if (i > 0 && (n - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace

AnalyticEventsManager::AnalyticEventsManager()
    : AnalyticEventsManager(GameSystems::Get<IGameData>(), GameSystems::Get<IObjectiveSystem>(),
                            GameSystems::Get<IValueFetcher>(), GameSystems::Get<IDebug>(),
                            GameSystems::Get<IAnalyticEventsStorage>()) {}

AnalyticEventsManager::AnalyticEventsManager(std::shared_ptr<IGameData> gameData,
                                             std::shared_ptr<IObjectiveSystem> objectiveSystem,
                                             std::shared_ptr<IValueFetcher> valueFetcher, std::shared_ptr<IDebug> debug,
                                             std::shared_ptr<IAnalyticEventsStorage> storage)
    : _gameData(std::move(gameData)),
      _objectiveSystem(objectiveSystem),
      _valueFetcher(std::move(valueFetcher)),
      _debug(std::move(debug)),
      _storage(std::move(storage)) {
    // The objective system is tested through the parameter, which was copied and not moved, since
    // the member is just a weak reference.
    if (!_gameData || !objectiveSystem || !_valueFetcher || !_debug || !_storage)
        throw std::invalid_argument(
            "AnalyticEventsManager needs game data, the objective system, a value fetcher, a logger and a storage");
}

// Must finish before objectives are registered, because RegisterObjectives compares the rows with
// the loaded history.
Runtime::Task<> AnalyticEventsManager::LoadFromStorage() {
    std::weak_ptr<AnalyticEventsManager> weak = weak_from_this();
    // Checked before any loading, since shared_from_this() below needs the same ownership.
    if (weak.expired()) throw std::logic_error("AnalyticEventsManager must be owned by a std::shared_ptr");
    Runtime::Task<std::shared_ptr<AnalyticEventHistory>> loading = _storage->Load();
    std::shared_ptr<AnalyticEventHistory> loaded = co_await loading;
    // A null result counts as an empty history, so later code can dereference it freely.
    history = loaded ? std::move(loaded) : std::make_shared<AnalyticEventHistory>();
    Runtime::Task<std::set<std::string>> loadingIds = _storage->LoadSentEventIds();
    sentEventIds = co_await loadingIds;
    auto objectiveSystem = _objectiveSystem.lock();
    if (!objectiveSystem) throw std::logic_error("AnalyticEventsManager: the objective system is gone");
    // The callback captures a weak pointer, so it does not by itself keep the manager alive.
    objectiveSystem->RegisterProvider(shared_from_this(), [weak] {
        if (auto self = weak.lock()) self->RegisterObjectives();
    });
}

// Rebuilds the registrations from the current table and can run again. Existing instances are
// taken out first and put back by row name, so they are reused instead of recreated; one whose row
// is gone stays unregistered.
void AnalyticEventsManager::RegisterObjectives() {
    auto objectiveSystem = _objectiveSystem.lock();
    if (!objectiveSystem) throw std::logic_error("AnalyticEventsManager: the objective system is gone");
    std::map<std::string, std::shared_ptr<ObjectiveInstance>, std::less<>> restored;
    for (auto& instance : objectiveSystem->GetAllRegistered(this)) {
        objectiveSystem->UnregisterObjective(instance);
        restored.insert_or_assign(instance->dataName, std::move(instance));
    }
    // Without this a second run would list each composite twice under its members.
    compositeDataBySentEventId.clear();
    for (const auto& row : _gameData->GetAllOfType<AnalyticEventData>()) {
        // A row with a trigger is never indexed as a composite, even if it has composite data.
        if (!row->trigger.empty()) {
            if (auto it = restored.find(row->name); it != restored.end())
                objectiveSystem->RegisterObjective(it->second);
            else if (row->triggerAwaitable)
                objectiveSystem->RegisterAwaitableObjective(*this, row->trigger, row->name);
            else
                objectiveSystem->RegisterObjective(*this, row->trigger, row->name);
            if (!row->valueContextKey.empty()) {
                // Targets added to the table after the player passed them are reported now.
                auto stored = history->find(row->name);
                // The list is kept sorted, so back() is the highest target reached. With history
                // 10, 50 and targets now 10, 30, 50, evaluating 50 again skips 10 and 50 and
                // reports 30.
                if (stored != history->end() && !stored->second.empty()) {
                    auto context = MakeContext();
                    context->Set(row->valueContextKey, stored->second.back());
                    EvaluateDynamicEvent(*row, context, stored->second.back());
                }
            }
        } else if (row->compositeData) {
            TrackCompositeEvent(row);
        }
    }
    // Set last, so whoever waits for this state finds all rows registered.
    ProcessState::Of<ReadyState>().isReady = true;
}

void AnalyticEventsManager::TrackCompositeEvent(const std::shared_ptr<const AnalyticEventData>& row) {
    trackedIds.clear();
    for (const auto& group : row->compositeData->compositeEventsList)
        for (const auto& name : group) {
            // A name found in several groups of one row is indexed once; otherwise one event would
            // check the same composite repeatedly.
            if (!trackedIds.insert(name).second) continue;
            compositeDataBySentEventId[name].push_back(row);
        }
}

void AnalyticEventsManager::ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance,
                                              const ContextPtr& context) {
    InternalObjectiveTriggered(*instance, context, false);
}

// Has no suspension point: the report is done by the time the coroutine body ends.
Runtime::Task<> AnalyticEventsManager::AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance,
                                                                  ContextPtr context) {
    InternalObjectiveTriggered(*instance, context, true);
    co_return;
}

void AnalyticEventsManager::InternalObjectiveTriggered(const ObjectiveInstance& instance, const ContextPtr& context,
                                                       bool awaitable) {
    std::shared_ptr<const AnalyticEventData> row;
    if (!_gameData->TryGetData<AnalyticEventData>(instance.dataName, row)) {
        _debug->LogError("AnalyticEvent via Trigger[" + instance.trigger +
                             "] doesn't have Analyitic Data defined? Missing: " + instance.dataName,
                         LogCategory);
        return;
    }
    // Both completion methods lead here, and a row answers just the kind it was registered as, so
    // it is not reported through the other one.
    if (row->triggerAwaitable != awaitable) return;
    // Lets the code below dereference the context even when the trigger brought none.
    const ContextPtr eventContext = context ? context : MakeContext();
    // A row without a value key reports the payload built from its parameters. With a key, the
    // trigger's own context becomes the payload, and the value decides whether anything is sent.
    if (row->valueContextKey.empty()) {
        ReportToProviders(*row, GetRegularPayload(*row, *eventContext));
        return;
    }
    std::int64_t value = 0;
    if (DataExtensions::TryGetAs(*eventContext, row->valueContextKey, value)) {
        EvaluateDynamicEvent(*row, eventContext, value);
    } else {
        _debug->LogError("AnalyticEvent[" + row->name + "] was looking for a key [" + row->valueContextKey +
                             "] that couldn't be found in this context: " + JsonExtensions::ToJsonPretty(*eventContext),
                         LogCategory);
    }
}

// Reports each target newly reached by the value. With targets 5, 10, 20 and an empty history, the
// value 12 reports 5 and 10, then stops at 20 and stores index 2; a later 25 starts there and
// reports 20. Targets must be in ascending order, because the loop stops at the first one above
// the value.
void AnalyticEventsManager::EvaluateDynamicEvent(const AnalyticEventData& row, const ContextPtr& context,
                                                 std::int64_t value) {
    const std::size_t start = lastIndexByEvent.contains(row.name) ? lastIndexByEvent[row.name] : 0;
    // Creates an empty entry for a new row, which is why RegisterObjectives also tests for an
    // empty list.
    auto& reached = (*history)[row.name];
    if (start >= row.valueTargets.size()) return;
    bool added = false;
    for (std::size_t j = start; j < row.valueTargets.size(); ++j) {
        const std::int64_t target = row.valueTargets[j];
        if (value < target) {
            lastIndexByEvent[row.name] = j;
            break;
        }
        // The stored index lasts as long as this object, while the history is saved, so after a
        // restart this test is what prevents repeats.
        if (std::find(reached.begin(), reached.end(), target) != reached.end()) continue;
        // Recorded before the report, so a nested evaluation of this row does not send the target
        // again.
        reached.push_back(target);
        // Written into the caller's context and overwritten for the next target.
        context->Set("targetValue", FormatTarget(target, row.valueFormat));
        added = true;
        ReportToProviders(row, context);
    }
    if (added) {
        // A report may have reached this row again and changed the list; it is read afresh.
        auto& list = (*history)[row.name];
        // Keeps back() the highest value, which RegisterObjectives relies on.
        std::sort(list.begin(), list.end());
        _storage->Save(row.name, list);
    }
}

// Formats a target by a letter with an optional precision, or by a pattern of zeros. For 1500: no
// format gives "1500", "D6" gives "001500", "N0" gives "1,500" and "F" gives "1500.00". The letter
// may be lower case, and an unsupported format falls back to the plain number.
std::string AnalyticEventsManager::FormatTarget(std::int64_t target, std::string_view format) {
    if (format.empty()) return std::to_string(target);
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(format.front())));
    // A letter alone means no padding for D and two decimals for the others. A pattern such as
    // "00" also parses as a number here, but its first character matches no letter, so it goes on
    // to the pattern branch.
    const std::optional<int> precision =
        format.size() > 1 ? ParseInt(format.substr(1)) : std::optional<int>(kind == 'D' ? 0 : 2);
    // The sign is set aside so that padding and grouping see digits alone: -42 with "D4" gives
    // "-0042".
    const std::string sign = target < 0 ? "-" : "";
    const std::string digits = std::to_string(target < 0 ? -(target + 1) + 1 : target);
    if (precision && *precision >= 0 && *precision < 100) {
        if (kind == 'D') return sign + fmt::format("{:0>{}}", digits, *precision);
        if (kind == 'F') return sign + digits + (*precision > 0 ? "." + std::string(*precision, '0') : "");
        if (kind == 'N') return sign + WithGroups(digits) + (*precision > 0 ? "." + std::string(*precision, '0') : "");
    }
    // A custom pattern of zeros and #: as many digits as it has zeros at least.
    if (format.find_first_not_of("0#,") == std::string_view::npos) {
        const auto zeros = static_cast<std::size_t>(std::count(format.begin(), format.end(), '0'));
        // Padded before grouping, so added zeros are grouped too: 42 with "0,000" becomes "0042"
        // and then "0,042". With "#,##0" there is one zero, and 1500 gives "1,500".
        std::string padded = fmt::format("{:0>{}}", digits, zeros);
        if (format.find(',') != std::string_view::npos) padded = WithGroups(padded);
        return sign + padded;
    }
    return std::to_string(target);
}

std::int32_t AnalyticEventsManager::GetUIHelperNumber(std::string_view name) {
    const auto helper = Spades::IUIHelper::Instance();
    const Spades::TeamData player = helper->playerTeamData();
    const Spades::TeamData opponent = helper->opponentTeamData();
    // The teams' game scores, not the points of the round just played.
    if (name == "scorePlayer") return player.totalScore;
    if (name == "bidPlayer") return player.bids;
    if (name == "tricksPlayer") return player.tricks;
    if (name == "scoreOpponent") return opponent.totalScore;
    if (name == "bidOpponent") return opponent.bids;
    if (name == "tricksOpponent") return opponent.tricks;
    // An unknown name is logged, and the caller still sends the 0 returned below.
    _debug->LogError("an AnalyticsEvent asked for a uiHelperNumber that isn't supported: " + std::string(name));
    return 0;
}

// Builds a new payload from the row's parameters and leaves the trigger's context unchanged. Three
// special keys are tested before the measure, so for them the measure is an argument and not a
// type. A value that is missing or cannot be converted usually leaves its parameter out; the
// branches that send a default instead say so.
ContextPtr AnalyticEventsManager::GetRegularPayload(const AnalyticEventData& row, const Context& context) {
    auto payload = MakeContext();
    for (const auto& parameter : row.parameters) {
        const std::string& key = parameter.contextKey;
        const std::string& measure = parameter.contextMeasure;
        if (key == "scoreContextBySeat") {
            std::shared_ptr<ContextArray> seats;
            if (!DataExtensions::TryGetAs(context, "scoreContextBySeat", seats) || !seats) continue;
            const std::vector<std::string> parts = Split(measure, ';');
            const std::optional<int> seat = ParseInt(parts.front());
            // The seat must be 0 to 3, within the list and not null; otherwise the parameter is
            // left out.
            if (!seat || *seat < 0 || *seat > 3 || static_cast<std::size_t>(*seat) >= seats->size() ||
                !(*seats)[static_cast<std::size_t>(*seat)])
                continue;
            const Context& seatContext = *(*seats)[static_cast<std::size_t>(*seat)];
            // Three parts compare two numbers of the seat: "2;x;y" sends whether x is at least y
            // for seat 2. Two parts, "2;x", send the number itself. Another count sends nothing.
            if (parts.size() == 3) {
                std::int32_t a = 0;
                std::int32_t b = 0;
                const bool hasA = DataExtensions::TryGetAs(seatContext, parts[1], a);
                const bool hasB = DataExtensions::TryGetAs(seatContext, parts[2], b);
                // Both numbers must be present, since a missing one would read as 0 and give a
                // false answer.
                if (hasA && hasB) payload->Set(parameter.paramName, a >= b);
            } else if (parts.size() == 2) {
                std::int32_t number = 0;
                if (DataExtensions::TryGetAs(seatContext, parts[1], number)) payload->Set(parameter.paramName, number);
            }
        } else if (key == "statistic") {
            // The measure names the statistic: "x" sends its number and "x;bool" whether it is
            // above 0. Another suffix is logged and sends nothing.
            const std::vector<std::string> parts = Split(measure, ';');
            if (parts.size() == 1) {
                payload->Set(parameter.paramName,
                             static_cast<std::int32_t>(_valueFetcher->FetchOutsideContext("statistic", measure)));
            } else if (parts[1] == "bool") {
                payload->Set(parameter.paramName, _valueFetcher->FetchOutsideContext("statistic", parts[0]) > 0);
            } else {
                _debug->LogError("AnalyticEventData " + row.name + " had a parameter " + parameter.paramName +
                                 " with a statistic type that we need to add support for: " + parts[1]);
            }
        } else if (key == "uiHelper") {
            payload->Set(parameter.paramName, GetUIHelperNumber(measure));
        } else if (measure == "string") {
            std::string text;
            // A null entry is left out rather than turned into text.
            const Value* value = context.Find(key);
            if (value && !value->IsNull() && DataExtensions::TryGetAs(context, key, text))
                payload->Set(parameter.paramName, text);
        } else if (measure == "bool") {
            bool flag = false;
            // The result is ignored on purpose of the default: an absent flag is sent as false.
            DataExtensions::TryGetAs(context, key, flag);
            payload->Set(parameter.paramName, flag);
        } else if (measure == "float") {
            if (float number = 0; DataExtensions::TryGetAs(context, key, number)) payload->Set(parameter.paramName, number);
        } else if (measure == "double") {
            if (double number = 0; DataExtensions::TryGetAs(context, key, number)) payload->Set(parameter.paramName, number);
        } else if (measure == "floatTenth") {
            // Rounds to one decimal: 2.34 becomes 23.4, then 23, then 2.3. In the default rounding
            // mode halves go to the even neighbour, so 0.25 gives 0.2.
            if (float number = 0; DataExtensions::TryGetAs(context, key, number))
                payload->Set(parameter.paramName, static_cast<float>(std::nearbyint(number * 10.0f) * 0.1f));
        } else if (measure == "listCount" || measure == "listCountPlusOne") {
            // An absent entry or one that is not a list sends nothing; an empty list sends 0, or 1
            // with the plus-one measure.
            if (const Value* value = context.Find(key))
                if (auto count = ListCount(*value))
                    payload->Set(parameter.paramName, *count + (measure == "listCountPlusOne" ? 1 : 0));
        } else if (measure == "seat") {
            std::shared_ptr<Spades::ISpadesPlayer> player;
            if (DataExtensions::TryGetAs(context, key, player) && player) payload->Set(parameter.paramName, player->seat());
        } else if (measure == "localWinOrLoss") {
            std::int32_t winner = 0;
            std::shared_ptr<ContextArray> seats;
            // A winner number decides directly, with 0 as the win. Without one, the added scores
            // of the first two seats are compared: a missing score reads as 0, and a tie such as
            // 50 to 50 is a "loss".
            if (DataExtensions::TryGetAs(context, key, winner)) {
                payload->Set(parameter.paramName, std::string(winner == 0 ? "win" : "loss"));
            } else if (DataExtensions::TryGetAs(context, "scoreContextBySeat", seats) && seats && seats->size() > 1 &&
                       (*seats)[0] && (*seats)[1]) {
                std::int32_t ours = 0;
                std::int32_t theirs = 0;
                DataExtensions::TryGetAs(*(*seats)[0], "scoreAdded", ours);
                DataExtensions::TryGetAs(*(*seats)[1], "scoreAdded", theirs);
                payload->Set(parameter.paramName, std::string(ours > theirs ? "win" : "loss"));
            }
        } else if (measure == "SessionStartType") {
            if (bool resumed = false; DataExtensions::TryGetAs(context, key, resumed))
                payload->Set(parameter.paramName, resumed ? SessionStartType::Resume : SessionStartType::Launch);
        } else if (measure == "externalContextNumber") {
            std::int32_t number = 0;
            // Read from the game controller's context, not from the one the trigger brought.
            if (DataExtensions::TryGetAs(*Spades::GameController::externalContext(), key, number))
                payload->Set(parameter.paramName, number);
        } else if (measure == "configString") {
            // Sent as it stands when no configuration service is registered or the service throws
            // a logic_error.
            std::string text = "none defined";
            if (auto remote = GameSystems::TryGet<Dovrekant::Application::Configuration::RemoteConfigService>()) {
                try {
                    text = remote->GetVariable(key, "none defined");
                } catch (const std::logic_error&) {
                    // Not ready yet: the default stands.
                }
            }
            payload->Set(parameter.paramName, text);
        } else if (measure == "offlineLeague") {
            if (key == "leagueDay") {
                auto league = std::dynamic_pointer_cast<OfflineLeague>(GameSystems::TryGet<IOfflineLeague>());
                // Sends 0 when no league is registered or it is a different implementation.
                payload->Set(parameter.paramName, league ? league->GetCurrentDaysActive() : 0);
            } else {
                _debug->LogError("an Analytics Parameter with a 'offlineLeague' had an unhandled Context Key: " + key);
            }
        } else if (measure == "previous") {
            _debug->LogWarning("Work to do: update 'previous' Context Measure by checking a Tournament History",
                               LogCategory);
        } else if (const Value* value = context.Find(key)) {
            // A measure that matches no branch above passes the entry on with its own type.
            payload->Set(parameter.paramName, *value);
        }
    }
    return payload;
}

// Sends one row to each destination it names; an unknown destination is skipped. Providers receive
// the same payload object, apart from the metrics and attribution branches, which convert it entry
// by entry.
void AnalyticEventsManager::ReportToProviders(const AnalyticEventData& row, const ContextPtr& payload) {
    std::set<std::string> checked;
    _debug->Log("Data Analytics Event triggered! " + row.name + ", parameter payload:\n" +
                    JsonExtensions::ToJsonPretty(*payload) + ", to providers: " +
                    JsonExtensions::ToJsonPretty(row.providerEventNameByKey),
                LogCategory);
    for (const auto& [destination, eventName] : row.providerEventNameByKey) {
        // Resolved before the dispatch, so the composite lookup below works with the final name
        // and not with the template.
        const std::string name = DataExtensions::ReplaceContextTarnwicks(eventName, *payload);
        if (destination == "metricsEventName") {
            std::vector<MetricsParameter> parameters;
            // A copy: a composite fired from here may write into the same payload.
            const Context entries = *payload;
            for (const auto& [key, value] : entries) {
                try {
                    parameters.push_back(ToMetricsParameter(key, value));
                } catch (const std::exception& e) {
                    // The entry is dropped and the event still goes out with the others.
                    _debug->LogError(fmt::format("Exception caught creating a Metrics Parameter, Key: {}, Value: {}", key,
                                                 value.ToString()),
                                     LogCategory);
                    _debug->LogException(e, LogCategory);
                }
                // Runs while the parameters are gathered, so a completed composite is reported
                // before this event is logged. The set limits it to one check per name, however
                // many entries there are.
                if (compositeDataBySentEventId.contains(name) && checked.insert(name).second)
                    CheckCompositeEvent(name, payload);
            }
            MetricsManager::Sdk().LogEvent(name, std::move(parameters));
        } else if (destination == "attributionEventName") {
            TextParameters texts;
            // This provider takes text alone, so numbers and flags are converted as well.
            for (const auto& [key, value] : *payload) texts[key] = value.ToString();
            AttributionManager::SendEvent(name, std::move(texts));
        } else if (destination == "engineEventName" || destination == "varnholtEventName") {
            // Both keys lead to the same manager, so a row that has both records two events.
            EngineAnalyticsManager::RecordEvent(name, payload);
        } else if (destination == "tarnwickInternalEventName") {
            Analytics::TarnwickAnalytics::LogEvent(name, payload);
        } else if (destination == "testConsole") {
            // Logs the bare name under its own category, without the payload.
            _debug->Log(name, TestReportCategory);
        }
    }
}

// Reports the composites that this event completes. All members of a group must have been sent,
// but one complete group is enough: with groups {first, second} and {third}, "third" alone
// completes the row, while "first" has to wait for "second".
void AnalyticEventsManager::CheckCompositeEvent(const std::string& name, const ContextPtr& payload) {
    const auto rows = compositeDataBySentEventId.find(name);
    if (rows == compositeDataBySentEventId.end()) return;
    const bool alreadySent = sentEventIds.contains(name);
    // A copy: a nested report may index nothing new, but it must not invalidate this walk either.
    const auto composites = rows->second;
    for (const auto& composite : composites) {
        // A unique composite fires once, even across sessions, because the ids are saved. Another
        // one fires again whenever a member arrives and its group is complete.
        if (composite->compositeData->unique && sentEventIds.contains(composite->name)) continue;
        for (const auto& group : composite->compositeData->compositeEventsList) {
            if (std::find(group.begin(), group.end(), name) == group.end()) continue;
            const bool complete = std::all_of(group.begin(), group.end(), [&](const std::string& member) {
                // The current event counts as sent although it is added to the set after the loop.
                return member == name || sentEventIds.contains(member);
            });
            if (!complete) continue;
            // Marked before the report, so a nested check already sees this composite as sent.
            if (sentEventIds.insert(composite->name).second) sentEventIdsNeedsSaving = true;
            ReportToProviders(*composite, payload);
            // Stops at the first complete group, so one event reports a composite no more than
            // once in this walk.
            break;
        }
    }
    // Names outside the composite index returned early, so the saved set holds just composite rows
    // and their member events.
    if (!alreadySent && sentEventIds.insert(name).second) sentEventIdsNeedsSaving = true;
    // The flag is a member: a nested call may have saved and cleared it already, and then this
    // level writes only if it has added something since.
    if (sentEventIdsNeedsSaving) {
        _storage->SaveSentEventIds(sentEventIds);
        sentEventIdsNeedsSaving = false;
    }
}

}  // namespace Tarnwick
