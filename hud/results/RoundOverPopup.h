#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/CancellationTokenSource.h"
#include "ui/pointer/UIPointerController.h"
#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "table/IUIHelper.h"
#include "ui/localization/LocalizedString.h"
#include "ui/popups/PopupBase.h"
#include "ui/toasts/DelayedToastConfig.h"
#include "table/TableIds.h"

namespace Runtime {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class AutoTable;
class GenericToastPopup;

// The scores of the round that has just ended, shown by the table after every round but the last one and
// closed by its call to action, which starts the next round. Three columns: the player's team on the left,
// the row labels in the middle, the opponents on the right, under the round number. A contracted form
// shows only the round's points and the totals; the expanded form adds tricks over bids, bags, the nil
// bonus and the bag penalty. The player's last choice of form is kept in the key-value store
// ("defaultRoundOverExpanded") and read again by the next round's popup.
//
// Context (the board's "RoundOver" context): "config" (SpadesGameBoardConfig), "round",
// "scoreContextBySeat"; the figures themselves come from the in-game model (IUIHelper), which the table
// has fed from the same round.
class RoundOverPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = TableIds::Popups::RoundOver;
    static constexpr std::string_view ExpandedPrefsKey = "defaultRoundOverExpanded";
    static constexpr std::string_view TableStyleVariable = "roundOverPopupTable";
    static constexpr std::string_view SimplifiedTableStyle = "Simplified";
    static constexpr std::string_view UiChangeNotification = "RoundOverPopupUiChange";
    static constexpr std::string_view PointDoublerOnboardNotification = "PointDoublerRoundOverOnboard";
    static constexpr std::string_view PointDoublerUsedNotification = "PointDoublerUsed";
    static constexpr std::string_view PointDoublerUnlockedCondition = "pointDoublerUnlocked";
    static constexpr double ToggleSeconds = 0.2;

    enum Column { Left = 0, Center = 1, Right = 2 };
    enum Row { TakesBids = 0, RoundBags, NilBonus, RoundPoints, TotalBags, BagsPenalty, TotalPoints, RowCount };

    // Everything the popup reads of the game's services, gathered so that a test can hand in its own.
    struct Settings {
        // Remote "roundOverPopupTable": "Simplified" opens contracted on a fresh install.
        std::string tableStyle = std::string(SimplifiedTableStyle);
        bool pointerActive = true;
        std::int32_t pointerRoundsShown = 10;
        float pointerSpawnSeconds = 5;
        bool pointDoublerUnlocked = false;
        std::int64_t lifetimeRoundCount = 0;
        // The league pays a streak multiplier above 1 and shows its streak at round over.
        bool showWinStreakBanner = false;
        DelayedToastSources toastSources;

        static Settings FromGameSystems();
    };

    // --- Template values: layout ---
    Runtime::Ref<Runtime::GameObject> popupParent;
    Runtime::Ref<Runtime::GameObject> footer;
    Runtime::Ref<Runtime::GameObject> moreDetailsArrow;
    Runtime::Ref<AutoTable> autoTable;
    // The score counters of the two totals: (previous total, round points, target); they count the total up.
    using ScoreTicker = std::function<void(std::int32_t oldScore, std::int32_t points, std::int32_t maxScore)>;
    ScoreTicker leftScoreTicker;
    ScoreTicker rightScoreTicker;
    Runtime::Ref<Runtime::GameObject> scoreBoardMask;
    Runtime::Ref<Runtime::GameObject> ctaButton;
    Runtime::Ref<Runtime::Button> ctaButtonComponent;
    Runtime::Ref<Runtime::GameObject> widgetContainer;
    Runtime::Ref<GenericToastPopup> roundOverToastController;

    // --- Template values: heights ---
    float popupParentContractedHeight = 800;
    float popupParentExpandedHeight = 1200;
    float popupParentExpandedHeightWithBagPenalty = 1300;
    float scoreBoardMaskContractedHeight = 220;
    float scoreBoardMaskExpandedHeight = 620;
    float scoreBoardMaskExpandedHeightWithBagPenalty = 720;

    // The 21 cells by column and row, and the 14 value texts of the two team columns.
    std::array<std::array<Runtime::Ref<Runtime::GameObject>, RowCount>, 3> cells;
    std::array<Runtime::Ref<Runtime::Text>, RowCount> leftValueTexts;
    std::array<Runtime::Ref<Runtime::Text>, RowCount> rightValueTexts;
    // Gives the round-points cells their rounded top in the contracted form.
    std::shared_ptr<const Runtime::Sprite> topRoundedSprite;

