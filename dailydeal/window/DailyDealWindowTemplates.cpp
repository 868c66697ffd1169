/*
 * Builds the daily-deal window's object tree in code and wires its parts together. Small icons are
 * painted from shape formulas; the frame, calendar, trophy bar, two alternative footers and
 * trophies button are then placed from the top down. The controller comes last because it takes
 * references to nearly everything built before it, and the popup then gets a reference back to the
 * controller so that showing the window can open the calendar. Both footers' changing parts start
 * hidden, leaving the choice between them to run time.
 */
#include "dailydeal/window/DailyDealWindowTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dailydeal/DailyDealPictures.h"
#include "dailydeal/calendar/CalendarTemplates.h"
#include "dailydeal/calendar/CalendarView.h"
#include "dailydeal/trophies/TrophiesTemplates.h"
#include "dailydeal/trophies/TrophiesView.h"
#include "dailydeal/window/DailyDealController.h"
#include "dailydeal/window/DailyDealTimer.h"
#include "dailydeal/window/DailyDealWindowPopup.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/text/TextSpriteSheet.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::FittedLabel;
using TemplateParts::Label;
using TemplateParts::RoundButton;
using TemplateParts::Rounded;
using TemplateParts::TopChild;

constexpr Color WindowBlue = Color::FromRgba8(0x1A, 0x2B, 0x3C);
constexpr Color CalendarPanel = Color::FromRgba8(0xEC, 0xEF, 0xF1);
constexpr Color FooterText = Color::FromRgba8(0xCF, 0xD8, 0xDC);
constexpr Color TimerOrange = Color::FromRgba8(0xFC, 0x83, 0x29);
constexpr float Width = 1080;

// A small picture painted at run time, 4 samples a pixel: `paint` gives the colour at (u, v) in 0..1,
// v from the top.
std::shared_ptr<const Runtime::Sprite> Painted(const std::string& name, int size,
                                               const std::function<Color(float u, float v)>& paint) {
    auto texture = Runtime::Texture::Create(name, size, size);
    // Clamps first, then adds a half so that the cast rounds to the nearest step: 0.25 becomes
    // 64.25 and is stored as 64.
    const auto byte = [](float value) {
        return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int s = 0; s < 4; ++s) {
                // The four samples sit at a quarter and three quarters of the pixel each way: s %
                // 2 picks the column and s / 2, an integer division, picks the row.
                const float u =
                    (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) / static_cast<float>(size);
                const float v =
                    (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) / static_cast<float>(size);
                const Color c = paint(u, v);
                // Colours are weighted by alpha so that clear samples do not darken an edge. With
                // one opaque gold sample and three clear ones, the pixel stays full gold at a
                // quarter of the opacity.
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
            // A pixel with four clear samples has no weight to divide by, so its factor is 0 and
            // it is written as clear black. The packed value holds red in the lowest byte and
            // alpha in the highest.
            const float k = a > 0 ? 1 / a : 0;
            texture->SetPixel(x, y, byte(r * k) | (byte(g * k) << 8) | (byte(b * k) << 16) | (byte(a / 4) << 24));
        }
    }
    return Runtime::Sprite::Create(name, texture);
}

// The countdown's clock, white for the text to tint.
std::shared_ptr<const Runtime::Sprite> ClockSprite() {
    return Painted("DailyDealClock", 64, [](float u, float v) {
        // Distances are fractions of the picture's side. The ring lies between 0.35 and 0.46 from
        // the centre, and both hands run slightly past the centre so that they meet without a gap.
        const float d = std::hypot(u - 0.5f, v - 0.5f);
        const bool ring = d <= 0.46f && d >= 0.35f;
        const bool hourHand = std::fabs(u - 0.5f) <= 0.05f && v >= 0.24f && v <= 0.53f;
        const bool minuteHand = std::fabs(v - 0.5f) <= 0.05f && u >= 0.47f && u <= 0.72f;
        return Color(1, 1, 1, ring || hourHand || minuteHand ? 1.0f : 0.0f);
    });
}

// A gold cup for the trophies button: bowl, handles, stem and base.
std::shared_ptr<const Runtime::Sprite> CupSprite() {
    return Painted("DailyDealTrophyCup", 96, [](float u, float v) {
        const Color gold = UiPalette::Accent;
        const Color dark = Color::FromRgba8(0xC7, 0x8A, 0x00);
        // Measuring from the middle line mirrors the shape, so one handle formula draws both
        // handles.
        const float x = std::fabs(u - 0.5f);
        // The bowl's half-width narrows from 0.26 at the rim to 0.204 at v = 0.42, then faster to
        // 0.064 at v = 0.52, close to the stem's 0.05.
        const bool bowl =
            v >= 0.14f && v <= 0.52f && x <= 0.26f - (v - 0.14f) * 0.2f + (v > 0.42f ? -(v - 0.42f) * 1.2f : 0);
        const float hd = std::hypot(x - 0.27f, v - 0.28f);
        const bool handle = hd <= 0.12f && hd >= 0.065f && x > 0.22f;
        const bool stem = x <= 0.05f && v > 0.5f && v <= 0.72f;
        const bool base = x <= 0.2f && v > 0.72f && v <= 0.86f;
        // The stem starts at 0.5 while the bowl ends at 0.52, so this test comes first to give the
        // overlap the dark shade.
        if (base || stem) return dark;
        if (bowl || handle) return gold;
        return Color(0, 0, 0, 0);
    });
}

Runtime::Text& FooterLabel(GameObject& object, float size, bool bold, Color color) {
    auto& text = FittedLabel(object, size, 28, bold, color, true);
    return text;
}

}  // namespace

void DailyDealWindowTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(PopupId, [](GameObject& root) { BuildPopup(root); });
}

