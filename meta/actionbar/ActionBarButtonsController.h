#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Notification.h"
#include "runtime/core/Task.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/util/EnumNames.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::GameAsset {
class IAssetInstantiator;
class IGameAssetData;
}  // namespace Tarnwick::GameAsset

namespace Tarnwick::Spades {

class ActionBarIcon;

// The row of feature buttons under the table. Which buttons it shows, and in which order, is a remote
// list of button names; they are made one per frame from their widget templates. The Games button
// slides the games bar up above the row and back, and holds card play while the bar is up.
class ActionBarButtonsController : public Runtime::Component {
public:
    enum class ActionBarButtons { Games = 0, Goals = 1, NewGame = 2, Tiers = 3, Rings = 4, Leagues = 5, Calendar = 6 };

    static constexpr const char* ButtonsVariable = "actionBar.buttons";
    static constexpr const char* DefaultButtons = R"(["Games","NewGame"])";
    static constexpr const char* LogCategory = "ActionBar";

    static constexpr const char* gamesButtonKey = "Widget.ActionBarButton.Games";
    static constexpr const char* goalsButtonKey = "Widget.ActionBarButton.Goals";
    static constexpr const char* newGameButtonKey = "Widget.ActionBarButton.NewGame";
    static constexpr const char* tiersButtonKey = "Widget.ActionBarButton.Tiers";
    static constexpr const char* ringsButtonKey = "Widget.ActionBarButton.Rings";
    static constexpr const char* leaguesButtonKey = "Widget.ActionBarButton.Leagues";
    static constexpr const char* calendarButtonKey = "Widget.ActionBarButton.Calendar";

    static constexpr const char* PopupOpenedNotification = "PopupOpened";
    static constexpr const char* CardDealtNotification = "CardDealt";
    static constexpr const char* BiddingStartNotification = "BiddingStart";

    // Template values.
    RectRef buttonsContainer;
    std::int32_t maximumButtons = 5;
    Runtime::Ref<Runtime::GameObject> gamesBar;
    float fadeDuration = 0.2f;
    float moveDuration = 0.2f;
    float moveAmount = 50;
    // Called for each button as it is made, after its own template has built it: the screen that hosts
    // the bar adds what lives above this folder (the tap analytics).
    std::function<void(ActionBarButtons, Runtime::GameObject& widget)> onButtonCreated;

    // At run time.
    std::map<ActionBarButtons, std::string> buttonLookup;
    Runtime::Vector3 originalPosition;
    Runtime::Ref<ActionBarIcon> gamesButtonInstance;

    // Builds the button row; started when the controller wakes, awaited by nobody.
    Runtime::Task<> Initialize();
    // Makes the buttons of `buttonNames` (already free of repeats), one per frame, at most
    // maximumButtons of them; a name that is no button is logged and skipped.
    Runtime::Task<> InstantiateButtons(std::vector<std::string> buttonNames);

    // Opens or closes the games bar; a tap while it moves does nothing.
    void ToggleGamesBar();
    // Closes the games bar when it is up, even in the middle of its move.
    void CloseGamesBar(const NotificationPtr& notification = nullptr);
    // The Games button's icon unlocked or locked; nothing without a Games button.
    void EnableGamesButton(const NotificationPtr& notification = nullptr);
    void DisableGamesButton(const NotificationPtr& notification = nullptr);

    // True once the row is built (or its building failed).
    bool IsInitialized() const { return _initialized; }
    // The buttons made so far, in order.
    const std::vector<Runtime::Ref<Runtime::GameObject>>& Buttons() const { return _buttons; }
    bool IsGamesBarMoving() const { return _moveTween.IsActive(); }

    // The names of a remote list of names: a JSON array of strings, each name once at its first place.
    // None when the text is anything else.
    static std::optional<std::vector<std::string>> ParseNameList(std::string_view text);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void MoveGamesBarDown();
    void Log(const std::string& text, bool error) const;

    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    std::vector<Runtime::Ref<Runtime::GameObject>> _buttons;
    Runtime::Tween _moveTween;
    Runtime::Tween _fadeTween;
    bool _initialized = false;
    bool _holdsPlayLock = false;
    bool _closing = false;
    bool _observing = false;
};

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::ActionBarButtonsController::ActionBarButtons,
                   "Tarnwick.Spades.ActionBarButtonsController.ActionBarButtons", Games, Goals, NewGame, Tiers, Rings,
                   Leagues, Calendar)
