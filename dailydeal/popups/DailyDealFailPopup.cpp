/*
 * Carries a lost deal from the numbers captured at creation to the choice handed back to the
 * lifecycle. Awake stores the services, the team's tricks and the target; OnEnable writes the
 * texts that depend on them and follows the language; Start dresses the stamp and sets the break
 * animation going. A tap on a button writes an action into the popup's context and then closes.
 * Awake has to run before OnEnable and Start, since both use what it stores.
 */
#include "dailydeal/popups/DailyDealFailPopup.h"

#include <string>

#include "dailydeal/DealStamp.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/core/Awaitables.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

using RemoteConfigService = Dovrekant::Application::Configuration::RemoteConfigService;

// Letter case is ignored, so "CALENDAR" gives OpenCalendar just as "gameplay" gives ExitDailyDeal.
// Text that fits neither case yields nullopt rather than a default, and the caller has to decide
// what happens then.
std::optional<DailyDealFailPopup::OnDismissActions> DailyDealFailPopup::DismissActionFor(std::string_view behaviour) {
    // The service's own reading of the variable: a member's name in any letter case, or its number.
    const auto parsed = Runtime::EnumParse<DailyDealResultDismissType>(behaviour, true);
    // The name test drops a value that parsed but belongs to no member, such as a number outside
    // the enum.
    if (!parsed || !Runtime::EnumName(*parsed)) return std::nullopt;
    switch (*parsed) {
        case DailyDealResultDismissType::Gameplay:
            return OnDismissActions::ExitDailyDeal;
        case DailyDealResultDismissType::Calendar:
            return OnDismissActions::OpenCalendar;
    }
    return std::nullopt;
}

// Tricks and target are stored once, so the score line and the footer agree even if the game's
// numbers move on later. Without a record bidTarget keeps its 0.
void DailyDealFailPopup::Awake() {
    dailyDealService = GameSystems::TryGet<IDailyDealService>();
    remoteConfigService = GameSystems::TryGet<RemoteConfigService>();
    tricksTaken = DailyDealPopupSupport::PlayerTeamTricks();
    const auto record = dailyDealService ? dailyDealService->GetCurrentGameData() : nullptr;
    if (record)
        bidTarget = record->bidTarget;
    else
        DailyDealPopupSupport::LogError("No Daily Deal game data found! The fail popup shows a target of 0");
    if (Runtime::Button* button = closeButton.Get())
        button->OnClick().Subscribe(*this, [this] { HandleCloseButtonClick().Forget(); });
    if (Runtime::Button* button = playAgainButton.Get())
        button->OnClick().Subscribe(*this, [this] { HandlePlayAgainButtonClick().Forget(); });
}

void DailyDealFailPopup::OnEnable() {
    fixedTexts.Apply();
    LocalizeFooter();
    // The callback holds a raw this, so OnDisable and DoDestroy both drop the subscription by
    // assigning an empty one.
    _languageChanged = DailyDealPopupSupport::FollowLanguage([this] {
        fixedTexts.Apply();
        LocalizeFooter();
    });
}

void DailyDealFailPopup::OnDisable() { _languageChanged = Runtime::Subscription(); }

void DailyDealFailPopup::DoDestroy() { _languageChanged = Runtime::Subscription(); }

void DailyDealFailPopup::LocalizeFooter() {
    // Target 4 with 6 tricks reads as too many, target 4 with 3 as too few. Equal numbers also
    // take the too-few text.
    if (Runtime::Text* text = footerText.Get())
        text->SetText(bidTarget < tricksTaken ? tooManyTricksLocKey.GetLocalizedString()
                                              : tooFewTricksLocKey.GetLocalizedString());
}

Runtime::Task<> DailyDealFailPopup::Start() {
    // Hides all three parts first; SetStampSprites then brings back the whole stamp alone, so the
    // animation starts from an unbroken one.
    for (const auto& part : {stampWhole, stampBroken, redCross})
        if (Runtime::GameObject* object = part.Get()) object->SetActive(false);
    const auto record = dailyDealService ? dailyDealService->GetCurrentGameData() : nullptr;
    if (record && DealStamp::IsJeweled(*record))
        SetAsJeweled();
    else
        SetAsRegular();
    if (Runtime::Text* text = scoreText.Get()) text->SetText(DailyDealPopupSupport::ScoreLine(tricksTaken, bidTarget));
    // Not awaited, so Start returns while the animation is still running.
    PlayBreakAnimation().Forget();
    return {};
}

void DailyDealFailPopup::SetAsJeweled() {
    SetStampSprites(stampBrokenJeweledLeft, stampBrokenJeweledRight, stampWholeJeweled);
}

