#pragma once

#include <string>
#include <vector>

#include "devtools/console/GeneralDebugAttributes.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/TemplateRegistry.h"
#include "ui/tabs/panels/TabPanel.h"

namespace Runtime {
class Dropdown;
class GameObject;
}  // namespace Runtime

namespace Tarnwick {
class PlayerProfileStatTextPopulator;
}

namespace Tarnwick::Spades::DebugConsole {

// A page of single checks of the game's pieces, one button per action of its action table (captioned
// by the action's marker, in the markers' order).
class GeneralCallsDebugTab : public TabPanel {
public:
    Runtime::Ref<Runtime::GameObject> contentButtonTransform;
    // Builds one action button: a Button with a Text child.
    Runtime::TemplateRegistry::Builder buttonObjectTemplate;
    std::vector<DebugAction> debugMethods;

    // The page's debug actions, in declaration order, each marked with its own name.
    std::vector<DebugAction> Actions();

    void TestActionCall();
    void TestEmojisRemoveObjectsFromPool();
    void TestBidChangeCondition();
    void TestAssetHolderLoad();
    void TestChangeBidStatisticIncrementEventAction();
    void SendRvRewardRequestEvent();
    void ShowChangeBidButton();
    void HideChangeBidButton();
    void LogMobileAudioSettings();
    void ShowAdByRequestButton_BeforeRoundOver();
    void ShowAdByRequestButton_OverGameOver();
    void ShowAdByRequestButton_ActionBarNewGame();
    void ShowAdByRequestButton_OverRoundOver();
    void ShowAdByRequestButton_RoundOverDismiss();
    void ShowAdByRequestButton_DailyCalendar();
    void ShowAdByRequestButton_DailyCalendarOnboarding();
    void SendRewardedVideoCompleted();
    void ShowChangeBidPopup();

    // The buttons, built once: the page's start does it.
    void BuildButtons();

protected:
    Runtime::Task<> Start() override;

private:
    void RequestInterstitial(int placement);
    Runtime::Task<> RunEmojiPoolTest();
    bool _built = false;
};

// Writes one profile statistic's text through the profile's populator, chosen from a dropdown.
class DebugPlayerProfileStatWidget : public Runtime::Component {
public:
    static constexpr const char* StatisticNames[] = {
        "RoundsPlayed",       "GamesWon",          "GamesLost",           "WinRate",
        "TotalPoints",        "HighestScore",      "AverageScore",        "TotalTricksWon",
        "AverageTricksTaken", "SuccessfulNilBids", "MostCommonBid",       "LongestWinningStreak",
        "LongestLosingStreak", "SpadesBroken",     "GamesPlayedOverDays", "GamesPlayedTotal"};

    Runtime::Ref<Runtime::Dropdown> _dropdown;
    Runtime::Ref<PlayerProfileStatTextPopulator> _textPopulator;

    void Show(int index);
    void GamesByDayPromoteDay();

protected:
    Runtime::Task<> Start() override;
};

}  // namespace Tarnwick::Spades::DebugConsole
