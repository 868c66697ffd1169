#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "foundation/core/Context.h"

namespace Tarnwick::Spades {

// A team's figures for the current round, as the table shows them.
struct TeamData {
    std::int32_t bids = 0;        // bid total of the team for the round
    std::int32_t tricks = 0;      // tricks the team has won so far in the round
    std::int32_t roundScore = 0;  // the team's score of this round, once scored
};

// What the rules layer reads of the in-game UI model. The table installs its model as the instance
// when a game starts; until then (and in tools and tests without a table) the instance is the least
// model, which reports a team that has bid nothing and won nothing.
class IUIHelper {
public:
    virtual ~IUIHelper() = default;

    virtual TeamData playerTeamData() const = 0;
    virtual TeamData opponentTeamData() const { return {}; }
    // The context of the latest game event the table has shown (round start, card dealt, bid made,
    // card played, trick won and scored); null before the first of them and in the least model.
    virtual ContextPtr GameContext() const { return nullptr; }
    // The local team has made its bid: its tricks reach its bids and neither of its seats has busted
    // a nil. The least model knows of no nil bids.
    virtual bool PlayerTeamBidMet() const {
        const TeamData team = playerTeamData();
        return team.tricks >= team.bids;
    }
    // Whether the seat has bid nil this round and not yet busted it. The least model knows of none.
    virtual bool GetNilBidStatus(std::int32_t /*seat*/) const { return false; }

    // Never null. Readable from any thread: placeholder filling runs on workers too.
    static std::shared_ptr<IUIHelper> Instance();
    // Null puts the least model back.
    static void SetInstance(std::shared_ptr<IUIHelper> instance);

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::shared_ptr<IUIHelper>& Slot() {
        static std::shared_ptr<IUIHelper> instance;
        return instance;
    }
};

// The model of a game that has no table.
class NoTableUIHelper final : public IUIHelper {
public:
    TeamData playerTeamData() const override { return {}; }
};

inline std::shared_ptr<IUIHelper> IUIHelper::Instance() {
    std::lock_guard lock(Mutex());
    if (!Slot()) Slot() = std::make_shared<NoTableUIHelper>();
    return Slot();
}

inline void IUIHelper::SetInstance(std::shared_ptr<IUIHelper> instance) {
    std::lock_guard lock(Mutex());
    Slot() = std::move(instance);
}

}  // namespace Tarnwick::Spades
