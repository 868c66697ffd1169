#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dailydeal/table/FixedText.h"
#include "dailydeal/table/ScoreBoardWidgetBase.h"
#include "runtime/core/Subscription.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Ref.h"
#include "ui/markers/RectRef.h"

namespace Runtime {
class Image;
class ParticleSystem;
class Text;
}  // namespace Runtime

namespace Tarnwick {
class IDailyDealService;
}

namespace Tarnwick::Spades {

class PopupManager;

// A daily deal's scoreboard at the table: the team's tricks over its bid, the stamp the deal can earn
// (jeweled for a deal of today, regular for a past day's), a shine that sweeps across it, and a tap
// that explains the deal's score. Main thread.
class DailyDealScoreBoardWidget : public ScoreBoardWidgetBase {
public:
    static constexpr const char* ScorePopupId = "Popup.DailyDealScoreContextualPopup";
    static constexpr float SlidTextX = 50;
    static constexpr float ShinerStartX = -250;
    static constexpr float ShinerEndX = 250;

    // Template values.
    Runtime::Ref<Runtime::Text> dailyDealText;
    RectRef dailyStampTransform;
    Runtime::Ref<Runtime::Image> dailyStampImage;
    std::shared_ptr<const Runtime::Sprite> regularStampImage;
    std::shared_ptr<const Runtime::Sprite> jeweledStampImage;
    RectRef shinerImage;                         // optional
    Runtime::Ref<Runtime::ParticleSystem> sparkles;  // optional
    // The board's caption, in the selected language.
    std::vector<FixedText> fixedTexts;

    void SetDailyDealText(std::string text);
    void ShowDailyStamp();
    void HideDailyStamp();
    void SlideTextToRight();
    void AnimateShinerMovement();
    void SetAsBidMet() { SetBidMet(); }
    RectRef GetDailyStampTransform() const { return dailyStampTransform; }
    void HandleButtonClick();

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<IDailyDealService> _dailyDealService;
    Runtime::Ref<PopupManager> _popupManager;
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades
