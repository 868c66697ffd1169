#pragma once

#include <memory>
#include <string_view>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace Runtime {
class Image;
class RectTransform;
}  // namespace Runtime

namespace Tarnwick::Spades {

class IAvatarWidget;
class ISceneObjectAction;

// Lights up the player's avatar while it is the player's turn: "HighlightPlayerAvatar" starts the blink
// (or the blink with a pulse, by the remote "playerTurn.hightLight.type"), "DehighlightPlayerAvatar"
// stops it. Only the avatar of seat 0 listens. Every seat's avatar also carries a steady turn mark that
// the table moves from seat to seat as each one is to bid or play.
class AvatarHighlightController : public Runtime::Component {
public:
    static constexpr std::string_view HighlightNotification = "HighlightPlayerAvatar";
    static constexpr std::string_view DehighlightNotification = "DehighlightPlayerAvatar";
    static constexpr std::string_view HighlightTypeVariable = "playerTurn.hightLight.type";
    static constexpr std::string_view PulsatingType = "PulsatingHighlight";

    // Template values: the image that lights up (this object's own when none is set).
    Runtime::Ref<Runtime::Image> _image;
    // Template value: the steady mark of the seat to act, hidden while another seat acts.
    Runtime::Ref<Runtime::Image> turnImage;
    static constexpr double TurnFadeSeconds = 0.15;

    void ShowTurn(bool isTurn);
    bool IsShowingTurn() const { return _showingTurn; }

    // Whether the remote configuration asks for the pulsating highlight now.
    static bool UsesPulsatingHighlight();
    bool IsListening() const { return _listening; }

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    ISceneObjectAction* ChosenAction() const;
    void Highlight();
    void Dehighlight();

    Runtime::RectTransform* _rectTransform = nullptr;
    Runtime::Ref<IAvatarWidget> _avatarWidget;
    std::shared_ptr<ISceneObjectAction> _showPulsatingHighlightAction;
    std::shared_ptr<ISceneObjectAction> _showHighlightAction;
    std::shared_ptr<Runtime::CancellationTokenSource> _pulsatingHighlightCts =
        std::make_shared<Runtime::CancellationTokenSource>();
    std::shared_ptr<Runtime::CancellationTokenSource> _highlightCts =
        std::make_shared<Runtime::CancellationTokenSource>();
    Runtime::Task<> _running;
    bool _listening = false;
    bool _showingTurn = false;
    Runtime::Tween _turnFade;
};

}  // namespace Tarnwick::Spades
