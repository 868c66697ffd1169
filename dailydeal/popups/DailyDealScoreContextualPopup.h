#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "dailydeal/IDailyDealService.h"
#include "dailydeal/popups/DailyDealPopupSupport.h"
#include "runtime/core/Subscription.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// Opened from the daily deal's scoreboard: explains the stamp the deal being played is worth, the
// jeweled one for today's deal and the regular one for a past day's. No context.
class DailyDealScoreContextualPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.DailyDealScoreContextualPopup";

    // --- Template values ---
    Runtime::Ref<Runtime::Image> stampImage;
    std::shared_ptr<const Runtime::Sprite> stampRegularSprite;
    std::shared_ptr<const Runtime::Sprite> stampJeweledSprite;
    // The stamp's name under its picture, by the stamp shown.
    Runtime::Ref<Runtime::Text> stampNameText;
    std::string stampRegularNameKey;
    std::string stampJeweledNameKey;
    Runtime::Ref<Runtime::Button> closeButton;
    DailyDealPopupSupport::LocalizedTexts fixedTexts;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ShowImpl() override;
    void DoDestroy() override;

private:
    void ApplyTexts();

    std::shared_ptr<IDailyDealService> dailyDealService;
    // The name key of the stamp shown; empty until the stamp is chosen.
    std::string _stampNameKey;
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades
