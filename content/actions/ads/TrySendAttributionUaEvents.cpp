/*
 * Matches the lifetime game count to a step, compares the stored advert revenue with that step's
 * threshold, and sends the step's event. A mark in the key-value store, written after the send,
 * stops later runs from repeating it.
 */
#include "content/actions/ads/TrySendAttributionUaEvents.h"

#include <cstdio>
#include <cstdlib>

#include "content/actions/ActionLog.h"
#include "content/actions/ads/IAttributionManager.h"
#include "rules/values/IStatistics.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick::Actions {

namespace {

std::string SentKey(std::string_view eventName) {
    return std::string(TrySendAttributionUaEvents::SentKeyPrefix) + std::string(eventName);
}

}  // namespace

bool TrySendAttributionUaEvents::WasSent(std::string_view eventName) {
    return Runtime::KeyValueStore::Shared().GetInt(SentKey(eventName), 0) == 1;
}

void TrySendAttributionUaEvents::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    const std::int64_t games = Get<IStatistics>()->Get("lifetimeGameCount");
    const Step* step = nullptr;
    // The count must match exactly: 5 games fits no step, and a player short of revenue at 4 games
    // is not offered that event at 5.
    for (const Step& candidate : Steps)
        if (candidate.games == games) step = &candidate;
    if (!step || WasSent(step->eventName)) return;

    // The stored single-precision total read as the decimal it stands for (seven significant digits),
    // so that 0.75 stored is 0.75 compared.
    auto& store = Runtime::KeyValueStore::Shared();
    char revenueText[32];
    std::snprintf(revenueText, sizeof revenueText, "%.7g", static_cast<double>(store.GetFloat(RevenueKey, 0.0f)));
    // A float total of about 1.7499999 prints as "1.75" and so meets a threshold of 175
    // hundredths, which the raw value would just miss.
    const double revenue = std::strtod(revenueText, nullptr);
    if (revenue < static_cast<double>(step->revenueHundredths) / 100.0) return;

    // The mark follows the send, so a send that throws leaves the event unmarked for a later run
    // at the same count.
    Get<IAttributionManager>()->SendEvent(std::string(step->eventName), {});
    store.SetInt(SentKey(step->eventName), 1);
    store.Save();
    LogActionLine(_gameSystems,
                  "Sent event: " + std::string(step->eventName) + " to Attribution with revenue of: " + revenueText +
                      " and game count of: " + std::to_string(games),
                  LogCategory);
}

}  // namespace Tarnwick::Actions
