#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dailydeal/DailyDealGameData.h"
// Before the popup interface, whose instant form ends with a completed task.
#include "runtime/core/TaskCompletionSource.h"
#include "dailydeal/IDailyDealPopup.h"
#include "dailydeal/table/FixedText.h"
#include "foundation/core/Context.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class PopupTransitionEffects;

// The bid screen of a daily deal: the deal fixes the bid, so the screen shows the deal's date, the
// stamp it can earn (jeweled for a deal of today, regular for a past day's), the team's bid target with
// a difficulty banner for a high one, and one button that places the bid. A view of the game scene
// that shows and hides itself; the human player reaches it through `Link`. Main thread.
class DailyDealPopup : public Runtime::Component {
public:
    static constexpr const char* DailyDealGameDataKey = "dailyDealGameData";
    static constexpr const char* BannerMinBidVariable = "dailyDeal.difficultyBannerMinBid";
    static constexpr std::int32_t DefaultBannerMinBid = 9;

    // Template values.
    Runtime::Ref<Runtime::Button> _ctaButton;
    Runtime::Ref<PopupTransitionEffects> _popupTransitionEffects;
    Runtime::Ref<Runtime::GameObject> _DifficultyBanner;
    Runtime::Ref<Runtime::Image> _stampImage;
    Runtime::Ref<Runtime::Text> _dateText;
    Runtime::Ref<Runtime::Text> _bidAmountText;
    std::shared_ptr<const Runtime::Sprite> normalSpade;
    std::shared_ptr<const Runtime::Sprite> jeweledSpade;
    // The screen's other texts (the caption, the banner, the button), in the selected language.
    std::vector<FixedText> fixedTexts;
    // Where the banner's threshold comes from; the remote configuration unless set.
    std::function<std::int32_t()> bannerMinBidSource;

    std::int32_t _trueBidValue = 0;
    std::int32_t _bidTarget = 0;
    std::shared_ptr<const DailyDealGameData> _dailyDealGameData;
    ContextPtr _currentContext;
    std::function<void()> _onClose;

    // Ends when the show transition has; the bid comes later, through `onCloseAction`.
    Runtime::Task<> ShowPopup(ContextPtr context, std::function<void()> onCloseAction);
    void PlaceBid();
    Runtime::Task<> Close();
    void LocalizePopup();
    bool IsOpen() const { return _isOpen; }

    // The human player's handle on a screen of the scene. A screen that is gone by the time it is
    // asked places the bid at once, as a game without the screen does, and says so in the log.
    class Link final : public IDailyDealPopup {
    public:
        explicit Link(DailyDealPopup& screen) : _screen(&screen) {}
        Runtime::Task<> ShowPopup(ContextPtr context, std::function<void()> onClose) override;
        DailyDealPopup* Screen() const { return _screen.Get(); }

    private:
        Runtime::Ref<DailyDealPopup> _screen;
    };

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::int32_t BannerMinBid() const;
    void ReadRecord();

    Runtime::Subscription _languageChanged;
    bool _isOpen = false;
};

}  // namespace Tarnwick::Spades
