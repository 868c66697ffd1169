/*
 * Lets the statistics service run without persistence: its load finds no stored entries to merge,
 * so counters keep their in-memory amounts, while both loads still suspend their caller for a
 * frame.
 */
#include "rules/values/StatisticsStorageDummy.h"

#include "runtime/core/Awaitables.h"

namespace Tarnwick {

void StatisticsStorageDummy::Save(const std::vector<Statistic>&) {}
void StatisticsStorageDummy::Save(const Statistic&) {}
void StatisticsStorageDummy::SaveProgressStart(const Statistic&) {}

Runtime::Task<std::vector<Statistic>> StatisticsStorageDummy::Load() {
    co_await Runtime::NextFrame();
    co_return std::vector<Statistic>{};
}

Runtime::Task<std::vector<Statistic>> StatisticsStorageDummy::LoadProgressStart() {
    co_await Runtime::NextFrame();
    co_return std::vector<Statistic>{};
}

}  // namespace Tarnwick
