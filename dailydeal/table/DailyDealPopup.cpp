/*
 * Runs the bid screen from opening to the placed bid, with the context as the channel to the
 * player. ShowPopup reads the record and target from the context, works out the bid to place and
 * shows the screen. The button calls PlaceBid, which writes the chosen bid into the context, and
 * Close then runs the caller's callback and hides the screen. The callback is taken out of its
 * member before it is called, so it runs at most once per show.
 */
#include "dailydeal/table/DailyDealPopup.h"

#include <algorithm>
#include <string>

#include "dailydeal/DealStamp.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/MonthLocalizationKeys.h"
#include "ui/popups/effects/PopupTransitionEffects.h"

namespace Tarnwick::Spades {

namespace {

constexpr const char* LogPrefix = "DailyDealPopup: ";
constexpr const char* DateLocKey = "dailyDealBid_date";

std::string Text(std::string_view key, const LocParameters& parameters = {}) {
    if (const LocalizationManager* texts = LocalizationManager::Instance())
        return texts->GetTextFromLocId(key, parameters);
    return LocalizationManager::Localize(key, parameters);
}

// The deal's record as the bid context carries it: shared, or as a plain record.
std::shared_ptr<const DailyDealGameData> RecordIn(const ContextPtr& context) {
    // A shared record is returned as it is, even when it is null. A plain record is copied, so the
    // result does not depend on the context staying alive.
    const Value* value = context ? context->Find(DailyDealPopup::DailyDealGameDataKey) : nullptr;
    if (!value) return nullptr;
    std::shared_ptr<DailyDealGameData> shared;
    if (value->TryCast(shared)) return shared;
    if (const auto* record = value->RecordIf<DailyDealGameData>()) return std::make_shared<DailyDealGameData>(*record);
    return nullptr;
}

}  // namespace

// --- Life ---

void DailyDealPopup::Awake() {
    if (Runtime::Button* button = _ctaButton.Get()) button->OnClick().Subscribe(*this, [this] { PlaceBid(); });
}

void DailyDealPopup::OnEnable() {
    // The date follows the language while the screen shows.
    if (LocalizationManager* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] {
            FixedText::WriteAll(fixedTexts);
            // The fixed texts can be rewritten at any time, but the date needs a record, so a
            // change before the first show stops here.
            if (!_currentContext || !_currentContext->Contains(DailyDealGameDataKey)) return;
            ReadRecord();
            LocalizePopup();
        });
}

void DailyDealPopup::OnDisable() { _languageChanged = Runtime::Subscription(); }

void DailyDealPopup::OnDestroy() {
    _languageChanged = Runtime::Subscription();
    // The human player may still be waiting on this screen: it learns that no bid came, and asks again
    // through its link, which then places the bid without a screen.
    if (_isOpen) {
        // The flag and the member are cleared before the call, so a callback that comes back to
        // this screen finds it closed with nothing left to run.
        _isOpen = false;
        auto onClose = std::move(_onClose);
        _onClose = nullptr;
        if (onClose) onClose();
    }
}

// --- Flow ---

