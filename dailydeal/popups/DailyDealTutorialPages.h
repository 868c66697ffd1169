#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "dailydeal/IDailyDealService.h"
#include "dailydeal/popups/DailyDealPopupSupport.h"
#include "runtime/core/Subscription.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The first page of the daily deal's tutorial: how a deal is won, by the event the deal is judged at
// (the team meeting its bid, or the round's end) as the daily deal service reads it.
class DailyDealTutorialPage1 : public Runtime::Component {
public:
    // --- Template values ---
    Runtime::Ref<Runtime::Text> descText;
    LocalizedString dailyDealBidMetDescription;
    LocalizedString dailyDealRoundOverDescription;

protected:
    void Awake() override;

private:
    void Apply();

    // The description shown; none leaves the text as the template wrote it.
    LocalizedString* _shown = nullptr;
    Runtime::Subscription _languageChanged;
};

// The third page: the month's trophies, three cups (bronze, silver, gold) or one medal, as
// "dailyCalendar.trophyCount" says; any other count leaves the page as the template made it.
class DailyDealTutorialPage3 : public Runtime::Component {
public:
    // --- Template values ---
    Runtime::Ref<Runtime::Image> tutorialImage;
    std::shared_ptr<const Runtime::Sprite> oneTrophySprite;
    std::shared_ptr<const Runtime::Sprite> threeTrophiesSprite;
    Runtime::Ref<Runtime::Text> trophyDescription;
    LocalizedString oneTrophyDescLocKey;
    LocalizedString threeTrophiesDescLocKey;

protected:
    void Awake() override;

private:
    void Apply();

    LocalizedString* _shown = nullptr;
    Runtime::Subscription _languageChanged;
};

// "Popup.DailyDealTutorial": the three pages on one panel, with a close button.
class DailyDealTutorialPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.DailyDealTutorial";

    // --- Template values ---
    DailyDealPopupSupport::LocalizedTexts fixedTexts;

    void ClosePopup() {
        if (!IsClosing()) CloseAsVoid();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void DoDestroy() override;

private:
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades
