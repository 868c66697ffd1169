/*
 * Builds the onboarding popups in code and registers each builder under the name FtueService shows
 * it by. A builder adds the popup component to the root, lays a panel on it, creates texts and
 * buttons as the panel's children, and gives the popup references to them along with their
 * localization keys. The two bid screens share one frame and add their own texts to it. Positions
 * are worked out from the parent's centre, with y growing upwards.
 */
#include "content/ftue/FtueTemplates.h"
#include "ui/templates/TemplateParts.h"

#include <string>

#include "content/ftue/FTUEOnboardingPopup.h"
#include "content/ftue/FTUEScoreOnboardingPopup.h"
#include "content/ftue/FtueOptInPopup.h"
#include "content/ftue/FtueService.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"

namespace Tarnwick::Spades::FtueTemplates {

namespace {

// Kept free on both sides of titles and bodies, above the title and below the button row.
constexpr float Padding = 56;
constexpr float ButtonGap = 40;
constexpr float BadgeSize = 240;

using TemplateParts::Child;

// Body texts wrap within their box.
Runtime::Text& Label(Runtime::GameObject& object, float size, bool bold, Runtime::Color color) {
    auto& text = TemplateParts::Label(object, size, bold, color);
    // The default for this helper; Title and Badge switch it off again.
    text.SetWordWrapping(true);
    return text;
}

// A title that stays on one line: longer translations shrink rather than wrap into the content.
Runtime::Text& Title(Runtime::GameObject& panel, float width, float y, Runtime::Color color) {
    // The padding comes off once for each side: a panel 1000 wide leaves 1000 - 2 * 56 = 888 for
    // the title.
    auto& title = Label(Child(panel, "Title", {0, y}, {width - 2 * Padding, 100}), UiPalette::TitleSize, true, color);
    title.SetWordWrapping(false);
    title.SetAutoSize(true);
    title.SetFontSizeMin(40);
    title.SetFontSizeMax(UiPalette::TitleSize);
    return title;
}

// A panel of the given size and colour on a root that covers its canvas, fading in and out over the
// layer's overlay.
Runtime::GameObject& Panel(Runtime::GameObject& root, Runtime::Vector2 position, Runtime::Vector2 size,
                           Runtime::Color color, PopupBase& popup) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root, 0.25f);
    // The reference sits in the common base, so this helper serves the opt-in popup and both bid
    // screens.
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);

    auto& panel = Child(root, "Panel", position, size);
    auto& image = panel.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::RoundedRect(UiPalette::PanelRadius));
    // Sliced, so that the rounded corners are not stretched along with the panel.
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(color);
    return panel;
}

CommonUtilities::ButtonWrapper& StandardButton(Runtime::GameObject& parent, const std::string& name, bool confirm,
                                               Runtime::Vector2 position) {
    auto& object = Child(parent, name, position, {ButtonTemplates::Width, ButtonTemplates::Height});
    auto& wrapper = confirm ? ButtonTemplates::BuildConfirmButton(object) : ButtonTemplates::BuildNeutralButton(object);
    // Set again after the build, so the button ends up at the standard size whatever the button
    // builder did to the transform.
    object.GetTransform().SetSizeDelta({ButtonTemplates::Width, ButtonTemplates::Height});
    if (auto* pressed = wrapper.Button.Get()) GenericButtonAudio::BindTo(*pressed);
    return wrapper;
}

// Returns the text rather than the disc, so the caller can fill it at once, as the opt-in popup
// does, or leave it to the screen, as the score version does.
Runtime::Text& Badge(Runtime::GameObject& panel, const std::string& name, float y, Runtime::Color fill,
                     float textSize, Runtime::Color textColor) {
    auto& badge = Child(panel, name, {0, y}, {BadgeSize, BadgeSize});
    auto& image = badge.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::Circle(BadgeSize));
    image.SetColor(fill);
    // The disc is decoration and must not catch taps.
    image.SetRaycastTarget(false);
    auto& text = Label(Child(badge, "Label", {0, 0}, {BadgeSize, BadgeSize}), textSize, true, textColor);
    text.SetWordWrapping(false);
    return text;
}

// The centre of a button whose lower edge is one padding above the panel's bottom. With a panel
// 1000 high and a button 120 high: -500 + 56 + 60 = -384, so the button ends at -444, 56 above the
// bottom at -500.
float ButtonRowY(float panelHeight) { return -panelHeight / 2 + Padding + ButtonTemplates::Height / 2; }

// The play button and the title every bid screen has; the screen's own texts go between them.
template <class Screen>
Runtime::GameObject& BidScreen(Runtime::GameObject& root, Screen& screen) {
    auto& panel = Panel(root, {0, BidScreenY}, {BidScreenWidth, BidScreenHeight},
                        Runtime::Color(UiPalette::PanelDark.r, UiPalette::PanelDark.g, UiPalette::PanelDark.b, 0.96f),
                        screen);
    // The title box is 100 high, hence the extra 50 to its centre. For a height of 1000 the centre
    // is at 500 - 56 - 50 = 394 and the upper edge at 444, one padding below the top.
    screen.titleText = &Title(panel, BidScreenWidth, BidScreenHeight / 2 - Padding - 50, UiPalette::TextLight);
    screen.titleString = LocalizedString("ftueOnboarding_title");
    auto& play = StandardButton(panel, "PlayButton", true, {0, ButtonRowY(BidScreenHeight)});
    screen.playButton = play.Button.Get();
    screen.playButtonText = play.Title.Get();
    screen.playString = LocalizedString("ftueOnboarding_play");
    return panel;
}

}  // namespace

// The component is added first because Panel stores the transition effect in it. Its Awake
// subscribes to the buttons and fills the texts through the references set here, so they must be
// in place when it runs; an empty one is passed over without an error.
FtueOptInPopup& BuildOptInPopup(Runtime::GameObject& root) {
    auto& popup = root.AddComponent<FtueOptInPopup>();
    auto& panel = Panel(root, {0, 0}, {OptInWidth, OptInHeight}, UiPalette::PanelLight, popup);
    const float top = OptInHeight / 2;

    popup.titleText = &Title(panel, OptInWidth, top - Padding - 50, UiPalette::TextDark);
    popup.titleString = LocalizedString("ftueOptIn_title");
    // Centred 330 below the panel's top and 240 high, the badge spans 210 to 450 below it, clear
    // of the title box, which ends at 156.
    Badge(panel, "Badge", top - 330, UiPalette::PanelDark, 150, UiPalette::TextLight).SetText("\u2660");
    popup.bodyText = &Label(Child(panel, "Body", {0, -90}, {OptInWidth - 2 * Padding, 300}), UiPalette::BodySize,
                            false, UiPalette::TextDark);
    popup.bodyString = LocalizedString("ftueOptIn_body");

    // Half a button plus half the gap on each side of the middle. With a width of 400 the centres
    // are at -220 and 220, and the inner edges at -20 and 20, which leaves the gap of 40.
    const float buttonX = (ButtonTemplates::Width + ButtonGap) / 2;
    auto& decline = StandardButton(panel, "SkipButton", false, {-buttonX, ButtonRowY(OptInHeight)});
    popup.declineButton = decline.Button.Get();
    popup.declineButtonText = decline.Title.Get();
    popup.declineString = LocalizedString("ftueOptIn_skip");
    auto& accept = StandardButton(panel, "AcceptButton", true, {buttonX, ButtonRowY(OptInHeight)});
    popup.acceptButton = accept.Button.Get();
    popup.acceptButtonText = accept.Title.Get();
    popup.acceptString = LocalizedString("ftueOptIn_accept");
    return popup;
}

FTUEOnboardingPopup& BuildOnboardingPopup(Runtime::GameObject& root) {
    auto& popup = root.AddComponent<FTUEOnboardingPopup>();
    auto& panel = BidScreen(root, popup);
    popup.bodyText = &Label(Child(panel, "Body", {0, 40}, {BidScreenWidth - 2 * Padding, 420}), 48, false,
                            UiPalette::TextLight);
    popup.onboardingRoundScoreString = LocalizedString("ftueOnboarding_body");
    return popup;
}

FTUEScoreOnboardingPopup& BuildScoreOnboardingPopup(Runtime::GameObject& root) {
    auto& popup = root.AddComponent<FTUEScoreOnboardingPopup>();
    auto& panel = BidScreen(root, popup);
    // Replaces the title key BidScreen has just set, so it has to come after that call.
    popup.titleString = LocalizedString("ftueScoreOnboarding_title");
    // The badge covers y from 250 down to 10 and the text below it from -40 to -220; moving or
    // resizing either one uses up the 50 between them.
    popup.bidTargetText = &Badge(panel, "BidTarget", 130, UiPalette::Accent, 120, UiPalette::TextDark);
    popup.bottomContentText = &Label(Child(panel, "BottomContent", {0, -130}, {BidScreenWidth - 2 * Padding, 180}),
                                     UiPalette::BodySize, false, UiPalette::TextLight);
    popup.onboardingRoundScore = LocalizedString("ftueScoreOnboarding_bottom");
    return popup;
}

// The names are the constants FtueService passes when it shows a popup, so both sides change
// together. The reference each builder returns is not needed here.
void Register(Runtime::TemplateRegistry& registry) {
    registry.Register(std::string(FtueService::OptInPopupName), [](Runtime::GameObject& root) { BuildOptInPopup(root); });
    registry.Register(std::string(FtueService::OnboardingPopupName),
                      [](Runtime::GameObject& root) { BuildOnboardingPopup(root); });
    registry.Register(std::string(FtueService::ScoreOnboardingPopupName),
                      [](Runtime::GameObject& root) { BuildScoreOnboardingPopup(root); });
}

}  // namespace Tarnwick::Spades::FtueTemplates