Runtime::Task<> DailyDealPopup::ShowPopup(ContextPtr context, std::function<void()> onCloseAction) {
    // The steps below dereference the context, so a null one is replaced by a fresh one.
    _currentContext = context ? std::move(context) : MakeContext();
    _onClose = std::move(onCloseAction);
    _isOpen = true;
    FixedText::WriteAll(fixedTexts);

    if (_currentContext->Contains(DailyDealGameDataKey)) {
        ReadRecord();
        LocalizePopup();
    }

    std::int32_t placed = 0;
    if (IDailyDealPopup::TryGetPlacedBid(*_currentContext, placed)) {
        // The target shown is one above the bid placed: a placed bid of 4 shows a target of 5. If
        // the minimum is 5, the bid is raised to 5, which no longer equals 5 - 1, so the change is
        // logged while the screen still shows 5.
        _bidTarget = placed + 1;
        // The board takes only a bid within the round's range: a target outside it places the nearest.
        std::int32_t minimum = 0, maximum = 0;
        const Value* low = _currentContext->Find("minimum");
        const Value* high = _currentContext->Find("maximum");
        if (low && low->TryConvert(minimum) && placed < minimum) placed = minimum;
        // A maximum below the minimum is ignored. When the context gives no minimum it counts as 0
        // here, so a negative maximum has no effect either.
        if (high && high->TryConvert(maximum) && maximum >= minimum && placed > maximum) placed = maximum;
        if (placed != _bidTarget - 1)
            Runtime::PlatformLog::Error(std::string(LogPrefix) + "the target " + std::to_string(_bidTarget) +
                                        " asks for a bid outside the round's range; " + std::to_string(placed) +
                                        " is placed");
        // Kept in the member for PlaceBid, which writes this same value as the chosen bid when the
        // button is pressed.
        _trueBidValue = placed;
        _currentContext->Set(IDailyDealPopup::TrueBidValueKey, _trueBidValue);
        if (Runtime::Text* amount = _bidAmountText.Get()) amount->SetText(std::to_string(_bidTarget));
        // Shown for a high target, and hidden again for a lower one: the screen serves every bid.
        if (Runtime::GameObject* banner = _DifficultyBanner.Get()) banner->SetActive(_bidTarget >= BannerMinBid());
    } else if (_currentContext->Contains(IDailyDealPopup::BidTargetKey)) {
        Runtime::PlatformLog::Error(std::string(LogPrefix) + "the bid context's \"bidTarget\" is not a usable int; "
                                    "the previous bid stays");
    }

    // With no record the regular stamp is shown.
    if (Runtime::Image* stamp = _stampImage.Get())
        stamp->SetSprite(_dailyDealGameData && DealStamp::IsJeweled(*_dailyDealGameData) ? jeweledSpade : normalSpade);
    // Close switches the button off, so each show has to switch it on again.
    if (Runtime::Button* button = _ctaButton.Get()) button->SetInteractable(true);

    // Posted once the context holds the bid and the widgets are filled, but before the show
    // transition starts.
    NotificationManager::Post(this, IDailyDealPopup::OpenedNotification, _currentContext);
    if (PopupTransitionEffects* transitions = _popupTransitionEffects.Get()) return transitions->Show();
    GetGameObject().SetActive(true);
    return {};
}

void DailyDealPopup::PlaceBid() {
    // A press that comes after the screen has closed is dropped, so it cannot overwrite the chosen
    // bid.
    if (!_isOpen || !_currentContext) return;
    // Must come before Close, which runs the callback in which the player reads this value.
    _currentContext->Set(IDailyDealPopup::ChosenKey, _trueBidValue);
    Close().Forget();
}

Runtime::Task<> DailyDealPopup::Close() {
    _isOpen = false;
    if (Runtime::Button* button = _ctaButton.Get()) button->SetInteractable(false);
    // The player reads "chosen" now; the screen hides while the table goes on.
    auto onClose = std::move(_onClose);
    // A moved-from std::function has an unspecified state, so it is set to null explicitly. Doing
    // this before the call also keeps a callback set by a new ShowPopup from being wiped.
    _onClose = nullptr;
    if (onClose) onClose();
    if (PopupTransitionEffects* transitions = _popupTransitionEffects.Get()) return transitions->Hide();
    GetGameObject().SetActive(false);
    return {};
}

void DailyDealPopup::LocalizePopup() {
    Runtime::Text* date = _dateText.Get();
    if (!date || !_dailyDealGameData) return;
    const Runtime::DateTime day = _dailyDealGameData->dateTime;
    // The short month name is localized first and then passed, with the day number, as a parameter
    // of the date text, so each language can order the two its own way.
    const std::string month = Text(MonthLocalizationKeys::GetShortMonthLocKey(day.Month()));
    date->SetText(Text(DateLocKey, {month, std::to_string(day.Day())}));
}

// The injected source wins, then the remote configuration once it is ready, then the default of 9.
// With 9, a target of 9 shows the banner and a target of 8 hides it.
std::int32_t DailyDealPopup::BannerMinBid() const {
    if (bannerMinBidSource) return bannerMinBidSource();
    using Dovrekant::Application::Configuration::RemoteConfigService;
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (!remote || !remote->IsReady()) return DefaultBannerMinBid;
    return remote->GetVariable<std::int32_t>(BannerMinBidVariable, DefaultBannerMinBid);
}

void DailyDealPopup::ReadRecord() {
    // A context without a usable record keeps the record of an earlier show.
    if (auto record = RecordIn(_currentContext)) _dailyDealGameData = std::move(record);
}

// --- Link ---

Runtime::Task<> DailyDealPopup::Link::ShowPopup(ContextPtr context, std::function<void()> onClose) {
    // The reference is resolved on each call, since the screen can be destroyed while the player
    // still holds the link.
    if (DailyDealPopup* screen = _screen.Get()) return screen->ShowPopup(std::move(context), std::move(onClose));
    Runtime::PlatformLog::Error(std::string(LogPrefix) + "the daily deal's bid screen is gone; the bid is placed "
                                "without it");
    InstantDailyDealPopup instant;
    return instant.ShowPopup(std::move(context), std::move(onClose));
}

}  // namespace Tarnwick::Spades
