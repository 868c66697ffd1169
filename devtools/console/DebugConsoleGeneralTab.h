#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"
#include "ui/tabs/panels/TabPanel.h"

namespace Runtime {
class InputField;
class Text;
class Toggle;
}  // namespace Runtime

namespace Tarnwick {
class IGameSystemsContainer;
}

namespace Tarnwick::Spades {

class PopupBase;

// The console's general page: quick actions on the running game (score overrides, a forfeit, a
// progress reset), the advert tests, the scene selector and the offline league's tools.
class DebugConsoleGeneralTab : public TabPanel {
public:
    static constexpr const char* scoreOverrideSaveName = "scoreOverrideSave";
    static constexpr const char* SceneSelectorDescription = "Select your scene!";

    Runtime::Ref<PopupBase> popupBase;
    Runtime::Ref<Runtime::InputField> playerScoreInput;
    Runtime::Ref<Runtime::InputField> opponentScoreInput;
    Runtime::Ref<Runtime::Toggle> drawScenarioToggle;
    Runtime::Ref<Runtime::Text> offlineLeagueStatusLabel;
    Runtime::Ref<Runtime::Text> offlineLeaguePlayerStatsLabel;
    Runtime::Ref<Runtime::Text> cardsPlayedText;

    void Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) override;

    void ShowInterstitialAd();
    void ShowRewardedAd();
    void ShowSceneSelector();
    void ShowMediationDebugger();
    void ResetGame();
    void ResetProgress();
    void ToggleScoreInputs(bool value);
    void OverrideGameScore();
    void ActiveGameScoreAdd();
    void ActiveGameScoreMultiply();
    void OfflineLeagueAddDays(double days);
    void OfflineLeagueIncrementTier();
    void OfflineLeagueDeleteTierData();
    void OfflineLeaguePrintIncrementTierValue();
    void OfflineLeagueAddScore(std::int64_t score);
    void OfflineLeagueScoreForBots();
    void OfflineLeagueResetAll();
    void RefreshPlayerOfflineLeagueInfo();
    // Off for a frame and on again, so that what the page does when enabled runs again.
    void TurnOffAndOnAgain();

    // Loads the scene registered under `name`; a name the scene manager does not know is logged and
    // nothing is loaded. False then.
    static bool LoadSceneByName(const std::string& name);

protected:
    Runtime::Task<> Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    template <class T>
    std::shared_ptr<T> Service() const;
    Runtime::Task<> RunInterstitial();
    Runtime::Task<> RunRewarded();
    Runtime::Task<> RunAddScore(std::int64_t score);
    Runtime::Task<> RunTurnOffAndOnAgain();

    std::shared_ptr<IGameSystemsContainer> _gameSystems;
};

}  // namespace Tarnwick::Spades