DailyDealWindowPopup& DailyDealWindowTemplates::BuildPopup(GameObject& root) {
    root.GetTransform().StretchToParent();
    // The window reads the view count before the calendar, made below, counts this view.
    auto& popup = root.AddComponent<DailyDealWindowPopup>();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);

    auto& window = TemplateParts::WindowFrame(root, WindowBlue);

    // The click handlers below keep this plain pointer, so they must not outlive the popup.
    DailyDealWindowPopup* shown = &popup;
    auto& close = TopChild(window, "CloseButton", Width / 2 - 85, 85, {110, 110});
    RoundButton(close, 110, UiPalette::PanelLight, "\u2715", UiPalette::TextDark).OnClick().Subscribe(popup, [shown] {
        // A second tap while the window is closing does not ask for another close.
        if (!shown->IsClosing()) shown->CloseAsVoid();
    });
    auto& help = TopChild(window, "TutorialButton", -Width / 2 + 85, 85, {110, 110});
    RoundButton(help, 110, UiPalette::PanelLight, "?", UiPalette::TextDark).OnClick().Subscribe(popup, [shown] {
        shown->ShowDailyDealTutorialPopup();
    });
    auto& title =
        FittedLabel(TopChild(window, "Title", 0, 85, {640, 100}), UiPalette::TitleSize, 40, true, UiPalette::TextLight);
    title.SetText(LocalizationManager::Localize(TitleKey));

    // --- The calendar's panel ---
    auto& panel = TopChild(window, "CalendarPanel", 0, PanelTop + PanelHeight / 2, {PanelWidth, PanelHeight});
    Rounded(panel, UiPalette::PanelRadius, CalendarPanel).SetRaycastTarget(false);
    const auto arrow = [&panel](const char* name, float x, const char* glyph) -> Runtime::Button& {
        auto& object = TopChild(panel, name, x, 66, {104, 104});
        return RoundButton(object, 104, UiPalette::TeamBlue, glyph, UiPalette::TextLight);
    };
    Runtime::Button& previous = arrow("PreviousMonth", -PanelWidth / 2 + 80, "\u25C0");
    Runtime::Button& next = arrow("NextMonth", PanelWidth / 2 - 80, "\u25B6");
    auto& month =
        FittedLabel(TopChild(panel, "Month", 0, 66, {620, 100}), UiPalette::TitleSize, 40, true, UiPalette::TextDark);

    // Seven columns and six rows are needed: a 31-day month that starts in the last column takes 6
    // + 31 = 37 cells, more than five rows hold. The grid starts at 128, just below the arrows,
    // which end at 118.
    constexpr float gridWidth = CalendarTemplates::CellWidth * 7;
    constexpr float gridHeight = CalendarTemplates::HeaderHeight + CalendarTemplates::CellHeight * 6;
    auto& days = TopChild(panel, "Days", 0, 128 + gridHeight / 2, {gridWidth, gridHeight});

    auto& calendar = panel.AddComponent<CalendarView>();
    calendar.daysContainer = Runtime::Ref<GameObject>(&days);
    calendar.monthText = Runtime::Ref<Runtime::Text>(&month);
    calendar.nextMonthButton = Runtime::Ref<Runtime::Button>(&next);
    calendar.previousMonthButton = Runtime::Ref<Runtime::Button>(&previous);
    calendar.nextMonthButtonImage = Runtime::Ref<Runtime::Image>(next.GetGameObject().GetComponent<Runtime::Image>());
    calendar.previousMonthButtonImage =
        Runtime::Ref<Runtime::Image>(previous.GetGameObject().GetComponent<Runtime::Image>());
    // Each state has a theme identifier and a plain palette colour. Change them in pairs, or the
    // two sources will disagree.
    calendar.enabledButtonTextColor =
        ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::ColorTeamBlue);
    calendar.disabledButtonTextColor =
        ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::ColorTextMuted);
    calendar.enabledButtonText = UiPalette::TeamBlue;
    calendar.disabledButtonText = UiPalette::TextMuted;
    calendar.regularStampSprite = DailyDealPictures::Stamp(false);
    calendar.jeweledStampSprite = DailyDealPictures::Stamp(true);
    // These must stay the constants that sized the days container above, or the cells will no
    // longer fill it.
    calendar.cellSize = {CalendarTemplates::CellWidth, CalendarTemplates::CellHeight};
    calendar.headerHeight = CalendarTemplates::HeaderHeight;

    // --- The month's trophy bar ---
    auto& trophiesObject = TopChild(window, "TrophyBar", 0, TrophiesTop + TrophiesHeight / 2, {980, TrophiesHeight});
    TrophiesView& trophies = TrophiesTemplates::BuildTrophiesView(trophiesObject);
    calendar.trophiesView = Runtime::Ref<TrophiesView>(&trophies);

    // --- The footer ---
    auto& footerButton = TopChild(window, "FooterButton", 0, FooterCentre, {Width, 150});
    // Play and quit occupy the same spot, so at most one of them should be active at a time; both
    // are switched off once built.
    auto& playObject = Child(footerButton, "PlayButton", {0, 0}, {600, 140});
    auto& play = ButtonTemplates::BuildConfirmButton(playObject);
    // Set again after the builder has run, so the size holds whatever the builder did to it.
    playObject.GetTransform().SetSizeDelta({600, 140});
    // The play button's sound component is handed to the controller below, whereas the quit
    // button's sound is bound right here.
    auto& playAudio = playObject.AddComponent<GenericButtonAudio>();
    auto& quitObject = Child(footerButton, "QuitButton", {0, 0}, {600, 140});
    auto& quit = ButtonTemplates::BuildConfirmButton(quitObject);
    quitObject.GetTransform().SetSizeDelta({600, 140});
    if (auto* face = quitObject.GetComponent<Runtime::Image>()) face->SetColor(UiPalette::Failure);
    if (Runtime::Text* label = quit.Title.Get()) label->SetColor(UiPalette::TextLight);
    GenericButtonAudio::BindTo(*quit.Button);
    quitObject.SetActive(false);
    playObject.SetActive(false);

    // This block spans 1468 to 1678, overlapping the button footer, so the two are alternatives.
    // Inside it the text ends at 110 and the timer starts at 122.
    auto& footerNoEligible = TopChild(window, "FooterNoEligibleDays", 0, FooterCentre - 10, {Width, 210});
    auto& noEligibleText =
        FooterLabel(TopChild(footerNoEligible, "Text", 0, 55, {740, 110}), UiPalette::BodySize, false, FooterText);
    noEligibleText.SetText(LocalizationManager::Localize(NoEligibleDaysKey));
    auto& timerObject = TopChild(footerNoEligible, "Timer", 0, 160, {520, 76});
    auto& timerText = Label(timerObject, UiPalette::BigNumberSize - 24, true, UiPalette::TextLight);
    auto sheet = std::make_shared<Runtime::TextSpriteSheet>("DailyDealTimerSprites");
    // Index 0 must match the sprite=0 tag in the timer's icon string, and rich text must be on for
    // that tag to be read as markup.
    sheet->Set(0, ClockSprite());
    timerText.SetSpriteSheet(sheet);
    timerText.SetRichText(true);
    auto& timer = timerObject.AddComponent<DailyDealTimer>();
    timer.timerText = Runtime::Ref<Runtime::Text>(&timerText);
    footerNoEligible.SetActive(false);

    // The trophies button stands beside either footer.
    auto& trophiesButtonObject = TopChild(window, "TrophiesButton", Width / 2 - 95, FooterCentre - 16, {120, 120});
    auto& trophiesButton = RoundButton(trophiesButtonObject, 120, UiPalette::PanelLight, "", UiPalette::TextDark);
    auto& cup = Child(trophiesButtonObject, "Cup", {0, 2}, {88, 88});
    auto& cupImage = cup.AddComponent<Runtime::Image>();
    cupImage.SetSprite(CupSprite());
    // The picture lies over the button, so it must let taps through.
    cupImage.SetRaycastTarget(false);
    auto& trophiesCaption = FittedLabel(Child(trophiesButtonObject, "Caption", {0, -88}, {170, 44}),
                                        UiPalette::LabelSize - 4, 22, false, FooterText);
    trophiesCaption.SetText(LocalizationManager::Localize(TrophiesKey));
    trophiesButton.OnClick().Subscribe(popup, [shown] { shown->ShowPlayerProfileTrophyCabinet(); });

    // --- The controller ---
    auto& controller = window.AddComponent<DailyDealController>();
    controller.calendarView = Runtime::Ref<CalendarView>(&calendar);
    controller.trophiesView = Runtime::Ref<TrophiesView>(&trophies);
    controller.dailyDealWindowPopup = Runtime::Ref<DailyDealWindowPopup>(&popup);
    controller.playButton = play.Button;
    controller.quitButton = quit.Button;
    controller.playButtonAudio = Runtime::Ref<GenericButtonAudio>(&playAudio);
    controller.SetFooterButton(&footerButton);
    controller.SetFooterNoEligibleDays(&footerNoEligible);
    controller.playButtonKey = LocalizedString(PlayKey);
    controller.replayButtonKey = LocalizedString(ReplayKey);
    controller.quitButtonKey = LocalizedString(QuitKey);
    controller.playButtonText = play.Title;
    controller.quitButtonText = quit.Title;
    controller.dailyDealTimerText = Runtime::Ref<Runtime::Text>(&timerText);
    controller.dailyDealTimer = Runtime::Ref<DailyDealTimer>(&timer);
    DailyDealController* control = &controller;
    // Quitting needs no date, so its handler can be fixed here. Starting a deal takes the chosen
    // day, so the play button gets no click handler in this method.
    quit.Button->OnClick().Subscribe(controller, [control] { control->StopCurrentDailyDealGame(); });
    // ShowImpl opens the calendar through this reference; without it the window would only log an
    // error and stay unfilled.
    popup.dailyDealController = Runtime::Ref<DailyDealController>(&controller);

    // Texts written when the window is made follow a language change while it is open.
    Runtime::Ref<Runtime::Text> titleRef(&title), noEligibleRef(&noEligibleText), captionRef(&trophiesCaption);
    if (LocalizationManager* texts = LocalizationManager::Instance()) {
        texts->OnLanguageChanged().Subscribe(popup, [titleRef, noEligibleRef, captionRef] {
            if (Runtime::Text* text = titleRef.Get()) text->SetText(LocalizationManager::Localize(TitleKey));
            if (Runtime::Text* text = noEligibleRef.Get())
                text->SetText(LocalizationManager::Localize(NoEligibleDaysKey));
            if (Runtime::Text* text = captionRef.Get()) text->SetText(LocalizationManager::Localize(TrophiesKey));
        });
    }
    return popup;
}

}  // namespace Tarnwick::Spades
