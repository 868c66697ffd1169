#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dailydeal/DailyDealGameLifecycleController.h"
#include "dailydeal/IDailyDealService.h"
#include "dailydeal/popups/DailyDealPopupSupport.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/math/Vector3.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Dovrekant::Application::Configuration {
class RemoteConfigService;
}

namespace Tarnwick::Spades {

// Shown after a lost deal: the stamp at stake breaking under a red cross, the tricks the team took over
// the deal's target, a footer that says whether they were too many or too few, and two buttons. The
// choice goes back to the lifecycle under "actionOnPopupDismiss" in the popup's context: the close
// button writes the remote "dailyDeal.resultDismissBehavior" as an action (back to the table, or to
// the calendar), the play-again button a new attempt of the same day.
class DailyDealFailPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.DailyDealFailPopup";
    static constexpr std::string_view ActionOnPopupDismiss = "actionOnPopupDismiss";
    static constexpr std::string_view DismissBehaviorVariable = "dailyDeal.resultDismissBehavior";
    static constexpr std::string_view DefaultDismissBehavior = "gameplay";

    using OnDismissActions = DailyDealGameLifecycleController::FailDismissAction;

    // --- Template values ---
    LocalizedString tooManyTricksLocKey;
    LocalizedString tooFewTricksLocKey;
    Runtime::Ref<Runtime::Text> scoreText;
    Runtime::Ref<Runtime::Text> footerText;
    Runtime::Ref<Runtime::GameObject> stampWhole;
    Runtime::Ref<Runtime::GameObject> stampBroken;
    Runtime::Ref<Runtime::GameObject> redCross;
    Runtime::Ref<Runtime::Image> stampBrokenImageLeft;
    Runtime::Ref<Runtime::Image> stampBrokenImageRight;
    Runtime::Ref<Runtime::Image> stampWholeImage;
    Runtime::Ref<Runtime::Image> redCrossImage;
    Runtime::Ref<Runtime::Image> scoreContainerImage;
    Runtime::Ref<Runtime::Button> closeButton;
    Runtime::Ref<Runtime::Button> playAgainButton;
    std::shared_ptr<const Runtime::Sprite> stampBrokenJeweledLeft;
    std::shared_ptr<const Runtime::Sprite> stampBrokenJeweledRight;
    std::shared_ptr<const Runtime::Sprite> stampBrokenRegularLeft;
    std::shared_ptr<const Runtime::Sprite> stampBrokenRegularRight;
    std::shared_ptr<const Runtime::Sprite> stampWholeJeweled;
    std::shared_ptr<const Runtime::Sprite> stampWholeRegular;
    Runtime::Vector3 scorePunchAnimScale{-0.05f, -0.05f, -0.05f};
    float scorePunchAnimDuration = 0.1f;
    float redCrossScaleAnimDuration = 0.2f;
    float stampMoveAnimDuration = 0.2f;
    std::int32_t animationStartDelay = 500;  // ms
    // Where the broken halves come to rest (local x): a little apart.
    float stampLeftHalfRestX = -8;
    float stampRightHalfRestX = -5;
    DailyDealPopupSupport::LocalizedTexts fixedTexts;

    // Captured when the popup is made.
    std::int32_t TricksTaken() const { return tricksTaken; }
    std::int32_t BidTarget() const { return bidTarget; }
    // True once the stamp lies broken and its halves have started apart.
    bool BreakAnimationDone() const { return _broken; }

    // The remote dismiss behaviour as an action: "gameplay" and "calendar" in any letter case (the
    // member names and numbers the daily deal service reads the variable by); none for any other text.
    static std::optional<OnDismissActions> DismissActionFor(std::string_view behaviour);

    Runtime::Task<> HandleCloseButtonClick();
    Runtime::Task<> HandlePlayAgainButtonClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    Runtime::Task<> Start() override;
    void DoDestroy() override;

private:
    void LocalizeFooter();
    void SetAsJeweled();
    void SetAsRegular();
    void SetStampSprites(const std::shared_ptr<const Runtime::Sprite>& left,
                         const std::shared_ptr<const Runtime::Sprite>& right,
                         const std::shared_ptr<const Runtime::Sprite>& whole);
    void WriteAction(OnDismissActions action);
    std::string ReadDismissBehavior() const;
    Runtime::Task<> PlayBreakAnimation();

    std::shared_ptr<IDailyDealService> dailyDealService;
    std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> remoteConfigService;
    std::int32_t tricksTaken = 0;
    std::int32_t bidTarget = 0;
    bool _broken = false;
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades
