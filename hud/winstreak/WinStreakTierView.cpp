/*
 * Fills one row of the win-streak information. Setup stores the step and the points, writes both
 * texts, then instantiates a flame badge under the row and hands it the multiplier with one of two
 * presets. Because the numbers are stored, a language change can rewrite the texts without another
 * Setup. The services looked up on waking serve only the badge, so the texts are written even when
 * those are absent.
 */
#include "hud/winstreak/WinStreakTierView.h"

#include <string>

#include "foundation/core/GameSystems.h"
#include "hud/winstreak/WinStreakWidgetController.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

void WinStreakTierView::Awake() {
    if (!_assetInstantiator) GameSystems::TryGet(_assetInstantiator);
    if (!_gameAssetDataHolder) GameSystems::TryGet(_gameAssetDataHolder);
    if (auto* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] { ApplyTexts(); });
}

// The callback captures this row, so its subscription is dropped before the row goes away.
void WinStreakTierView::OnDestroy() { _languageChanged = Runtime::Subscription(); }

void WinStreakTierView::Setup(std::int32_t winStep, std::int32_t basePoints, std::int32_t multiplier,
                              bool isCurrentWinStreak) {
    _isSetUp = true;
    // The points are worked out once here: basePoints 50 with multiplier 3 stores 150.
    _winStep = winStep;
    // Wrapping 32-bit product: the configured points and multipliers are small.
    _points =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(basePoints) * static_cast<std::uint32_t>(multiplier));
    ApplyTexts();

    if (!_assetInstantiator || !_gameAssetDataHolder) {
        Runtime::PlatformLog::Error("WinStreakTierView on '" + GetGameObject().Name() +
                                    "': no asset catalogue or instantiator for " + FlameWidgetAssetId);
        return;
    }
    auto reference =
        _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, FlameWidgetAssetId);
    // An asset the catalogue does not know leaves a row with texts and no badge.
    if (!reference) return;
    Runtime::GameObject* flame = _assetInstantiator->Instantiate(reference, &GetGameObject()).Get();
    auto* controller = flame ? flame->GetComponentInChildren<WinStreakWidgetController>(true) : nullptr;
    if (!controller) return;
    winStreakWidgetController = controller;
    controller->SetupWidget(multiplier,
                            isCurrentWinStreak ? winStreakWidgetCurrentTiersPreset : winStreakWidgetOtherTiersPreset);
}

void WinStreakTierView::ApplyTexts() {
    // The language can change after waking but before Setup, when step and points are still 0.
    if (!_isSetUp) return;
    if (auto* text = winStepText.Get()) {
        // Exactly 1 takes the singular; 0, 2 and above take the plural. Working on a copy leaves
        // the template's own arguments untouched.
        LocalizedString step = _winStep == 1 ? winStepSingularTextLocalizedString : winStepPluralTextLocalizedString;
        step.Arguments = {Value(_winStep)};
        text->SetText(step.GetLocalizedString());
    }
    if (auto* text = multiplierText.Get()) {
        LocalizedString points = multiplierTextLocalizedString;
        points.Arguments = {Value(_points)};
        text->SetText(points.GetLocalizedString());
    }
}

}  // namespace Tarnwick::Spades
