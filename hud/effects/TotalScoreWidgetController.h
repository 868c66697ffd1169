#pragma once

#include <memory>
#include <string_view>

#include "foundation/assets/ObjectReference.h"
#include "foundation/core/Notification.h"
#include "table/ITotalScoreWidget.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Button;
class Text;
}  // namespace Runtime

namespace Tarnwick::GameAsset {
class IAssetInstantiator;
class IGameAssetData;
}  // namespace Tarnwick::GameAsset

namespace Tarnwick::Spades {

class TotalScoreInfoWidgetController;

// The small widget beside the team widgets that shows both teams' game totals. When the remote
// configuration allows it ("totalScoreWidget.showPopupOnTap"), a tap drops down a panel with the round
// and both totals over the target; the tap is off from the end of a round until the bidding is over.
class TotalScoreWidgetController : public ITotalScoreWidget {
public:
    static constexpr std::string_view ShowPopupOnTapVariable = "totalScoreWidget.showPopupOnTap";
    static constexpr std::string_view InfoWidgetId = "Widget.TotalScoreInfo";
    static constexpr double AppearDuration = 0.4;
    static constexpr double ArrowDuration = 0.2;

    // Template values.
    Runtime::Ref<Runtime::Text> playerTotalScoreText;
    Runtime::Ref<Runtime::Text> opponentTotalScoreText;
    Runtime::Ref<Runtime::Button> tappableButton;
    // Optional: turned over while the panel is open.
    Runtime::Ref<Runtime::GameObject> widgetArrow;

    // Read when the widget is made.
    bool showPopupOnTap = false;

    void InitializeWidget() override;
    void SetPlayerScores(const NotificationPtr& notification = nullptr);
    void ResetWidget(const NotificationPtr& notification = nullptr);
    void DisableAndCloseWidget(const NotificationPtr& notification = nullptr);
    void EnableWidgetButton(const NotificationPtr& notification = nullptr);
    // Opens the panel or closes the open one; a tap while either runs does nothing.
    void ToggleInfoWidget();
    void RotateArrowUp();
    void RotateArrowDown();

    // The open panel, or null.
    TotalScoreInfoWidgetController* OpenPanel() const { return totalScoreInfoWidgetController.Get(); }
    bool IsAnimating() const { return isAnimating; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    Runtime::Task<> RunToggle();
    void ResolveInfoWidgetTemplate();
    void RotateArrow(float degrees);

    std::shared_ptr<GameAsset::IAssetInstantiator> assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> gameAssetDataHolder;
    GameAsset::ObjectReferencePtr totalScoreInfoWidgetTemplate;
    Runtime::Ref<TotalScoreInfoWidgetController> totalScoreInfoWidgetController;
    bool isAnimating = false;
    Runtime::Task<> _toggling;
};

}  // namespace Tarnwick::Spades
