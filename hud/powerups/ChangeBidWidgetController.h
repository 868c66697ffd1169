#pragma once

#include <memory>

#include "hud/powerups/ChangeBidButtonControllerBase.h"
#include "runtime/core/CancellationTokenSource.h"

namespace Tarnwick::GameAsset {
class IAssetInstantiator;
class IGameAssetData;
}  // namespace Tarnwick::GameAsset

namespace Tarnwick::Spades {

// The Change Bid offer on the table: it waits off screen for the whole game, slides in (1 s) on
// "ChangeBidButtonShow" as the last trick starts and out (0.5 s) on "ChangeBidButtonHide", which the
// bid change itself posts. The label is written at each show, so it quotes the tricks of that moment.
//
// The widget's anchors are its place on screen: the slide-in brings its anchored position to (0, 0),
// and the slide-out takes it half its width further out than where the template left it.
class ChangeBidWidgetController : public ChangeBidButtonControllerBase {
public:
    static constexpr const char* ChangeBidTutorialKey = "PowerUps.Tutorial.ChangeBid";
    static constexpr const char* TutorialNotification = "ChangeBidTutorialTime";
    static constexpr float ShowSeconds = 1.0f;
    static constexpr float HideSeconds = 0.5f;

    // True once the slide-in has finished, false again as the slide-out starts. The change-bid tutorial
    // waits for it before it points at the widget.
    bool IsShowAnimationCompleted() const { return _isShowAnimationCompleted; }

    void OnShowButton(const NotificationPtr& notification) override;
    // A hide during the slide-in ends the slide-in where it is first; a hide without a show slides out
    // from wherever the widget is.
    void OnHideButton(const NotificationPtr& notification) override;
    // The library and the data rows carry out the change; the widget leaves on the hide that follows.
    void OnExecutePowerUpImmediate(const NotificationPtr&) override {}

    // The tutorial's view, under the widget; null when none was made.
    Runtime::GameObject* Tutorial() const { return _tutorial.Get(); }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    void OnTutorial();
    void SetInteractable(bool interactable);
    void Log(const char* text);

    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    Runtime::Ref<Runtime::GameObject> _rectTransform;
    using Source = std::shared_ptr<Runtime::CancellationTokenSource>;
    Source _showButtonCts = std::make_shared<Runtime::CancellationTokenSource>();
    Source _hideButtonCts = std::make_shared<Runtime::CancellationTokenSource>();
    Runtime::Ref<Runtime::GameObject> _tutorial;
    bool _isShowAnimationCompleted = false;
};

}  // namespace Tarnwick::Spades
