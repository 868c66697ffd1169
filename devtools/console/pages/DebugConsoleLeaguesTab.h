#pragma once

#include <memory>
#include <string>

#include "devtools/console/pages/ConsolePageParts.h"
#include "runtime/core/Task.h"
#include "runtime/time/DateTime.h"

namespace Runtime {
class Button;
class InputField;
class Text;
}  // namespace Runtime

namespace Tarnwick {
class IDailyDealService;
class IOfflineLeague;
namespace Dovrekant::Application::Configuration {
class RemoteConfigService;
}
}  // namespace Tarnwick

namespace Tarnwick::Spades {

// Console page: for tier levels 1 to N, the bot score ranges that the offline league's scaling by tier
// level gives the league's last tier, so that designers can check the remote multipliers.
class DebugConsoleLeaguesTab : public DebugConsolePage {
public:
    static constexpr const char* BotMultiplierName = "offlineLeague.botScoreMultiplier";
    static constexpr const char* ScalingMultiplierName = "offlineLeague.scalingBotMultiplier";

    Runtime::Ref<Runtime::InputField> leagueTierLevelInput;
    Runtime::Ref<Runtime::Button> startButton;
    Runtime::Ref<Runtime::Text> logText;
    std::shared_ptr<IOfflineLeague> offlineLeague;
    std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> remoteConfigService;
    std::string logTextString;

    void Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) override;
    void Awake() override;
    Runtime::Task<> Start() override;

    // The start button: the simulation for the typed tier level.
    void StartSimulation();
    void ClearLog();
    void CopyToClipboard();

private:
    void AddLine(const std::string& line);
    void TakeServices();
};

// Widget: ends the running daily-deal game at once (as it stands, or as won) and fills a month of the
// calendar with completed days.
class DebugConsoleDailyDeal : public Runtime::Component {
public:
    static constexpr const char* ConsoleName = "Popup.DebugConsole";
    static constexpr const char* EvaluationNotification = "DailyDealEvaluation";

    std::shared_ptr<IDailyDealService> _dailyDealService;
    Runtime::Ref<Runtime::InputField> yearInputField;
    Runtime::Ref<Runtime::InputField> monthInputField;

    Runtime::Task<> Start() override;

    void StopDailyDealGame();
    void WinDailyDealGame();
    void FillMonthData();

    // Completes every day of the month from the 1st to `excludeDays` before its end (before today in
    // the current month), one after another: an attempt, completion and a stamp each.
    static Runtime::Task<> LoopThroughMonthDays(std::shared_ptr<IDailyDealService> service, int year, int month,
                                                int excludeDays);
    // The last day filled is the one before the returned date; `today` at midnight.
    static Runtime::DateTime FillEnd(int year, int month, int excludeDays, Runtime::DateTime today);

private:
    void EndGame(bool asWon);
};

// Widget: shows and overwrites the lifetime advert revenue kept in the key-value store.
class DebugAccountRevenueController : public Runtime::Component {
public:
    static constexpr const char* RevenueKey = "LifetimeAdRevenue";

    Runtime::Ref<Runtime::InputField> _inputField;
    Runtime::Ref<Runtime::Button> _button;

    Runtime::Task<> Start() override;
    void OnEnable() override;

    void StoreTypedValue();

private:
    void ShowStored();
};

// Console page: plays the three haptic strengths, whatever the player's haptics setting.
class DebugConsoleHapticsTab : public DebugConsolePage {
public:
    void PlayDebugVibrationLight();
    void PlayDebugVibrationMedium();
    void PlayDebugVibrationHeavy();
};

}  // namespace Tarnwick::Spades