void DailyDealFailPopup::SetAsRegular() {
    SetStampSprites(stampBrokenRegularLeft, stampBrokenRegularRight, stampWholeRegular);
}

void DailyDealFailPopup::SetStampSprites(const std::shared_ptr<const Runtime::Sprite>& left,
                                         const std::shared_ptr<const Runtime::Sprite>& right,
                                         const std::shared_ptr<const Runtime::Sprite>& whole) {
    // The halves get their sprites while their parent is still hidden, so the later swap shows the
    // right kind at once.
    if (Runtime::GameObject* object = stampWhole.Get()) object->SetActive(true);
    if (Runtime::Image* image = stampBrokenImageLeft.Get()) image->SetSprite(left);
    if (Runtime::Image* image = stampBrokenImageRight.Get()) image->SetSprite(right);
    if (Runtime::Image* image = stampWholeImage.Get()) image->SetSprite(whole);
}

// The cross drops from double size onto the whole stamp, the stamp falls apart, the score takes the
// knock, and the halves drift apart.
Runtime::Task<> DailyDealFailPopup::PlayBreakAnimation() {
    if (Runtime::Image* cross = redCrossImage.Get()) {
        // A duration of zero sets the double size while the cross is still hidden, so it first
        // appears large.
        auto enlarge = Runtime::Tweens::Scale(cross->GetTransform(), 2.0f, 0.0);
        co_await enlarge;
    }
    // With the default 500 ms the cross appears after half a second and starts to drop 250 ms
    // later.
    auto startDelay = Runtime::Delay(animationStartDelay);
    co_await startDelay;
    if (Runtime::GameObject* object = redCross.Get()) object->SetActive(true);
    auto shown = Runtime::Delay(250);
    co_await shown;
    if (Runtime::Image* cross = redCrossImage.Get()) {
        auto drop = Runtime::Tweens::Scale(cross->GetTransform(), 1.0f, redCrossScaleAnimDuration);
        co_await drop;
    }
    if (Runtime::GameObject* object = stampWhole.Get()) object->SetActive(false);
    if (Runtime::GameObject* object = stampBroken.Get()) object->SetActive(true);
    if (Runtime::Image* container = scoreContainerImage.Get()) {
        auto punch = Runtime::Tweens::PunchScale(container->GetTransform(), scorePunchAnimScale, scorePunchAnimDuration,
                                                 Runtime::PunchOptions{0, 0});
        co_await punch;
    }
    // The two moves are not awaited, so _broken turns true as they start, not when the halves come
    // to rest.
    if (Runtime::Image* left = stampBrokenImageLeft.Get())
        Runtime::Tweens::LocalMoveX(left->GetTransform(), stampLeftHalfRestX, stampMoveAnimDuration);
    if (Runtime::Image* right = stampBrokenImageRight.Get())
        Runtime::Tweens::LocalMoveX(right->GetTransform(), stampRightHalfRestX, stampMoveAnimDuration);
    _broken = true;
}

std::string DailyDealFailPopup::ReadDismissBehavior() const {
    // A service that is missing or not ready counts as "gameplay", which DismissActionFor turns
    // into ExitDailyDeal.
    if (!remoteConfigService || !remoteConfigService->IsReady()) return std::string(DefaultDismissBehavior);
    return remoteConfigService->GetVariable<std::string>(std::string(DismissBehaviorVariable),
                                                         std::string(DefaultDismissBehavior));
}

void DailyDealFailPopup::WriteAction(OnDismissActions action) {
    if (const ContextPtr context = CurrentContext()) context->Set(ActionOnPopupDismiss, action);
}

Runtime::Task<> DailyDealFailPopup::HandleCloseButtonClick() {
    // A tap on either button during closing stops here, so the first choice is not overwritten.
    if (IsClosing()) co_return;
    const std::string behaviour = ReadDismissBehavior();
    if (const auto action = DismissActionFor(behaviour)) {
        WriteAction(*action);
    } else {
        // The lifecycle then ends the deal, as for the table.
        DailyDealPopupSupport::LogError("The remote \"" + std::string(DismissBehaviorVariable) + "\" value \"" +
                                        behaviour + "\" names no dismiss behaviour; no action is written");
    }
    auto closing = Close();
    co_await closing;
}

Runtime::Task<> DailyDealFailPopup::HandlePlayAgainButtonClick() {
    if (IsClosing()) co_return;
    // Written before Close, so that the choice is already in the context when the popup goes away.
    WriteAction(OnDismissActions::TryAgain);
    auto closing = Close();
    co_await closing;
}

}  // namespace Tarnwick::Spades
