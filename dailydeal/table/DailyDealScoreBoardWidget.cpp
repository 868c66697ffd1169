/*
 * Drives the stamp, shine and text of a daily deal's scoreboard. Start picks the stamp picture,
 * parks the shine at its left end and subscribes to language changes; the animation methods then
 * act on their own when called. They pass over a widget the template did not set. A tap opens the
 * score popup through the popup manager.
 */
#include "dailydeal/table/DailyDealScoreBoardWidget.h"

#include "dailydeal/IDailyDealService.h"
#include "dailydeal/DealStamp.h"
#include "foundation/core/GameSystems.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

Runtime::Task<> DailyDealScoreBoardWidget::Start() {
    _dailyDealService = GameSystems::TryGet<IDailyDealService>();
    // Held as a reference rather than a raw pointer; HandleButtonClick resolves the manager again
    // if this one is empty.
    if (PopupManager* popups = PopupManager::Resolve()) _popupManager = Runtime::Ref<PopupManager>(popups);
    const IDailyDealService::RecordPtr record = _dailyDealService ? _dailyDealService->GetCurrentGameData() : nullptr;
    if (Runtime::Image* stamp = dailyStampImage.Get())
        stamp->SetSprite(record && DealStamp::IsJeweled(*record) ? jeweledStampImage : regularStampImage);
    if (Runtime::RectTransform* shine = shinerImage.Get()) {
        Runtime::Vector3 at = shine->LocalPosition();
        // Only x is replaced, so the shine keeps the height and depth the template gave it.
        at.x = ShinerStartX;
        shine->SetLocalPosition(at);
    }
    FixedText::WriteAll(fixedTexts);
    if (LocalizationManager* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] { FixedText::WriteAll(fixedTexts); });
    return {};
}

void DailyDealScoreBoardWidget::OnDestroy() {
    _languageChanged = Runtime::Subscription();
    ScoreBoardWidgetBase::OnDestroy();
}

void DailyDealScoreBoardWidget::SetDailyDealText(std::string text) {
    if (Runtime::Text* line = dailyDealText.Get()) line->SetText(std::move(text));
}

void DailyDealScoreBoardWidget::ShowDailyStamp() {
    Runtime::RectTransform* stamp = dailyStampTransform.Get();
    if (!stamp) return;
    // A hide may still be shrinking the stamp; its tween is stopped first so that it does not work
    // against the scale set next.
    Runtime::TweenManager::Current().Kill(stamp->GetGameObject());
    // HideDailyStamp leaves the scale at 0, so activating the object alone would show nothing.
    stamp->SetLocalScale({1, 1, 1});
    stamp->GetGameObject().SetActive(true);
}

void DailyDealScoreBoardWidget::HideDailyStamp() {
    Runtime::RectTransform* stamp = dailyStampTransform.Get();
    if (!stamp) return;
    // The completion callback runs after the 0.2 second tween, when the board or stamp may be
    // gone. It therefore captures a copy of the reference instead of this, and checks it again
    // before hiding the object.
    const RectRef held = dailyStampTransform;
    Runtime::Tweens::Scale(*stamp, 0.0f, 0.2).SetEase(Runtime::Ease::InBack).OnComplete([held] {
        if (Runtime::RectTransform* hidden = held.Get()) hidden->GetGameObject().SetActive(false);
    });
}

void DailyDealScoreBoardWidget::SlideTextToRight() {
    if (Runtime::ParticleSystem* effect = sparkles.Get()) effect->Play();
    // Moves the text to an anchored x of 50, an absolute position, so a repeated call does not
    // push it further.
    if (Runtime::Text* line = dailyDealText.Get())
        Runtime::Tweens::AnchorPosX(line->GetTransform(), SlidTextX, 0.2).SetEase(Runtime::Ease::OutBack);
}

void DailyDealScoreBoardWidget::AnimateShinerMovement() {
    // From its start at -250 the shine covers 500 units in 0.4 seconds at constant speed.
    if (Runtime::RectTransform* shine = shinerImage.Get())
        Runtime::Tweens::LocalMoveX(*shine, ShinerEndX, 0.4).SetEase(Runtime::Ease::Linear);
}

void DailyDealScoreBoardWidget::HandleButtonClick() {
    PopupManager* popups = _popupManager.Get();
    if (!popups) popups = PopupManager::Resolve();
    if (!popups) {
        Runtime::PlatformLog::Error(GetGameObject().Name() + ": no popup manager to show " + ScorePopupId);
        return;
    }
    // The task is not awaited, so the tap returns at once. The popup gets a null context and finds
    // its record through the daily deal service.
    popups->ShowPopup(PopupType::StandardPopup, ScorePopupId, nullptr, {}, 1.0f).Forget();
}

}  // namespace Tarnwick::Spades
