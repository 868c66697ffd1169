/*
 * Fills the end-of-game panel from the event context in a single pass of ShowImpl: scores first,
 * then the winner's side, the toast, the captions and the streak banner. The values it reads stay
 * in the state fields, from which HeaderString picks the header, so a language change can redraw
 * it without the context. The closing paths cancel the delayed toast before anything else closes.
 */
#include "hud/results/GameOverPopup.h"

#include <utility>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "hud/results/IWinStreakBannerWidget.h"
#include "hud/results/ResultContextReads.h"
#include "meta/IOfflineLeague.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/toasts/GenericToastPopup.h"

namespace Tarnwick::Spades {

namespace {

// An empty entry gives an empty string without asking the localization manager.
std::string Localized(const LocalizedString& text) {
    return text.IsEmpty() ? std::string() : LocalizationManager::Localize(text.TableEntryReference);
}

void SetText(const Runtime::Ref<Runtime::Text>& text, const std::string& value) {
    if (auto* component = text.Get()) component->SetText(value);
}

void SetSprite(const Runtime::Ref<Runtime::Image>& image, const std::shared_ptr<const Runtime::Sprite>& sprite) {
    if (auto* component = image.Get()) component->SetSprite(sprite);
}

}  // namespace

// Without a league service the banner stays off. A multiplier of exactly 1 does not show it
// either.
GameOverPopup::Settings GameOverPopup::Settings::FromGameSystems() {
    Settings settings;
    if (auto league = GameSystems::TryGet<IOfflineLeague>())
        settings.showWinStreakBanner =
            league->IsActive() && league->IsStreakWidgetActiveRoundOver() && league->GetCurrentMultiplier() > 1;
    settings.toastSources = DelayedToastSources::FromGameSystems();
    return settings;
}

GameOverPopup::~GameOverPopup() = default;

void GameOverPopup::Awake() {
    PopupBase::Awake();
    if (auto* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] { RefreshHeaderText(); });
}

void GameOverPopup::OnDisable() {
    _languageChanged = Runtime::Subscription();
    PopupBase::OnDisable();
}

