/*
 * Builds a pulsating and a plain highlight action in Start, and lets the remote setting choose
 * between them each time a highlight is started or stopped. Only the avatar of seat 0 listens for
 * the highlight notifications. The turn mark is separate: ShowTurn fades its own image and keeps
 * its own state. OnDestroy removes the observers and stops both actions.
 */
#include "hud/effects/AvatarHighlightController.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "foundation/core/NotificationManager.h"
#include "table/IAvatarWidget.h"
#include "hud/effects/HudRemoteSettings.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Image.h"
#include "ui/actions/HighlightObjectAction.h"
#include "ui/actions/PulsatingHighlightObjectAction.h"

namespace Tarnwick::Spades {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has. The
    // casts are needed since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool AvatarHighlightController::UsesPulsatingHighlight() {
    return EqualsIgnoringCase(HudRemoteSettings::ReadString(std::string(HighlightTypeVariable), "Highlight"),
                              PulsatingType);
}

Runtime::Task<> AvatarHighlightController::Start() {
    _rectTransform = &GetTransform();
    if (!_image) _image = Runtime::Ref<Runtime::Image>(GetGameObject().GetComponent<Runtime::Image>());
    _avatarWidget = Runtime::Ref<IAvatarWidget>(GetGameObject().GetComponentInParent<IAvatarWidget>(true));
    Runtime::Image* image = _image.Get();
    // Leaving here means neither action exists and no observer is added, so Highlight and
    // Dehighlight find a null action and do nothing.
    if (!image) {
        Runtime::PlatformLog::Error("AvatarHighlightController on '" + GetGameObject().Name() +
                                    "': no image to light up");
        return {};
    }
    auto pulsating = std::make_shared<PulsatingHighlightObjectAction>(
        GetTransform(), *image, nullptr, nullptr, _pulsatingHighlightCts,
        PulsatingHighlightParameters(1, 0.25f, 2, 2, 1, 1.1f, 0.25f));
    pulsating->SetOwner(*this);
    _showPulsatingHighlightAction = pulsating;
    auto plain = std::make_shared<HighlightObjectAction>(*image, nullptr, nullptr, _highlightCts,
                                                         HighlightParameters(1, 0.25f, 2, 2, 1));
    plain->SetOwner(*this);
    _showHighlightAction = plain;

    // Other seats, and an object without an avatar widget above it, still get their actions but do
    // not react to the notifications.
    if (auto* widget = _avatarWidget.Get(); widget && widget->SeatNumber() == 0) {
        NotificationManager::AddObserver(std::string(HighlightNotification), *this,
                                         [this](const NotificationPtr&) { Highlight(); });
        NotificationManager::AddObserver(std::string(DehighlightNotification), *this,
                                         [this](const NotificationPtr&) { Dehighlight(); });
        // Remembered so that OnDestroy removes observers only where they were added.
        _listening = true;
    }
    return {};
}

ISceneObjectAction* AvatarHighlightController::ChosenAction() const {
    // Null until Start has built the actions, which is why both callers test the result.
    return UsesPulsatingHighlight() ? _showPulsatingHighlightAction.get() : _showHighlightAction.get();
}

void AvatarHighlightController::Highlight() {
    if (ISceneObjectAction* action = ChosenAction()) _running = action->Execute();
}

void AvatarHighlightController::Dehighlight() {
    if (ISceneObjectAction* action = ChosenAction()) action->StopExecute();
}

void AvatarHighlightController::ShowTurn(bool isTurn) {
    Runtime::Image* image = turnImage.Get();
    // A repeated call with the same state returns early, so it does not restart a running fade.
    // Without an image the state is left unchanged, and a later call with the same value can still
    // take effect.
    if (!image || isTurn == _showingTurn) return;
    _showingTurn = isTurn;
    // A mark still fading in when the turn moves on turns back from where it is.
    _turnFade.Kill(false);
    // The fade takes the full TurnFadeSeconds whatever the starting alpha: going from 0.5 to 0
    // lasts as long as going from 1 to 0.
    _turnFade = Runtime::Tweens::Fade(*image, isTurn ? 1.0f : 0.0f, TurnFadeSeconds);
}

void AvatarHighlightController::OnDestroy() {
    if (_listening) NotificationManager::RemoveObserver(this);
    // Both, rather than the one the remote configuration names now: it may have changed since the start.
    for (const auto& action : {_showPulsatingHighlightAction, _showHighlightAction})
        if (action) action->StopExecute();
}

}  // namespace Tarnwick::Spades
