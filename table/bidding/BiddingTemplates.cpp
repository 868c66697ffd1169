/*
 * Builds the object trees of the bidding popups in code and registers a builder for each under its
 * popup id. A builder creates panels, texts and buttons from the root down, adds the popup
 * component to the root and then hands it references to the parts, which is how the popup reaches
 * them later. The two nil confirmations share one panel. The carousel screen is built in a single
 * long pass whose heights are worked out from the panel's top and bottom edges.
 */
#include "table/bidding/BiddingTemplates.h"
#include "ui/templates/TemplateParts.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "table/bidding/BiddingTutorialButton.h"
#include "table/bidding/CarouselBidNumber.h"
#include "table/bidding/CarouselBidPopup.h"
#include "table/bidding/NilBidConfirmationPopup.h"
#include "table/bidding/PartnerNilBidConfirmationPopup.h"
#include "table/bidding/ScrollRectDragController.h"
#include "table/powerups/HotHandButtonController.h"
#include "table/powerups/TimedButton.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/toasts/GenericToastPopup.h"
#include "ui/toasts/ToastTemplates.h"

namespace Tarnwick::Spades {

namespace {

// The nil panel's layout is worked out from these: texts leave 56 on each side and the buttons sit
// 56 above the bottom edge.
constexpr float NilPopupWidth = 920;
constexpr float NilPopupHeight = 720;

using TemplateParts::Child;

using TemplateParts::Label;

using TemplateParts::Rounded;

// Returns the wrapper rather than the object because callers need its button and, for some, its
// title. A null captionKey leaves the title as built, as for the place-bid buttons, whose titles
// are handed to the popup.
CommonUtilities::ButtonWrapper& StandardButton(Runtime::GameObject& parent, const std::string& name, bool confirm,
                                               Runtime::Vector2 position, float width, const char* captionKey) {
    auto& object = Child(parent, name, position, {width, ButtonTemplates::Height});
    auto& wrapper = confirm ? ButtonTemplates::BuildConfirmButton(object) : ButtonTemplates::BuildNeutralButton(object);
    // Set again after the builder, so the wanted width stands whatever size the builder gave the
    // object.
    object.GetTransform().SetSizeDelta({width, ButtonTemplates::Height});
    if (captionKey)
        if (auto* title = wrapper.Title.Get()) title->SetText(LocalizationManager::Localize(captionKey));
    return wrapper;
}

// Made at height 0 of its parent; the carousel moves it level with the strip afterwards. The
// glyph's box fills the button's whole 90 by 150 area.
Runtime::Button& Arrow(Runtime::GameObject& parent, const std::string& name, float x, const char* glyph) {
    auto& object = Child(parent, name, {x, 0}, {90, 150});
    auto& image = Rounded(object, UiPalette::ButtonRadius, Runtime::Color(1, 1, 1, 0.12f));
    auto& button = object.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&image);
    auto& label = Label(Child(object, "Glyph", {0, 0}, {90, 150}), 56, true, UiPalette::Accent);
    label.SetText(glyph);
    return button;
}

// A light panel with the sentence over a row of buttons, fading in and out over its layer's overlay.
template <class Popup>
Popup& NilPanel(Runtime::GameObject& root, Runtime::Button*& continueButton, Runtime::Button** closeButton) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    auto& panel = Child(root, "Panel", {0, 0}, {NilPopupWidth, NilPopupHeight});
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight);
    auto& title = Label(Child(panel, "Title", {0, 250}, {NilPopupWidth - 112, 100}), UiPalette::TitleSize, true,
                        UiPalette::TextDark);
    title.SetText("Nil");
    auto& text = Label(Child(panel, "PopupText", {0, 40}, {NilPopupWidth - 112, 300}), UiPalette::BodySize, false,
                       UiPalette::TextDark);
    text.SetWordWrapping(true);
    text.SetAlignment(Runtime::TextAlignment::Center);
    // Puts the lower edge 56 above the panel's: the bottom is at -360, so a button 120 high would
    // have its centre at -244.
    const float buttonY = -NilPopupHeight / 2 + 56 + ButtonTemplates::Height / 2;
    // A caller without a close button passes null and gets one centred Continue; otherwise the
    // pair stands 210 to either side of the centre.
    if (closeButton) {
        *closeButton = StandardButton(panel, "CloseButton", false, {-210, buttonY}, ButtonTemplates::Width, "Back")
                           .Button.Get();
        continueButton =
            StandardButton(panel, "ContinueButton", true, {210, buttonY}, ButtonTemplates::Width, "Continue")
                .Button.Get();
    } else {
        continueButton =
            StandardButton(panel, "ContinueButton", true, {0, buttonY}, ButtonTemplates::Width, "Continue").Button.Get();
    }
    // Popup can be a type with popupTransitionEffects and popupText members. The buttons go back
    // to the caller instead, since only one of the two popups takes a close button.
    auto& popup = root.AddComponent<Popup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    popup.popupText = Runtime::Ref<Runtime::Text>(&text);
    return popup;
}

GameThemeColor ThemeColor(Runtime::Color color) {
    // Clamped first, as a result outside 0 to 255 would not fit the byte. The added half rounds to
    // the nearest, so 0.5 gives 127.5 + 0.5, cut to 128, and 1 gives 255.
    auto byte = [](float channel) { return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255 + 0.5f); };
    GameThemeColor theme;
    theme.color = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    return theme;
}

// A disc (or, with an outline, a ring) that takes no taps.
Runtime::Image& Disc(Runtime::GameObject& object, float diameter, Runtime::Color color, float outline = 0) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::Circle(diameter, outline));
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// The timed Hot Hand offer in the place-bid button's slot: a gold button with its countdown ring at the
// left around the re-deal mark, the power-up's name beside it and the rewarded-video badge on its corner.
// The Hot Hand button sits on it. Built inactive: the screen brings it in.
TimedButton& HotHandOffer(Runtime::GameObject& panel, Runtime::Vector2 position) {
    const float width = BiddingTemplates::HotHandOfferWidth;
    const float height = ButtonTemplates::Height;
    auto& object = Child(panel, "HotHandOffer", position, {width, height});
    auto& background = Rounded(object, UiPalette::ButtonRadius, UiPalette::Accent);
    auto& button = object.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&background);

    // The ring stays 10 inside the button's edge at the top, bottom and left. For a button of 520
    // by 120 it is 100 across with its centre at -200.
    const float ring = height - 20;
    const float ringX = -width / 2 + 10 + ring / 2;
    Disc(Child(object, "RingBack", {ringX, 0}, {ring, ring}), ring, Runtime::Color(0, 0, 0, 0.22f), 14);
    // Same size and place as the ring behind it, so the dark ring shows wherever the filled part
    // is missing.
    auto& fill = Disc(Child(object, "Countdown", {ringX, 0}, {ring, ring}), ring, UiPalette::Success, 14);
    fill.SetType(Runtime::Image::Type::Filled);
    fill.SetFillMethod(Runtime::Image::FillMethod::Radial360);
    fill.SetFillOrigin(Runtime::Image::FillOrigin::Top);
    const float core = ring - 40;
    auto& boost = Disc(Child(object, "Boost", {ringX, 0}, {core, core}), core, UiPalette::Failure);
    auto& mark = Label(Child(boost.GetGameObject(), "Mark", {0, 2}, {core, core}), 52, true, UiPalette::TextLight);
    mark.SetAlignment(Runtime::TextAlignment::Center);
    mark.SetText("\u21BB");

    // The caption gets what is left between the ring and the right edge, less gaps of 12 and 24.
    // In the 520 by 120 example it runs from -138 to 236, so it is 374 wide with its centre at 49.
    const float textLeft = ringX + ring / 2 + 12;
    const float textWidth = width / 2 - 24 - textLeft;
    auto& caption = Label(Child(object, "Label", {textLeft + textWidth / 2, 0}, {textWidth, height - 20}),
                          UiPalette::ButtonSize, true, UiPalette::TextDark);
    caption.SetAlignment(Runtime::TextAlignment::Center);
    caption.SetWordWrapping(false);
    caption.SetAutoSize(true);
    caption.SetFontSizeMin(30);
    caption.SetFontSizeMax(UiPalette::ButtonSize);
    caption.SetText(LocalizationManager::Localize(CarouselBidPopup::HotHandLocKey));

    // A badge 68 wide, centred 14 inside the corner, sticks out 20 past the top and right edges.
    auto& badge = Child(object, "RvIcon", {width / 2 - 14, height / 2 - 14}, {68, 68});
    auto& badgeImage = Disc(badge, 68, UiPalette::Success);
    auto& play = Label(Child(badge, "Play", {3, 1}, {68, 68}), 30, true, UiPalette::TextLight);
    play.SetAlignment(Runtime::TextAlignment::Center);
    play.SetText("\u25B6");

    auto& timed = object.AddComponent<TimedButton>();
    timed.targetImage = fill;
    timed.boostImage = boost;
    timed.rvIcon = badge;
    timed._buttonText = caption;
    timed.greenColor = ThemeColor(UiPalette::Success);
    timed.redColor = ThemeColor(UiPalette::Failure);
    auto& hotHand = object.AddComponent<HotHandButtonController>();
    hotHand._button = button;
    hotHand._rvIcon = badgeImage;
    hotHand._hotHandTimedButton = timed;
    object.SetActive(false);
    return timed;
}

}  // namespace

void BiddingTemplates::RegisterBiddingTemplates(Runtime::TemplateRegistry& registry) {
    // The lambdas drop the builders' return value, which is there for code that calls a builder
    // directly.
    registry.Register(CarouselBidPopupId, [](Runtime::GameObject& root) { BuildCarouselBidPopup(root); });
    registry.Register(std::string(NilBidConfirmationPopup::PopupId),
                      [](Runtime::GameObject& root) { BuildNilBidConfirmationPopup(root); });
    registry.Register(std::string(PartnerNilBidConfirmationPopup::PopupId),
                      [](Runtime::GameObject& root) { BuildPartnerNilBidConfirmationPopup(root); });
}

NilBidConfirmationPopup& BiddingTemplates::BuildNilBidConfirmationPopup(Runtime::GameObject& root) {
    Runtime::Button* continueButton = nullptr;
    Runtime::Button* closeButton = nullptr;
    auto& popup = NilPanel<NilBidConfirmationPopup>(root, continueButton, &closeButton);
    popup._continueButton = continueButton;
    popup._closeButton = closeButton;
    return popup;
}

PartnerNilBidConfirmationPopup& BiddingTemplates::BuildPartnerNilBidConfirmationPopup(Runtime::GameObject& root) {
    Runtime::Button* continueButton = nullptr;
    // The null leaves out the close button, so this popup offers Continue alone.
    auto& popup = NilPanel<PartnerNilBidConfirmationPopup>(root, continueButton, nullptr);
    popup._continueButton = continueButton;
    return popup;
}

CarouselBidPopup& BiddingTemplates::BuildCarouselBidPopup(Runtime::GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);

    auto& panel = Child(root, "Panel", {0, -40}, {PanelWidth, PanelHeight});
    Rounded(panel, UiPalette::PanelRadius, Runtime::Color(UiPalette::PanelDark.r, UiPalette::PanelDark.g,
                                                           UiPalette::PanelDark.b, 0.94f));
    // The heights below are offsets from this edge, so a change of PanelHeight moves the header,
    // carousel, slider and toast together; the bottom buttons follow the lower edge instead.
    const float top = PanelHeight / 2;

    // One line, shrunk to fit: the longer header variants stay clear of the carousel below.
    auto& header = Label(Child(panel, "Header", {0, top - 90}, {PanelWidth - 240, 100}), 52, true,
                         UiPalette::TextLight);
    header.SetWordWrapping(false);
    header.SetAutoSize(true);
    header.SetFontSizeMin(34);
    header.SetFontSizeMax(52);
    header.SetAlignment(Runtime::TextAlignment::Center);
    // Spans from 120 to 20 inside the right edge. The header leaves 120 free on both sides, so the
    // two meet without overlapping.
    auto& flameTarget = Child(panel, "WinStreakTarget", {PanelWidth / 2 - 70, top - 70}, {100, 100});
    // The "?" that opens the bidding tutorial, in the corner opposite the streak flame.
    auto& helpObject = Child(panel, "BiddingTutorialButton", {-PanelWidth / 2 + 70, top - 70}, {96, 96});
    auto& help = TemplateParts::RoundButton(helpObject, 96, Runtime::Color(1, 1, 1, 0.16f), "?", UiPalette::TextLight);
    auto& helpButton = helpObject.AddComponent<BiddingTutorialButton>();
    helpButton.button = Runtime::Ref<Runtime::Button>(&help);
    // Has no graphic; it marks a place 130 above the panel's top edge, which the popup receives as
    // _toastTarget.
    auto& toastTarget = Child(panel, "ToastTarget", {0, top + 130}, {10, 10});

    // The carousel: the strip moves under the fixed centre mark inside a clipped viewport.
    const float carouselY = top - 280;
    auto& viewport = Child(panel, "Viewport", {0, carouselY}, {ViewportWidth, ViewportHeight});
    auto& viewportImage = viewport.AddComponent<Runtime::Image>();
    viewportImage.SetColor(Runtime::Color(0, 0, 0, 0.25f));
    // Clips the strip to the viewport, since it moves freely and numbers beyond the sides must not
    // show over the panel.
    viewport.AddComponent<Runtime::RectMask>();
    auto& marker = Child(viewport, "CenterMarker", {0, 0}, {170, ViewportHeight - 10});
    Rounded(marker, UiPalette::ButtonRadius, Runtime::Color(1, 1, 1, 0.10f)).SetRaycastTarget(false);
    // Made with no width: the slots are placed by their own offsets and do not need the strip's
    // size.
    auto& content = Child(viewport, "Content", {0, 0}, {0, ViewportHeight});
    auto& scroll = viewport.AddComponent<Runtime::ScrollRect>();
    scroll.SetContent(&content.GetTransform());
    scroll.SetViewport(&viewport.GetTransform());
    scroll.SetVertical(false);
    // The carousel snaps by itself: the strip may run past the view's edges to centre the end numbers.
    scroll.SetMovementType(Runtime::ScrollRect::MovementType::Unrestricted);
    // Passes drags on the viewport to the popup, through callbacks that are set once the popup
    // exists.
    auto& relay = viewport.AddComponent<ScrollRectDragController>();

    // Added before the slots are made because elementWidth and unselectedFontSize are read from
    // it.
    auto& popup = root.AddComponent<CarouselBidPopup>();
    for (int slot = 0; slot < SlotCount; ++slot) {
        auto& object = Child(content, "Bid" + std::to_string(slot), {popup.elementWidth * slot, 0},
                             {popup.elementWidth, ViewportHeight});
        // Counts a slot's offset from the strip's left edge, so slot 3 lies at three times
        // elementWidth whatever width the strip is given.
        object.GetTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
        auto& text = Label(object, popup.unselectedFontSize, true, UiPalette::TextLight);
        text.SetAlignment(Runtime::TextAlignment::Center);
        text.SetWordWrapping(false);
        auto& number = object.AddComponent<CarouselBidNumber>();
        number.bidText = text;
        number.currentSelectedBidRect = object;
        // Both lists grow in the same step, so an index means the same slot in each.
        popup.carouselElements.emplace_back(&number);
        popup.carouselBidTexts.emplace_back(&text);
    }
    auto& left = Arrow(panel, "LeftArrow", -ViewportWidth / 2 - 65, "\u25C0");
    auto& right = Arrow(panel, "RightArrow", ViewportWidth / 2 + 65, "\u25B6");
    // Arrow takes only an x, so the height is set here. Standing 65 from the viewport's edge
    // leaves a gap of 20, as half the arrow is 45.
    left.GetTransform().SetAnchoredPosition({-ViewportWidth / 2 - 65, carouselY});
    right.GetTransform().SetAnchoredPosition({ViewportWidth / 2 + 65, carouselY});

    // The slider: a track, its fill and a round handle, coloured by the bid's size.
    auto& sliderObject = Child(panel, "Slider", {0, carouselY - 185}, {ViewportWidth, 44});
    Rounded(sliderObject, 22, Runtime::Color(1, 1, 1, 0.18f));
    auto& fillArea = Runtime::GameObject::Create("FillArea", &sliderObject);
    fillArea.GetTransform().StretchToParent();
    auto& fill = Child(fillArea, "Fill", {0, 0}, {0, 0});
    auto& fillImage = Rounded(fill, 22, UiPalette::Success);
    fillImage.SetRaycastTarget(false);
    auto& handleArea = Runtime::GameObject::Create("HandleArea", &sliderObject);
    handleArea.GetTransform().StretchToParent();
    // Keeps the handle's centre 30 inside both ends of the track, so the disc, 72 wide, passes
    // them by only 6.
    handleArea.GetTransform().SetOffsetMin({30, 0});
    handleArea.GetTransform().SetOffsetMax({-30, 0});
    auto& handle = Child(handleArea, "Handle", {0, 0}, {72, 36});
    auto& handleImage = handle.AddComponent<Runtime::Image>();
    handleImage.SetSprite(Runtime::ShapeTextures::Circle(72));
    handleImage.SetColor(UiPalette::TextLight);
    auto& handleCenter = Child(handle, "HandleCenter", {0, 0}, {44, 44});
    auto& handleCenterImage = handleCenter.AddComponent<Runtime::Image>();
    handleCenterImage.SetSprite(Runtime::ShapeTextures::Circle(44));
    handleCenterImage.SetRaycastTarget(false);
    auto& slider = sliderObject.AddComponent<Runtime::Slider>();
    slider.SetFillRect(&fill.GetTransform());
    slider.SetHandleRect(&handle.GetTransform());
    // Lets the slider rest only on whole values, since a bid is a whole number. The range is not
    // set here.
    slider.SetWholeNumbers(true);

    auto& teamBid = Label(Child(panel, "TeamBid", {0, carouselY - 275}, {PanelWidth - 112, 60}),
                          UiPalette::BodySize, false, UiPalette::TextLight);
    teamBid.SetAlignment(Runtime::TextAlignment::Center);

    const float buttonY = -top + 56 + ButtonTemplates::Height / 2;
    auto& place = StandardButton(panel, "PlaceBidButton", true, {0, buttonY}, 520, nullptr);
    // Three alternatives share this row: the plain button, the hint pair and the Hot Hand offer.
    // The last two start inactive, and one has to be hidden before another is shown, as they would
    // overlap.
    auto& hintPanel = Child(panel, "ManualHint", {0, buttonY}, {PanelWidth - 112, ButtonTemplates::Height});
    auto& hint = StandardButton(hintPanel, "HintButton", false, {-230, 0}, ButtonTemplates::Width, "sliderBidding_hint");
    auto& hintPlace = StandardButton(hintPanel, "PlaceBidButton", true, {200, 0}, 440, nullptr);
    hintPanel.SetActive(false);
    auto& hotHandOffer = HotHandOffer(panel, {0, buttonY});

    auto& toastObject = Runtime::GameObject::Create("Toast", &panel);
    auto& toast = ToastTemplates::BuildToast(toastObject);
    // Set after the build, so that it stands over a position the builder may give. The toast
    // starts 40 above the panel's top edge, which is 90 below its target.
    toastObject.GetTransform().SetAnchoredPosition({0, top + 40});

    // From here the parts are handed to the popup. A part left out is not reported during the
    // build, so a new one must be added here as well.
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    popup.scrollRect = scroll;
    popup.biddingTutorialButton = Runtime::Ref<BiddingTutorialButton>(&helpButton);
    popup.contentContainer = content;
    popup.centerMarker = marker;
    popup.currentBidBottomText = teamBid;
    popup.leftArrowButton = left;
    popup.rightArrowButton = right;
    popup.carouselSlider = slider;
    popup.fillImage = fillImage;
    popup.handleCenterImage = handleCenterImage;
    popup.normalPlaceBidButton = place.Button;
    popup._bidButtonText = place.Title;
    popup.manualHintContainer = hintPanel;
    popup.manualHintButton = hint.Button;
    popup.manualHintPlaceBidButton = hintPlace.Button;
    popup._manualHintBidButtonText = hintPlace.Title;
    popup._headerText = header;
    popup.winStreakWidgetTarget = flameTarget;
    popup._toastTarget = toastTarget;
    popup._toastPopupController = toast;
    popup.hotHandTimedButton = hotHandOffer;

    // The callbacks hold a plain pointer and do not keep the popup alive. It sits on the root
    // above the arrows and the relay, and has to remain there as long as they can fire.
    CarouselBidPopup* screen = &popup;
    left.OnClick().Subscribe(popup, [screen] { screen->MoveLeft(); });
    right.OnClick().Subscribe(popup, [screen] { screen->MoveRight(); });
    relay.onBeginDrag = [screen](Runtime::PointerEventData& data) { screen->OnBeginDrag(data); };
    relay.onDragging = [screen](Runtime::PointerEventData& data) { screen->OnDrag(data); };
    relay.onEndDrag = [screen](Runtime::PointerEventData& data) { screen->OnEndDrag(data); };
    // Switched off last, once the parts are wired; the nil builders leave their root's active
    // state alone.
    root.SetActive(false);
    return popup;
}

}  // namespace Tarnwick::Spades
