/*
 * Fills the score panel from the in-game model and slides it in and out. Start writes the totals
 * once, while ApplyTexts runs there and again on each language change. The owner runs AnimateOpen
 * and later AnimateClose, whose end destroys the panel's object, so the panel must not be used
 * after that.
 */
#include "hud/effects/TotalScoreInfoWidgetController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

namespace {

// Turns a colour channel from 0..1 into 0..255. Clamping first keeps the result within two hex
// digits; rounding takes 0.757 (193.035) to 193, which prints as C1.
int Channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::string TotalScoreInfoWidgetController::ScoreOverTarget(std::int32_t score, std::int32_t target) {
    return std::to_string(score) + "/" + std::to_string(target);
}

std::string TotalScoreInfoWidgetController::ColouredTarget(Runtime::Color color, std::int32_t target) {
    // Each channel is padded to two digits, so 7 prints as 07 and the tag keeps its six digits.
    // Alpha is left out.
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", Channel(color.r), Channel(color.g), Channel(color.b),
                       target);
}

void TotalScoreInfoWidgetController::Awake() {
    if (auto* localization = LocalizationManager::Instance())
        localization->OnLanguageChanged().Subscribe(*this, [this] { ApplyTexts(); });
}

Runtime::Task<> TotalScoreInfoWidgetController::Start() {
    auto model = IUIHelper::Instance();
    const std::int32_t target = model->currentGameConfigData().scoreTarget;
    if (auto* text = playerScoreText.Get()) text->SetText(ScoreOverTarget(model->playerTeamData().totalScore, target));
    if (auto* text = opponentScoreText.Get())
        text->SetText(ScoreOverTarget(model->opponentTeamData().totalScore, target));
    ApplyTexts();
    return {};
}

void TotalScoreInfoWidgetController::ApplyTexts() {
    auto model = IUIHelper::Instance();
    if (auto* text = headerText.Get())
        text->SetText(LocalizationManager::Localize(headerTextString, {Value(model->GetCurrentRound())}));
    if (auto* text = reachScoreText.Get()) {
        // The target goes in as ready-made rich text, so the translation decides only where it
        // stands.
        const std::string target = ColouredTarget(totalScoreColor, model->currentGameConfigData().scoreTarget);
        text->SetText(LocalizationManager::Localize(reachScoreTextString, {Value(target)}));
    }
}

Runtime::Task<> TotalScoreInfoWidgetController::AnimateOpen() {
    // The assigned object moves if there is one, otherwise the panel's own object. AnimateClose
    // makes the same choice, so both moves act on the same thing.
    Runtime::GameObject& moved = widgetRectTransform ? *widgetRectTransform : GetGameObject();
    Runtime::Tween open =
        Runtime::Tweens::LocalMoveY(moved.GetTransform(), OpenY, AnimationDuration).SetEase(Runtime::Ease::OutBack);
    co_await open;
}

Runtime::Task<> TotalScoreInfoWidgetController::AnimateClose() {
    Runtime::GameObject& moved = widgetRectTransform ? *widgetRectTransform : GetGameObject();
    Runtime::Tween close =
        Runtime::Tweens::LocalMoveY(moved.GetTransform(), ClosedY, AnimationDuration).SetEase(Runtime::Ease::InBack);
    co_await close;
    // Only after the move has ended, or the panel would vanish before sliding away. It is the
    // component's own object that goes, even when another one was moved.
    Runtime::Destroy(GetGameObject());
}

}  // namespace Tarnwick::Spades
