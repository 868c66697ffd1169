#pragma once

#include <vector>

#include "rules/values/IStatisticsStorage.h"

namespace Tarnwick {

// Keeps nothing: loads give nothing a frame later, saves are dropped.
class StatisticsStorageDummy final : public IStatisticsStorage {
public:
    void Save(const std::vector<Statistic>& statistics) override;
    void Save(const Statistic& statistic) override;
    void SaveProgressStart(const Statistic& statistic) override;
    Runtime::Task<std::vector<Statistic>> Load() override;
    Runtime::Task<std::vector<Statistic>> LoadProgressStart() override;
};

}  // namespace Tarnwick