void GameOverPopup::ShowImpl() {
    PopupBase::ShowImpl();
    const Settings settings = settingsSource ? settingsSource() : Settings::FromGameSystems();
    const ContextPtr context = CurrentContext();

    std::int32_t target = 0;
    // The read goes through a local because a failed one can reset its output to zero, which would
    // wipe the target already held in the field.
    if (ResultContextReads::Read(context, "gameScoreTarget", target, PopupId)) gameScoreTarget = target;

    std::shared_ptr<ContextArray> seats;
    if (ResultContextReads::Read(context, "scoreContextBySeat", seats, PopupId) && seats) {
        // Seat 0 is the player's team and seat 1 the opponents. With a shorter array the missing
        // team's context is not set here, and a read from a null context returns false, so that
        // score text is left alone.
        if (seats->size() > 0) playerTeamContext = (*seats)[0];
        if (seats->size() > 1) opponentTeamContext = (*seats)[1];
        // A total of 320 towards a target of 500 is shown as "320 / 500".
        const std::string suffix = " / " + std::to_string(gameScoreTarget);
        std::int32_t total = 0;
        if (ResultContextReads::Read(playerTeamContext, "scoreTotal", total, PopupId))
            SetText(leftScoreText, std::to_string(total) + suffix);
        if (ResultContextReads::Read(opponentTeamContext, "scoreTotal", total, PopupId))
            SetText(rightScoreText, std::to_string(total) + suffix);
    }

    std::int32_t winner = 0;
    std::int32_t playerScore = 0;
    const bool hasWinner = ResultContextReads::Read(context, "winningTeam", winner, PopupId);
    const bool hasPlayerScore = ResultContextReads::Read(playerTeamContext, "scoreTotal", playerScore, PopupId);
    // The header depends on both values, so unless both are read no event is raised and no banner,
    // checkmark or score background is set.
    if (hasWinner && hasPlayerScore) {
        winningTeam = winner;
        playerTeamScore = playerScore;
        // Any value other than 1 takes the winning branch. HeaderString makes the same test, so
        // the two have to change together.
        if (winningTeam == 1) {
            onLose.Invoke();
            PlaceWidget(WinnersBannerAssetId, rightWinnersParent.Get());
            PlaceWidget(BlueLosersBannerAssetId, leftWinnersParent.Get());
            PlaceWidget(WinnersCheckmarkAssetId, rightCheckmarkParent.Get());
            SetSprite(teamPlacingImage, secondPlaceText);
            SetSprite(leftScoreBackground, blueLoseScoreSprite);
            SetSprite(rightScoreBackground, redWinScoreSprite);
        } else {
            onWin.Invoke();
            PlaceWidget(WinnersBannerAssetId, leftWinnersParent.Get());
            PlaceWidget(RedLosersBannerAssetId, rightWinnersParent.Get());
            PlaceWidget(WinnersCheckmarkAssetId, leftCheckmarkParent.Get());
            SetSprite(teamPlacingImage, firstPlaceText);
            SetSprite(leftScoreBackground, blueWinScoreSprite);
            SetSprite(rightScoreBackground, redLoseScoreSprite);
        }
        RefreshHeaderText();
    }

    if (GenericToastPopup* toast = gameOverToastPopupController.Get()) {
        // Kept in a member so that CancelToast can still reach it after this method has returned.
        _gameOverToastCts = std::make_unique<Runtime::CancellationTokenSource>();
        toast->InitializeView(nullptr);
        // A settingsSource may fill in only the banner flag; readBool is then empty and the game's
        // own sources are used.
        const DelayedToastSources sources =
            settings.toastSources.readBool ? settings.toastSources : DelayedToastSources::FromGameSystems();
        toast->ShowToastDelayed(_gameOverToastCts->Token(), DelayedToastConfig(DelayedToastConfig::GameOver, sources));
    }

    SetText(finalScoreText, Localized(finalScore));
    SetText(callbackButtonText, Localized(nextGame));
    RefreshHeaderText();

    if (settings.showWinStreakBanner) {
        Runtime::GameObject* before = widgetContainer.Get();
        PlaceWidget(WinStreakBannerAssetId, before);
        // The search runs straight after the banner is asked for, so it finds only what is already
        // under the container by then.
        if (before)
            for (Runtime::Component* component : before->GetComponentsInChildren<Runtime::Component>(true))
                if (auto* widget = dynamic_cast<IWinStreakBannerWidget*>(component)) widget->SetupWidget();
    }
}

const LocalizedString& GameOverPopup::HeaderString() const {
    if (winningTeam != 1) return youWin;
    // With a target of 500 and a tolerance of 0.8, a losing total of 400 is a close loss and 399
    // is not.
    const bool close = static_cast<float>(playerTeamScore) >= scoreTolerance * static_cast<float>(gameScoreTarget);
    return close ? youLoseClose : youLose;
}

void GameOverPopup::RefreshHeaderText() { SetText(headerText, Localized(HeaderString())); }

// A null parent is skipped silently, while a missing service is logged with the asset's id. An id
// for which the catalogue has no reference places nothing.
void GameOverPopup::PlaceWidget(std::string_view assetId, Runtime::GameObject* parent) {
    if (!parent) return;
    auto catalogue = GameSystems::TryGet<GameAsset::IGameAssetData>();
    auto instantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    if (!catalogue || !instantiator) {
        Runtime::PlatformLog::Error(std::string(PopupId) + ": no asset catalogue or instantiator for " +
                                    std::string(assetId));
        return;
    }
    const auto reference = catalogue->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, assetId);
    if (reference) instantiator->Instantiate(reference, parent);
}

void GameOverPopup::CancelToast() {
    // Before a toast has been scheduled there is no source, so an early close passes through here
    // without effect.
    if (_gameOverToastCts) _gameOverToastCts->Cancel();
}

Runtime::Task<> GameOverPopup::Close() {
    // Cancelled before the wait, so that the delay does not go on running while the popup closes.
    CancelToast();
    co_await PopupBase::Close();
}

void GameOverPopup::ClosePopup() {
    CancelToast();
    // A second press while the popup is closing must not start another close.
    if (!IsClosing()) CloseAsVoid();
}

void GameOverPopup::DoDestroy() {
    _languageChanged = Runtime::Subscription();
    CancelToast();
}

}  // namespace Tarnwick::Spades
