#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "meta/IOfflineLeague.h"
#include "meta/league/IOfflineLeagueRemoteValues.h"
#include "meta/replay/IReplayRoundService.h"
#include "rules/values/IStatistics.h"

class IDebug;

namespace Tarnwick {

// The replay round's rules over the remote configuration, the statistics and the key-value store.
// The pending flag lives in the key-value store, so a replay the player closed the game on is loaded
// at the next launch. Main thread only.
class ReplayRoundService final : public IReplayRoundService {
public:
    static constexpr std::string_view Tag = "ReplayRoundService";
    static constexpr std::string_view SaveKey = "replayRoundSaveKey";
    static constexpr std::string_view ReplayRoundTriggeredKey = "replayRoundTriggered";
    static constexpr std::string_view TriggeredNotification = "ReplayRoundTriggered";
    static constexpr std::string_view ActiveVariable = "replayRound.active";
    static constexpr std::string_view ButtonStyleVariable = "replayRound.buttonStyle";
    static constexpr std::string_view ButtonDurationVariable = "replayRound.buttonDuration";
    static constexpr std::string_view HighValueCardCountVariable = "offlineLeague.winStreakHvCardCount";
    static constexpr double DefaultButtonDuration = 5.0;
    static constexpr std::int32_t DefaultHighValueCardCount = 5;

    // Throws std::invalid_argument for a missing service.
    ReplayRoundService(std::shared_ptr<IDebug> debug, std::shared_ptr<const IOfflineLeagueRemoteValues> remote,
                       std::shared_ptr<IOfflineLeague> offlineLeague, std::shared_ptr<IStatistics> statistics);

    bool GetReplayRoundActive() const override;
    bool CanShowReplayRoundPopup() const override;
    // By name in any case (or number); a text that names no style gives Regular.
    BoostButtonStyle GetButtonStyle() const override;
    float GetTimedButtonDuration() const override;
    // -1 in the configuration means none.
    std::int32_t GetMinimalHvCards() const override;
    void StartReplayRound(ContextPtr context) override;
    std::shared_ptr<Spades::IDeck> GetDeck() const override;
    std::string GetSaveKey() const override { return std::string(SaveKey); }
    bool IsLoadReplayRound() const override;
    // Written through at once, so a pending replay outlives the process.
    void SetLoadState(std::int32_t value) override;
    std::int32_t GetLoadState() const override;
    std::string GetLoggingTag() const override { return std::string(Tag); }

private:
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<const IOfflineLeagueRemoteValues> _remote;
    std::shared_ptr<IOfflineLeague> _offlineLeagueService;
    std::shared_ptr<IStatistics> _statistics;
};

}  // namespace Tarnwick