    // --- Template values: texts ---
    LocalizedString headerString{"roundOver_header"};
    LocalizedString nextRoundString{"roundOver_nextRound"};
    LocalizedString moreDetailsString{"roundOver_moreDetails"};
    LocalizedString lessDetailsString{"roundOver_lessDetails"};
    LocalizedString takesBidsString{"roundOver_takesBids"};
    LocalizedString roundBagsString{"roundOver_roundBags"};
    LocalizedString nilBonusString{"roundOver_nilBonus"};
    LocalizedString roundPointsString{"roundOver_roundPoints"};
    LocalizedString totalBagsString{"roundOver_totalBags"};
    LocalizedString bagsPenaltyString{"roundOver_bagsPenalty"};
    LocalizedString totalPointsString{"roundOver_totalPoints"};
    Runtime::Ref<Runtime::Text> headerText;
    Runtime::Ref<Runtime::Text> callbackButtonText;
    Runtime::Ref<Runtime::Text> moreInfoButtonText;
    // The seven row labels of the middle column.
    std::array<Runtime::Ref<Runtime::Text>, RowCount> rowLabelTexts;

    // --- Template events ---
    Runtime::Event<> onShow;
    Runtime::Event<> onClose;
    Runtime::Event<> onMoreDetails;
    Runtime::Event<> onLessDetails;
    Runtime::Event<> onSizeChanged;

    // The services' answers; the game's own unless set.
    std::function<Settings()> settingsSource;

    // --- Operations ---
    // Contracts when expanded and expands when contracted, with sound; bound to the expand button.
    void ToggleMoreInfo();
    void ExpandPopup(double animationDuration, bool playSound);
    void ContractPopup(double animationDuration, bool playSound);
    void EnableBagPenalty();
    void DisableBagPenalty();
    void SetExpanded();
    void SetContracted();
    // Posts "RoundOverPopupUiChange" {"uiElement": "RoundOverPopup", "uiState": popupState}.
    void FireUI_ChangeEvent(const std::string& popupState);
    // Cancels the toast, raises onClose and closes; bound to the call to action.
    void ClosePopup();

    // --- State ---
    bool DefaultRoundOverExpanded() const { return _defaultRoundOverExpanded; }
    bool BagPenaltyEnabled() const { return _bagPenaltyEnabled; }
    bool IsPopupExpanded() const { return _isPopupExpanded; }
    std::int32_t GameScoreTarget() const { return _gameScoreTarget; }
    const ContextPtr& PlayerTeamContext() const { return _playerTeamContext; }
    const ContextPtr& OpponentTeamContext() const { return _opponentTeamContext; }
    // The pointing hand at the call to action, while one is shown.
    UIPointerController* Pointer() const { return _pointer.get(); }

    // The value text of a team column's row as the table writes it.
    static std::string ValueText(Row row, const TeamData& team, std::int32_t gameScoreTarget);

    ~RoundOverPopup() override;

protected:
    void ShowImpl() override;
    Runtime::Task<> Start() override;
    void DoDestroy() override;

private:
    void ReadDefaultForm();
    void StoreForm(bool expanded);
    void SetRowShown(Row row, bool shown);
    void SetRoundPointsSprite(bool rounded);
    void ResizeTo(float popupHeight, float maskHeight, double duration);
    void OnPointDoublerUsed();
    void PlaySound(std::string_view clip) const;
    Runtime::Task<> PointingHandRoutine(Settings settings);
    void StartToast(const Settings& settings);
    void ShowWinStreakBanner();

    Settings _settings;
    bool _settingsRead = false;
    bool _defaultRoundOverExpanded = false;
    bool _bagPenaltyEnabled = true;
    bool _isPopupExpanded = false;
    std::int32_t _gameScoreTarget = 0;
    ContextPtr _playerTeamContext;
    ContextPtr _opponentTeamContext;
    std::unique_ptr<Runtime::CancellationTokenSource> _roundOverToastCts;
    std::unique_ptr<UIPointerController> _pointer;
    Runtime::Tween _popupHeightTween;
    Runtime::Tween _maskTween;
    Runtime::Tween _arrowTween;
    Runtime::Tween _ctaTween;
    bool _observing = false;
};

}  // namespace Tarnwick::Spades
