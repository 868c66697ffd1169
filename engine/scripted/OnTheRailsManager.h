#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scripted/IOnTheRailsManager.h"
#include "foundation/core/IDebug.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/OnTheRailsData.h"
#include "rules/values/IStatistics.h"

namespace Tarnwick::Dovrekant::Application::Configuration {
class RemoteConfigService;
}

namespace Tarnwick::Spades {

// The scripted first games: the game data's OnTheRailsData plans, one of which is chosen by its
// condition at the first lookup that finds one and kept for the rest of the process. A plan scripts
// lifetime games by number (the statistic "lifetimeGameCount" plus 1), so it covers as many games
// as its rows name. Everything is off unless the remote switch "ftue.onTheRails.active" is on; while
// it is off the lookups touch neither the statistics nor the game data.
class OnTheRailsManager final : public IOnTheRailsManager {
public:
    static constexpr std::string_view activeConfigKey = "ftue.onTheRails.active";
    static constexpr Card notFoundCard = Card(1, Suit::Diamond);

    // Reads a remote bool by name with a default; the game reads the remote configuration service.
    using RemoteBoolReader = std::function<bool(const std::string& name, bool defaultValue)>;

    // Takes its services from the service locator, which fails for a missing one.
    OnTheRailsManager();
    // Throws std::invalid_argument for a missing service.
    OnTheRailsManager(std::shared_ptr<IGameData> gameData, std::shared_ptr<IConditionSystem> conditionSystem,
                      std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> remoteConfigService,
                      std::shared_ptr<IStatistics> statistics, std::shared_ptr<IDebug> debug);
    // For tools and tests that have no remote configuration.
    OnTheRailsManager(std::shared_ptr<IGameData> gameData, std::shared_ptr<IConditionSystem> conditionSystem,
                      RemoteBoolReader remoteBoolReader, std::shared_ptr<IStatistics> statistics,
                      std::shared_ptr<IDebug> debug);

    // True when the plan scripts the context's round of the current game, by cards or by bids. A
    // context without an int "round" is logged as an error and answers false.
    bool IsOnTheRails(const Context& context) override;
    bool TryGetBid(const Context& context, std::int32_t& bidAmount) override;
    bool TryGetCard(const Context& context, Card& cardToPlay) override;

    // The selected plan, none before a lookup has selected one.
    const std::shared_ptr<const OnTheRailsData>& Data() const { return data; }

private:
    bool IsActive() const;
    // The kept plan, or the first one whose condition passes for `context` (which is then kept); none,
    // with a warning, when no plan passes.
    const OnTheRailsData* TryGetCurrentData(const Context& context);
    std::int32_t CurrentGameNumber() const;

    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IConditionSystem> _conditionSystem;
    RemoteBoolReader _remoteBoolReader;
    std::shared_ptr<IStatistics> _statistics;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<const OnTheRailsData> data;
};

}  // namespace Tarnwick::Spades
