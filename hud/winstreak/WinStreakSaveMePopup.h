#pragma once

#include <memory>
#include <string_view>

#include "meta/IOfflineLeague.h"
#include "meta/replay/IReplayRoundService.h"
#include "runtime/core/Task.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick {
class IStatistics;
}  // namespace Tarnwick

namespace Tarnwick::Dovrekant::Application::Configuration {
class RemoteConfigService;
}  // namespace Tarnwick::Dovrekant::Application::Configuration

namespace Tarnwick::Spades {

class TimedButton;

// The offer after a lost round while a streak of two or more was running: the streak breaks the moment
// the popup shows (a red cross is stamped onto the badge, which cracks in two), and a rewarded video
// watched to its end mends it and asks the table to replay the round ("replayRound" in the context).
class WinStreakSaveMePopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.WinStreakSaveMePopup";
    static constexpr std::string_view ReplayRoundKey = "replayRound";
    static constexpr std::string_view VideoFailedText = "rv failed to complete for the Win Streak Experience";

    // Template values.
    Runtime::Ref<Runtime::Text> scoreText;
    Runtime::Ref<Runtime::Text> footerText;
    Runtime::Ref<Runtime::GameObject> scoreContainer;
    Runtime::Ref<Runtime::GameObject> stampWhole;
    Runtime::Ref<Runtime::GameObject> stampBroken;
    Runtime::Ref<Runtime::GameObject> redCross;
    Runtime::Ref<Runtime::Button> saveMeRegularButton;
    Runtime::Ref<TimedButton> saveMeTimedbutton;
    Runtime::Ref<Runtime::Image> stampBrokenImageLeft;
    Runtime::Ref<Runtime::Image> stampBrokenImageRight;
    Runtime::Ref<Runtime::Image> stampWholeImage;
    Runtime::Ref<Runtime::Image> redCrossImage;
    Runtime::Ref<Runtime::Image> scoreContainerImage;
    Runtime::Ref<Runtime::Button> closeButton;
    Runtime::Ref<Runtime::Button> playAgainButton;
    Runtime::Vector3 scorePunchAnimScale{-0.05f, -0.05f, -0.05f};
    float scorePunchAnimDuration = 0.1f;
    float redCrossScaleAnimDuration = 0.2f;
    float stampMoveAnimDuration = 0.2f;
    int animationStartDelay = 500;
    float stampBrokenLeftOffset = -8;
    float stampBrokenRightOffset = 5;
    std::string_view debugCategory = "WinStreakSaveMePopup";
    // Taken from the services when it wakes, unless set.
    std::shared_ptr<IOfflineLeague> offlineLeague;
    std::shared_ptr<IReplayRoundService> replayRoundService;
    std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> remoteConfigService;
    std::shared_ptr<IStatistics> _statistics;

    // Both save-me buttons: the rewarded video, not awaited.
    void HandleRVButtonClick();
    void HandleCloseButtonClick();
    void HandlePlayAgainButtonClick();

    // The break animation, for whoever wants to wait for it (tests); started by Start.
    Runtime::Task<> BreakAnimation();
    bool IsVideoUnderWay() const { return _videoUnderWay; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void ShowImpl() override;

private:
    Runtime::Task<> RunRewardedVideo();
    Runtime::Task<> CloseAndWait();

    bool _videoUnderWay = false;
    Runtime::Task<> _breaking;
};

}  // namespace Tarnwick::Spades
