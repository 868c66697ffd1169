#pragma once

#include <memory>
#include <string_view>

#include "dailydeal/DailyDealGameData.h"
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

// Shown after a won deal: the stamp the deal earned and the tricks the team took over the deal's
// target. Its context holds the judged record under "dailyDealGameData"; its button closes it, and the
// lifecycle's close handler then opens the calendar, which lands the stamp (and plays any trophy the
// stamp earned).
class DailyDealVictoryPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.DailyDealVictoryPopup";
    static constexpr std::string_view GameDataKey = "dailyDealGameData";
    static constexpr std::string_view StampGrantedNotification = "DailyDealStampGranted";

    // --- Template values ---
    Runtime::Ref<Runtime::Image> _stampImage;
    Runtime::Ref<Runtime::Button> _ctaButton;
    Runtime::Ref<Runtime::Text> _scoreText;
    std::shared_ptr<const Runtime::Sprite> _stampSprite;         // a past day's deal
    std::shared_ptr<const Runtime::Sprite> _jeweledStampSprite;  // today's deal
    DailyDealPopupSupport::LocalizedTexts fixedTexts;

    // The record of the context; null before the show or without one.
    const std::shared_ptr<DailyDealGameData>& GameData() const { return dailyDealGameData; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ShowImpl() override;
    void DoDestroy() override;

private:
    void ApplyStamp();

    std::shared_ptr<DailyDealGameData> dailyDealGameData;
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades
