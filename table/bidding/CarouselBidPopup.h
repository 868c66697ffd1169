#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "ui/themes/ThemedComponentBase.h"
#include "ui/toasts/DelayedToastConfig.h"
#include "ui/widgets/WinStreakWidgetPresetSO.h"

namespace Runtime {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class ScrollRect;
class Slider;
class Text;
struct PointerEventData;
}  // namespace Runtime

namespace Tarnwick::Spades {

class BiddingTutorialButton;
class CarouselBidNumber;
class GenericToastPopup;
class PopupTransitionEffects;
class TimedButton;

// How a bid screen's request ended: with the bid in the context's "chosen", or closed without one (the
// screen was taken away), so that the caller can ask again rather than wait for ever.
// `TakenDown`: the screen went with its scene (the table is unloading), not for want of a bid.
enum class BidScreenOutcome { BidChosen, ClosedWithoutBid, TakenDown };

// The screen on which the human bids in an ordinary round: a carousel of bid numbers under a fixed centre
// mark, moved by arrows, a slider, dragging, and the screen's own moves, with a place-bid button, the
// team's total bid, a nil confirmation and a high-bid warning, a hint panel and a hint toast. It stays in
// the scene between rounds and shows and hides itself.
class CarouselBidPopup : public ThemeSystem::ThemedComponentBase {
public:
    static constexpr std::string_view DebugCategory = "CarouselBiddingScreen";
    static constexpr std::string_view ChosenKey = "chosen";
    static constexpr std::string_view SliderBidTypeKey = "sliderBidType";
    static constexpr const char* DefaultHeaderTextLocKey = "sliderHeaderTextVariant_howMany";
    static constexpr const char* DefaultToastContentsLocKey = "toastPopupText_tryCounting";
    static constexpr const char* TeamBidLocKey = "sliderBidding_teamBid";
    static constexpr const char* PlaceBidLocKey = "sliderBidding_placeBid";
    static constexpr const char* HotHandLocKey = "hotHand.displayName";
    static constexpr const char* WinStreakFlameAssetId = "WinStreakFlameWidgetTemplate";
    // This screen's own hint toast: off unless switched on, and offered up to and including its limit.
    static constexpr DelayedToastSettings ToastSettings{.activeKey = "bidding.toastPopup.active",
                                                       .activeDefault = false,
                                                       .delayKey = "bidding.toastPopup.spawnTime",
                                                       .delayDefault = 7,
                                                       .roundsToShowKey = "bidding.toastPopup.roundsShown",
                                                       .roundsToShowDefault = 20,
                                                       .roundsRule = ToastRoundsRule::UpToLimit};

    enum class MovementType { Buttons = 0, Slider = 1, Drag = 2 };

    // What one opening reads of the remote configuration, the statistics and the league.
    struct Settings {
        bool manualHintActive = false;     // "bidding.ManualHint.active"
        bool manualHintIdleAnimation = false;  // "bidding.ManualHint.IdleAnimation.active"
        bool quickPulseActive = false;         // "bidding.ManualHint.FTUE.QuickPulse.active"
        float quickPulseInterval = 1;          // "bidding.ManualHint.FTUE.QuickPulse.interval", seconds
        bool sliderActive = true;          // "sliderBidding.sliderComponent.active"
        bool arrowsActive = true;          // "sliderBidding.arrowComponent.active"
        bool highBidPopupEnabled = false;  // "highBidPopup.enabled"
        std::int32_t highBidRoundsEnabledFor = 10;
        std::int32_t highBidAmountOverHighCards = 2;
        std::string headerTextLocKey = DefaultHeaderTextLocKey;  // "sliderBidding.headerText"
        std::int64_t lifetimeRoundCount = 0;
        // The Hot Hand offer: at most one a round, with a rewarded-video badge when none is held.
        std::int64_t hotHandsUsedRound = 0;   // statistic "hotHandsUsedRound"
        std::int64_t hotHandAmount = 0;       // inventory "hotHand"
        float hotHandButtonDuration = 4;      // "hotHand.buttonDuration", seconds
        // The league is running, places the flame on this screen, and its multiplier is at least 1.
        bool showWinStreakFlame = false;
        std::int32_t winStreakMultiplier = 1;

        static Settings FromGameSystems();
    };
    using OnCloseAction = std::function<void(BidScreenOutcome)>;

    // --- Carousel (template values) ---
    Runtime::Ref<Runtime::ScrollRect> scrollRect;
    Runtime::Ref<BiddingTutorialButton> biddingTutorialButton;
    Runtime::Ref<Runtime::GameObject> contentContainer;
    Runtime::Ref<Runtime::Text> currentBidBottomText;
    Runtime::Ref<Runtime::ParticleSystem> sparklesEffect;
    Runtime::Ref<Runtime::GameObject> centerMarker;
    float elementWidth = 150;
    bool useNilText = true;
    std::vector<Runtime::Ref<CarouselBidNumber>> carouselElements;
    std::vector<Runtime::Ref<Runtime::Text>> carouselBidTexts;
    bool enableButtons = true;
    Runtime::Ref<Runtime::Button> leftArrowButton;
    Runtime::Ref<Runtime::Button> rightArrowButton;
    ThemeSystem::ThemeIdentifierPtr selectedBidColor;
    ThemeSystem::ThemeIdentifierPtr unselectedBidColor;
    float unselectedFontSize = 80;
    float selectedFontSize = 130;
    float selectedFontSizeNil = 90;
    float sizeAndColorChangeDuration = 0.1f;
    bool enableSlider = true;
    Runtime::Ref<Runtime::Slider> carouselSlider;
    Runtime::Ref<Runtime::Image> fillImage;
    Runtime::Ref<Runtime::Image> handleCenterImage;
    Runtime::Color red = Runtime::Color::FromRgba8(0xE5, 0x39, 0x35);
    Runtime::Color green = Runtime::Color::FromRgba8(0x43, 0xA0, 0x47);
    Runtime::Color yellow = Runtime::Color::FromRgba8(0xFD, 0xD8, 0x35);
    Runtime::Color orange = Runtime::Color::FromRgba8(0xFB, 0x8C, 0x00);
    float _scrollingStopVelocityThreshold = 10000;

    // --- Flow (template values) ---
    Runtime::Ref<Runtime::Button> normalPlaceBidButton;
    Runtime::Ref<PopupTransitionEffects> popupTransitionEffects;
    Runtime::Ref<GenericToastPopup> _toastPopupController;
    Runtime::Ref<Runtime::Text> _headerText;
    Runtime::Ref<Runtime::Text> _bidButtonText;
    Runtime::Ref<Runtime::Text> _manualHintBidButtonText;
    Runtime::Ref<Runtime::GameObject> winStreakWidgetTarget;
    WinStreakWidgetPresetSO winStreakWidgetPreset;
    Runtime::Ref<Runtime::GameObject> manualHintContainer;
    Runtime::Ref<Runtime::Button> manualHintPlaceBidButton;
    Runtime::Ref<Runtime::Button> manualHintButton;
    Runtime::Ref<Runtime::GameObject> _toastTarget;
    // The timed Hot Hand offer; the Hot Hand button sits on it.
    Runtime::Ref<TimedButton> hotHandTimedButton;

    // Where each opening's settings and the toast's reads come from; the game's services unless set.
    std::function<Settings()> settingsSource;
    std::function<DelayedToastSources()> toastSources;
    // Whether the open context allows a Hot Hand; the condition "canHotHandAtBid" unless set.
    std::function<bool(const Context&)> canHotHandSource;
    // Makes the win-streak flame under its parent; the catalogue's "WinStreakFlameWidgetTemplate" unless set.
    std::function<Runtime::GameObject*(Runtime::GameObject& parent)> createWinStreakFlame;

    // --- State ---
    bool isDragging = false;
    float lastTouchPos = 0;
    float contentContainerWidth = 0;
    std::int32_t maxCarouselContent = 0;
    std::int32_t currentIndex = 0;
    std::int32_t currentHighCardsCount = 0;
    std::int32_t partnerBid = 0;
    std::int32_t defaultBid = 0;
    bool nilBidEnabled = false;
    Runtime::Color currentSelectedColor = Runtime::Color::White();
    Runtime::Color currentUnselectedColor = Runtime::Color(1, 1, 1, 0.55f);

    // --- Flow ---
    // Ends when the show transition has; the bid comes later, through `onCloseAction`. A request still
    // open is ended as closed without a bid first. Throws std::invalid_argument without an int "maximum".
    Runtime::Task<> ShowPopup(ContextPtr context, OnCloseAction onCloseAction);
    void PlaceBid();
    void Place();
    Runtime::Task<bool> ConfirmRiskyBid(std::int32_t bidValue);
    Runtime::Task<> Close();
    void TriggerManualHintButton();
    // The hint button's idle pulses: every 5 s, or every quick-pulse interval for a player's first round.
    Runtime::Task<> StartManualHintIdleAnimation(Runtime::CancellationToken token);
    Runtime::Task<> StartManualHintFtueIdleAnimation(Runtime::CancellationToken token);
    void PrepareAnalyticsEventData();
    void InitializeManualHint();
    void ResetButtons();
    void ShowToastPopup();
    GenericToastPopup* ShowToastPopupNoDelay(const ContextPtr& popupContext);
    void CancelToastPopup();
    void LocalizePopup();
    // Moves to the bid and returns the place-bid button, for a tutorial to point at.
    Runtime::GameObject* SelectFtueBidAndGetHighlightObject(std::int32_t targetBid);

    bool IsOpen() const { return _isOpen; }
    // The Hot Hand is offered in this opening.
    bool UseHotHand() const { return _useHotHand; }
    const ContextPtr& CurrentContext() const { return _currentContext; }
    Runtime::GameObject* WinStreakFlame() const { return _winStreakFlame.Get(); }

    // --- Carousel ---
    void InitializeCarousel(std::int32_t amountToShow, std::int32_t defaultSelectedIndex);
    void InitializeSlider(std::int32_t maxSlider);
    // Throws std::out_of_range naming "movementType" for a type outside the enumeration.
    void MoveToIndex(std::int32_t desiredIndex, MovementType movementType, bool animate, bool highlightTargetIndex,
                     bool isInitialMove);
    void MoveLeft();
    void MoveRight();
    void OnBeginDrag(Runtime::PointerEventData& eventData);
    void OnDrag(Runtime::PointerEventData& eventData);
    void OnEndDrag(Runtime::PointerEventData& eventData);
    std::int32_t GetClosestElementIndexToCenter() const;
    void KillAnimations();
    void OnSliderValueChanged(float value);
    void ChangeSliderValue(std::int32_t value);
    void ChangeSliderColor(std::int32_t value);
    Runtime::Color SliderColorAt(std::int32_t value) const;
    void ChangeColor(Runtime::Color targetColor);
    void SetActiveElement(std::int32_t targetElement);
    void UpdateBidText();
    std::int32_t GetCurrentBidValue() const;
    void SetAnalyticsSelectionMethod(const std::string& type);
    static void PlayHapticFeedback();
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
    bool ValidateProperties() const;
    void SetTextColors();
    void ChangeElementsBasedOnDistance();
    bool IsSnapping() const { return _snappingTween.IsActive(); }
    bool IsWaitingForScrollingEnd() const { return _waitingForScrollingEnd; }
    bool IsHintPulsing() const { return _hintPulse.IsActive(); }

protected:
    void DoAwakeExecution() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Runtime::Task<> RunPlaceBid();
    Runtime::Task<> WaitForScrollingEnd(Runtime::CancellationToken token);
    Runtime::Task<> RunClose();
    Runtime::Task<> RunHintPulses(Runtime::CancellationToken token, int pauseMilliseconds);
    void StopHintPulse();
    void OnHotHandUsed(const ContextPtr& data);
    void ShowWinStreakFlame(const Settings& settings);
    bool CanHotHand() const;
    void OfferHotHand();
    void FinishRequest(BidScreenOutcome outcome);
    float SelectedSizeFor(std::int32_t position) const;
    Settings ReadSettings() const;

    ContextPtr _currentContext;
    OnCloseAction _onClose;
    bool _isOpen = false;
    bool _placing = false;
    bool _useHotHand = false;
    Settings _settings;
    Runtime::Ref<Runtime::GameObject> _winStreakFlame;
    Runtime::Tween _snappingTween;
    bool _waitingForScrollingEnd = false;
    std::unique_ptr<Runtime::CancellationTokenSource> _scrollingEnd;
    std::unique_ptr<Runtime::CancellationTokenSource> _toastPopupCancellationTokenSource;
    std::unique_ptr<Runtime::CancellationTokenSource> manualHintAnimationCTS;
    Runtime::Tween _hintPulse;
    std::vector<Runtime::Subscription> _subscriptions;
    Runtime::Subscription _sliderChanged;
    Runtime::Subscription _hintClicked;
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades
