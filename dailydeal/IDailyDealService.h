#pragma once

namespace Tarnwick {

// The daily-deal service, as far as the game engine asks it. The daily-deal subsystem owns the
// service and grows this interface with the rest of what the table asks.
class IDailyDealService {
public:
    virtual ~IDailyDealService() = default;

    // True while a daily-deal game is being played.
    virtual bool IsActive() = 0;
};

// The service of a game without daily deals.
class NoDailyDealService final : public IDailyDealService {
public:
    bool IsActive() override { return false; }
};

}  // namespace Tarnwick
