#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"
#include "ui/popups/PopupBase.h"
#include "ui/toasts/DelayedToastConfig.h"
#include "table/TableIds.h"

namespace Runtime {
class Image;
class Sprite;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class GenericToastPopup;

// The end of a game: both teams' final scores over the target, a winners banner on the winner's side and
// a losers banner on the other, the winner's checkmark, a first- or second-place picture, a header that
// says whether the player won, lost, or lost close, and the button to the next game (the table starts it
// when the popup closes). Context: the board's "SpadesGameResults" with "gameScoreTarget" added by the
// table: "winningTeam" (0 the player's team, 1 the opponents), "scoreContextBySeat" (each with
// "scoreTotal").
class GameOverPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = TableIds::Popups::GameOver;
    static constexpr std::string_view WinnersBannerAssetId = "Widget.PopupSubComponent.WinnersBanner";
    static constexpr std::string_view BlueLosersBannerAssetId = "Widget.PopupSubComponent.BlueLosersBanner";
    static constexpr std::string_view RedLosersBannerAssetId = "Widget.PopupSubComponent.RedLosersBanner";
    static constexpr std::string_view WinnersCheckmarkAssetId = "Widget.PopupSubComponent.WinnersCheckmark";
    static constexpr std::string_view WinStreakBannerAssetId = "Widget.WinStreakBanner";

    struct Settings {
        // The league pays a streak multiplier above 1 and shows its streak at round over.
        bool showWinStreakBanner = false;
        DelayedToastSources toastSources;

        static Settings FromGameSystems();
    };

    // --- Template values ---
    Runtime::Ref<Runtime::Text> headerText;
    Runtime::Ref<Runtime::Text> finalScoreText;
    Runtime::Ref<Runtime::Text> callbackButtonText;
    Runtime::Ref<Runtime::Image> teamPlacingImage;
    Runtime::Ref<GenericToastPopup> gameOverToastPopupController;
    Runtime::Ref<Runtime::GameObject> widgetContainer;
    LocalizedString youWin{"gameOver_youWin"};
    LocalizedString youLose{"gameOver_youLose"};
    LocalizedString youLoseClose{"gameOver_youLoseClose"};
    LocalizedString finalScore{"gameOver_finalScore"};
    LocalizedString nextGame{"gameOver_nextGame"};
    Runtime::Ref<Runtime::GameObject> leftWinnersParent;
    Runtime::Ref<Runtime::GameObject> rightWinnersParent;
    Runtime::Ref<Runtime::GameObject> leftCheckmarkParent;
    Runtime::Ref<Runtime::GameObject> rightCheckmarkParent;
    Runtime::Ref<Runtime::Image> leftScoreBackground;
    Runtime::Ref<Runtime::Image> rightScoreBackground;
    Runtime::Ref<Runtime::Text> leftScoreText;
    Runtime::Ref<Runtime::Text> rightScoreText;
    // A losing total at or above this share of the target is a close loss.
    float scoreTolerance = 0.8f;
    std::shared_ptr<const Runtime::Sprite> blueWinScoreSprite;
    std::shared_ptr<const Runtime::Sprite> blueLoseScoreSprite;
    std::shared_ptr<const Runtime::Sprite> redWinScoreSprite;
    std::shared_ptr<const Runtime::Sprite> redLoseScoreSprite;
    std::shared_ptr<const Runtime::Sprite> firstPlaceText;
    std::shared_ptr<const Runtime::Sprite> secondPlaceText;
    // Raised once when the result is known.
    Runtime::Event<> onWin;
    Runtime::Event<> onLose;

    // The services' answers; the game's own unless set.
    std::function<Settings()> settingsSource;

    // --- State ---
    std::int32_t playerTeamScore = 0;
    std::int32_t gameScoreTarget = 0;
    std::int32_t winningTeam = 0;
    ContextPtr playerTeamContext;
    ContextPtr opponentTeamContext;

    // --- Operations ---
    Runtime::Task<> Close() override;
    // Cancels the toast and closes; bound to the next-game button.
    void ClosePopup();
    // The header in the selected language: a win, a loss, or a close loss.
    void RefreshHeaderText();
    // Which header the result calls for.
    const LocalizedString& HeaderString() const;

    ~GameOverPopup() override;

protected:
    void Awake() override;
    void OnDisable() override;
    void ShowImpl() override;
    void DoDestroy() override;

private:
    void PlaceWidget(std::string_view assetId, Runtime::GameObject* parent);
    void CancelToast();

    Runtime::Subscription _languageChanged;
    std::unique_ptr<Runtime::CancellationTokenSource> _gameOverToastCts;
};

}  // namespace Tarnwick::Spades
