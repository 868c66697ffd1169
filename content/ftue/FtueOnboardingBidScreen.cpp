/*
 * Runs the onboarding bid popup: fills its texts, points a hand at the play button and turns the
 * team's bid target into a bid for the player. Awake wires the events, ShowImpl writes the
 * player's bid into the popup's own context, and closing or destruction takes the hand away.
 * PointAtPlayButton and RemovePointer share the pointer, the lifted object and the manager, so
 * whatever the first sets the second must undo.
 */
#include "content/ftue/FtueOnboardingBidScreen.h"

#include <algorithm>
#include <exception>
#include <string>

#include "content/IFtueService.h"
#include "content/ftue/FtueService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/pointer/UIPointerController.h"

namespace Tarnwick::Spades {

// A target of 7 with 3 already bid leaves 4; with 9 already bid, the -2 becomes 0.
std::int32_t FtueOnboardingBidScreen::PlayerBidTarget(std::int32_t teamTarget, std::int32_t teamBidSoFar) {
    return std::clamp(teamTarget - teamBidSoFar, 0, MaxBid);
}

void FtueOnboardingBidScreen::Awake() {
    FtuePopupBase::Awake();
    if (auto* button = playButton.Get()) button->OnClick().Subscribe(*this, [this] { Play(); });
    // The hand points once the screen stands still, and goes as soon as it starts closing.
    OnShowTransitionComplete().Subscribe(*this, [this](PopupBase&) { PointAtPlayButton(); });
    OnClose().Subscribe(*this, [this](const ContextPtr&) { RemovePointer(); });
}

void FtueOnboardingBidScreen::DoDestroy() {
    // Done before the base tears down, for a screen destroyed without having closed; after a close
    // it finds nothing left to undo.
    RemovePointer();
    FtuePopupBase::DoDestroy();
}

void FtueOnboardingBidScreen::PointAtPlayButton() {
    Runtime::Button* button = playButton.Get();
    // Both ShowImpl and the end of the transition can lead here; an existing pointer makes the
    // second call do nothing.
    if (_pointer || !button || IsClosing() || IsDestroyed()) return;
    _pointers = GameSystems::TryGet<IUIPointerManager>();
    if (!_pointers) {
        Runtime::PlatformLog::Info("FtueOnboardingBidScreen: no pointer manager, the play button is not pointed at");
        return;
    }
    // The whole screen is lifted with its button, so that its text stays readable over the dim.
    Runtime::GameObject& target = button->GetGameObject();
    Runtime::GameObject& lifted = GetGameObject();
    // Must be read before HighlightObject: RemovePointer strips the object only when it had no
    // canvas of its own beforehand.
    _liftAddedCanvas = lifted.GetComponent<Runtime::Canvas>() == nullptr;
    _pointers->HighlightObject(&lifted, HighlightSortingOrder);
    _lifted = Runtime::Ref<Runtime::GameObject>(&lifted);
    _pointer = _pointers->SpawnPointer(Runtime::Vector3{0, 0, 0}, true);
    Runtime::RectTransform* hand = _pointer ? _pointer->PointerTransform() : nullptr;
    // Without a hand the screen stays lifted until RemovePointer.
    if (!hand) return;
    hand->SetLocalPosition(UIPointerController::GetCenter(target.GetTransform(), *hand));
    _pointer->MoveHandVertically();
    _pointer->FadePointerInTween(PointerFadeSeconds);
}

// Each part is undone only if it is held and is then cleared, so a second call changes nothing.
// The manager is released last because it is needed to undo the highlight.
void FtueOnboardingBidScreen::RemovePointer() {
    if (_pointer) {
        _pointer->Dismiss();
        _pointer.reset();
    }
    if (Runtime::GameObject* lifted = _lifted.Get(); lifted && _pointers) {
        _pointers->DeHighlightObject(lifted);
        if (_liftAddedCanvas) _pointers->StripObject(lifted);
    }
    _lifted = Runtime::Ref<Runtime::GameObject>();
    _pointers.reset();
}

void FtueOnboardingBidScreen::FillTexts() {
    Write(titleText, titleString);
    Write(playButtonText, playString);
    FillScreenTexts(RoundScore());
}

void FtueOnboardingBidScreen::ShowImpl() {
    FtuePopupBase::ShowImpl();
    // Without an entrance to wait for, the hand points at once.
    if (!popupTransitionEffects.Get()) PointAtPlayButton();
    const ContextPtr context = CurrentContext();
    if (!context) return;
    std::int32_t target = 0;
    try {
        if (!context->TryGetAs(FtueService::onboardingBidTargetKey, target)) return;
    } catch (const std::exception& error) {
        Runtime::PlatformLog::Error("FtueOnboardingBidScreen '" + GetGameObject().Name() +
                                    "': the bid target in its context is unreadable (" + error.what() +
                                    "); no player bid is written");
        return;
    }
    const std::int32_t teamBids = IUIHelper::Instance()->playerTeamData().bids;
    // Reached only when the context held a readable target; otherwise the method has already
    // returned and no bid is written.
    context->Set(FtueService::onboardingPlayerBidTargetKey, PlayerBidTarget(target, teamBids));
}

void FtueOnboardingBidScreen::Play() {
    // A second tap while the screen is closing is ignored.
    if (IsDestroyed() || IsClosing()) return;
    CloseAsVoid();
}

std::int32_t FtueOnboardingBidScreen::RoundScore() const {
    if (auto service = GameSystems::TryGet<IFtueService>()) return service->GetOnboardingRoundScore();
    Runtime::PlatformLog::Error("FtueOnboardingBidScreen '" + GetGameObject().Name() +
                                "': no onboarding service is registered; the texts show the default target " +
                                std::to_string(FtueService::DefaultOnboardingRoundScore));
    return FtueService::DefaultOnboardingRoundScore;
}

}  // namespace Tarnwick::Spades
