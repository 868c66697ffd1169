#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/Task.h"

namespace Tarnwick {

// Row name -> the milestone targets already reported, ascending.
using AnalyticEventHistory = std::map<std::string, std::vector<std::int64_t>, std::less<>>;

// Where the data-driven analytics keep what they have reported: the reached milestones and the names
// of the sent composite members and fired composites. The declaration order is the slot order.
class IAnalyticEventsStorage {
public:
    virtual ~IAnalyticEventsStorage() = default;

    // The history object itself: the manager writes into it and a save writes what it holds.
    virtual Runtime::Task<std::shared_ptr<AnalyticEventHistory>> Load() = 0;
    virtual Runtime::Task<std::set<std::string>> LoadSentEventIds() = 0;
    virtual void Save(const std::string& dataName, const std::vector<std::int64_t>& dataNameHistory) = 0;
    virtual void SaveSentEventIds(const std::set<std::string>& sentEventIds) = 0;
};

// Keeps nothing: every load is empty, so milestones and unique composites fire again after a restart.
class MockAnalyticEventsStorage final : public IAnalyticEventsStorage {
public:
    Runtime::Task<std::shared_ptr<AnalyticEventHistory>> Load() override {
        co_return std::make_shared<AnalyticEventHistory>();
    }
    Runtime::Task<std::set<std::string>> LoadSentEventIds() override { co_return std::set<std::string>(); }
    void Save(const std::string&, const std::vector<std::int64_t>&) override {}
    void SaveSentEventIds(const std::set<std::string>&) override {}
};

}  // namespace Tarnwick
