/*
 * Fills a popup from the in-game model when it starts, with the score format borrowed from
 * TotalScoreInfoWidgetController, and rewrites the two localized lines on a language change.
 */
#include "hud/effects/TotalScoreInfoPopup.h"

#include "hud/effects/TotalScoreInfoWidgetController.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

void TotalScoreInfoPopup::Awake() {
    if (auto* localization = LocalizationManager::Instance())
        localization->OnLanguageChanged().Subscribe(*this, [this] { ApplyTexts(); });
}

Runtime::Task<> TotalScoreInfoPopup::Start() {
    auto model = IUIHelper::Instance();
    const std::int32_t target = model->currentGameConfigData().scoreTarget;
    // The score lines hold no words, so they are written once here and a language change leaves
    // them alone.
    if (auto* text = playerScoreText.Get())
        text->SetText(TotalScoreInfoWidgetController::ScoreOverTarget(model->playerTeamData().totalScore, target));
    if (auto* text = opponentScoreText.Get())
        text->SetText(TotalScoreInfoWidgetController::ScoreOverTarget(model->opponentTeamData().totalScore, target));
    ApplyTexts();
    if (auto* button = closeButton.Get())
        button->OnClick().Subscribe(*this, [this] {
            // A second tap during the closing transition must not start another close.
            if (!IsClosing()) CloseAsVoid();
        });
    return {};
}

// Start and the language handler both come here. Round and target are read from the model on each
// call, so no copy has to be kept in step.
void TotalScoreInfoPopup::ApplyTexts() {
    auto model = IUIHelper::Instance();
    if (auto* text = headerText.Get())
        text->SetText(LocalizationManager::Localize(headerTextString, {Value(model->GetCurrentRound())}));
    if (auto* text = footerText.Get())
        text->SetText(LocalizationManager::Localize(footerTextString,
                                                    {Value(model->currentGameConfigData().scoreTarget)}));
}

}  // namespace Tarnwick::Spades
