/*
 * Builds the calendar's parts in code and registers each builder under an id, so that a part is
 * made by name on an empty root object. The day looks share BuildCell and differ in the CellLook
 * they pass, while stamped days add a picture on top. Each cell is wired to its CalendarDayView,
 * which handles taps and highlighting from then on. The stamp announcement is assembled from the
 * same helpers, hands its pieces to a CalendarDayStamp and ends with a timeline that starts that
 * component's flight. Parts must exist before the component that refers to them is filled in.
 */
#include "dailydeal/calendar/CalendarTemplates.h"

#include <memory>
#include <string>

#include "dailydeal/DailyDealPictures.h"
#include "dailydeal/calendar/CalendarDayHeaderView.h"
#include "dailydeal/calendar/CalendarDayStamp.h"
#include "dailydeal/calendar/CalendarDayView.h"
#include "hud/announcements/AnnouncementContextSetter.h"
#include "hud/announcements/SetAnnouncementTeam.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/effects/EffectSequenceBuilder.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::Label;
using TemplateParts::Rounded;

constexpr float CellRadius = 22;
constexpr Color PastFill = Color::FromRgba8(0xFF, 0xFF, 0xFF);
constexpr Color CellOutline = Color::FromRgba8(0xC5, 0xCF, 0xD5);
constexpr Color FutureFill = Color::FromRgba8(0xD8, 0xDE, 0xE2);
constexpr Color FutureNumber = Color::FromRgba8(0x8A, 0x9B, 0xA4);
constexpr Color StampedFill = Color::FromRgba8(0xFA, 0xFB, 0xFC);

ThemeSystem::ThemeIdentifierPtr Identifier(std::string_view name) {
    return ThemeSystem::ThemeIdentifierSO::Named(name);
}

// A child filling its parent but `margin` in from every edge.
GameObject& Inset(GameObject& parent, const std::string& name, float margin) {
    auto& child = GameObject::Create(name, &parent);
    child.GetTransform().StretchToParent();
    // Offsets count from the parent's edges, so the far corner needs negative values: a margin of
    // 5 in a 136 x 124 slot leaves 126 x 114.
    child.GetTransform().SetOffsetMin({margin, margin});
    child.GetTransform().SetOffsetMax({-margin, -margin});
    return child;
}

Runtime::Image& Picture(GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetPreserveAspect(true);
    // Pictures lie over faces that take taps, so they must let touches through.
    image.SetRaycastTarget(false);
    return image;
}

// What sets one day look apart from another. The defaults describe an eligible past day, and a
// builder names only the fields it changes; designated initialisers must follow the order of
// declaration here.
struct CellLook {
    Color fill;
    bool outline = true;
    float numberSize = 50;
    bool bold = true;
    Color number = UiPalette::TextDark;
    std::string_view unselectedColor = ThemeSystem::ThemeIdentifiers::ColorTextDark;
    bool todayRing = false;
};

// A day cell: its face takes the tap; the chosen day wears the blue highlight with a white number; the
// failed marker waits in the top-right corner.
CalendarDayView& BuildCell(GameObject& root, const CellLook& look) {
    // Children are added from back to front: face, outline, highlight, ring, number, marker.
    // Moving the highlight after the number would hide the number of the chosen day.
    root.GetTransform().SetSizeDelta({CalendarTemplates::CellWidth, CalendarTemplates::CellHeight});
    auto& face = Inset(root, "Face", CalendarTemplates::CellMargin);
    auto& background = Rounded(face, CellRadius, look.fill);
    // The face is the cell's touch surface; the outline, highlight, ring and marker above it all
    // switch raycasts off so that they don't swallow the tap.
    background.SetRaycastTarget(true);
    if (look.outline) {
        auto& edge = Inset(face, "Outline", 0);
        auto& ring = edge.AddComponent<Runtime::Image>();
        ring.SetSprite(Runtime::ShapeTextures::RoundedRect(CellRadius, 3));
        ring.SetType(Runtime::Image::Type::Sliced);
        ring.SetColor(CellOutline);
        ring.SetRaycastTarget(false);
    }
    auto& highlight = Inset(root, "Selection", CalendarTemplates::CellMargin);
    Rounded(highlight, CellRadius, UiPalette::TeamBlue).SetRaycastTarget(false);
    // Hidden until CalendarDayView::ShowSelected turns it on.
    highlight.SetActive(false);
    // The ring comes after the highlight, so today stays recognisable while it is the chosen day.
    if (look.todayRing) {
        auto& ring = Inset(root, "TodayRing", CalendarTemplates::CellMargin);
        auto& image = ring.AddComponent<Runtime::Image>();
        image.SetSprite(Runtime::ShapeTextures::RoundedRect(CellRadius, 8));
        image.SetType(Runtime::Image::Type::Sliced);
        image.SetColor(UiPalette::Accent);
        image.SetRaycastTarget(false);
    }
    auto& numberObject = Inset(root, "Number", CalendarTemplates::CellMargin);
    auto& number = Label(numberObject, look.numberSize, look.bold, look.number);
    // The 40-unit marker centred at (42, 36) reaches to 62 and 56, one unit inside the face's half
    // size of 63 x 57.
    auto& marker = Child(root, "FailedMarker", {42, 36}, {40, 40});
    Picture(marker, DailyDealPictures::Get(DailyDealPictures::Picture::RedCross));
    marker.SetActive(false);

    auto& button = root.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&background);
    auto& view = root.AddComponent<CalendarDayView>();
    view.dayText = Runtime::Ref<Runtime::Text>(&number);
    view.dayButton = Runtime::Ref<Runtime::Button>(&button);
    view.dayPreviouslyFailedImage = Runtime::Ref<GameObject>(&marker);
    view.selectionHighlight = Runtime::Ref<GameObject>(&highlight);
    // Each state has two sources: the identifiers are resolved when a theme arrives, and the
    // palette colours below serve until then or when the theme lacks them.
    view.selectedTextColor = Identifier(ThemeSystem::ThemeIdentifiers::ColorTextLight);
    view.unselectedTextColor = Identifier(look.unselectedColor);
    view.currentSelectedColor = UiPalette::TextLight;
    view.currentUnselectedColor = look.number;
    // The handler keeps a plain pointer; view and button sit on the same root object, so neither
    // is meant to outlive the other.
    CalendarDayView* shown = &view;
    button.OnClick().Subscribe(view, [shown] { shown->ChangeDay(); });
    return view;
}

// The announcement's root: it fills the announcement canvas, fades as one, lets every touch through,
// and carries the context, the seat and its timeline as every announcement does.
struct AnnouncementRoot {
    // References into the root's components, usable only as long as the root lives.
    AnnouncementContextSetter& context;
    Runtime::EffectSequence& player;
};

AnnouncementRoot BeginAnnouncement(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& group = root.AddComponent<Runtime::CanvasGroup>();
    // The announcement covers the whole canvas, so without this it would block the window beneath
    // it.
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    auto& context = root.AddComponent<AnnouncementContextSetter>();
    root.AddComponent<SetAnnouncementTeam>();
    auto& player = root.AddComponent<Runtime::EffectSequence>();
    return {context, player};
}

}  // namespace

// An id must be registered before anything asks for that part. The builders' return values are
// dropped here; they serve callers that build a part directly. Each stamp builder is registered
// twice, with the flag choosing regular or jeweled.
void CalendarTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(HeaderId, [](GameObject& root) { BuildHeader(root); });
    registry.Register(BlankId, [](GameObject& root) { BuildBlank(root); });
    registry.Register(EligiblePastId, [](GameObject& root) { BuildEligiblePast(root); });
    registry.Register(EligibleCurrentId, [](GameObject& root) { BuildEligibleCurrent(root); });
    registry.Register(FutureId, [](GameObject& root) { BuildFuture(root); });
    registry.Register(RegularStampId, [](GameObject& root) { BuildStamped(root, false); });
    registry.Register(JeweledStampId, [](GameObject& root) { BuildStamped(root, true); });
    registry.Register(DayRegularStampId, [](GameObject& root) { BuildDayStamp(root, false); });
    registry.Register(DayJeweledStampId, [](GameObject& root) { BuildDayStamp(root, true); });
    registry.Register(StampAnnouncementId, [](GameObject& root) { BuildStampAnnouncement(root); });
}

CalendarDayHeaderView& CalendarTemplates::BuildHeader(GameObject& root) {
    root.GetTransform().SetSizeDelta({CellWidth, HeaderHeight});
    auto& textObject = Inset(root, "Text", 2);
    auto& text = Label(textObject, UiPalette::LabelSize + 2, true, UiPalette::TextMuted);
    // The text shrinks from the label size plus 2 down to 26 at the least, so a long weekday name
    // can fit the 132 units left between the insets.
    text.SetAutoSize(true);
    text.SetFontSizeMin(26);
    text.SetFontSizeMax(UiPalette::LabelSize + 2);
    auto& view = root.AddComponent<CalendarDayHeaderView>();
    view.dayHeaderText = Runtime::Ref<Runtime::Text>(&text);
    view.dayHeaderColor = UiPalette::TextMuted;
    view.themeObjectIdentifier = Identifier(ThemeSystem::ThemeIdentifiers::ColorTextMuted);
    return view;
}

// A blank has no graphic and no button but takes a full slot, which keeps the days after it in
// their columns.
void CalendarTemplates::BuildBlank(GameObject& root) { root.GetTransform().SetSizeDelta({CellWidth, CellHeight}); }

CalendarDayView& CalendarTemplates::BuildEligiblePast(GameObject& root) { return BuildCell(root, {.fill = PastFill}); }

CalendarDayView& CalendarTemplates::BuildEligibleCurrent(GameObject& root) {
    // Ring and fill share the accent colour, so the ring stands out only once the blue highlight
    // covers the face. It also takes the place of the thin outline.
    return BuildCell(root, {.fill = UiPalette::Accent, .outline = false, .numberSize = 54, .todayRing = true});
}

CalendarDayView& CalendarTemplates::BuildFuture(GameObject& root) {
    // The muted theme colour replaces FutureNumber once a theme supplies both day colours, so the
    // grey is only the starting value.
    return BuildCell(root, {.fill = FutureFill,
                            .outline = false,
                            .numberSize = 46,
                            .bold = false,
                            .number = FutureNumber,
                            .unselectedColor = ThemeSystem::ThemeIdentifiers::ColorTextMuted});
}

CalendarDayView& CalendarTemplates::BuildStamped(GameObject& root, bool jeweled) {
    CalendarDayView& view = BuildCell(root, {.fill = StampedFill});
    // A won day keeps its look under a press: it takes no tap.
    if (Runtime::Button* button = view.DayButton()) button->SetTransition(Runtime::Selectable::Transition::None);
    // Added last, so it lies over the number. At 108 units it leaves 3 above and below and 9 at
    // each side of the 126 x 114 face.
    auto& stamp = Child(root, "Stamp", {0, 0}, {StampSize, StampSize});
    Picture(stamp, DailyDealPictures::Stamp(jeweled));
    return view;
}

void CalendarTemplates::BuildDayStamp(GameObject& root, bool jeweled) {
    root.GetTransform().SetSizeDelta({StampSize, StampSize});
    // The image sits on the root itself, and CalendarDayView::StampDay finds it there to swap in
    // the sprite it was given.
    Picture(root, DailyDealPictures::Stamp(jeweled));
}

CalendarDayStamp& CalendarTemplates::BuildStampAnnouncement(GameObject& root) {
    AnnouncementRoot a = BeginAnnouncement(root);

    // The stamp travels with its glow; the sparkles burst where it lands.
    auto& stampObject = Child(root, "Stamp", {0, 140}, {AnnouncementStampSize, AnnouncementStampSize});
    auto& stampGroup = stampObject.AddComponent<Runtime::CanvasGroup>();
    // The stamp starts invisible, and the group hides glow and picture together because both are
    // its children. CalendarDayStamp holds this group for its fades.
    stampGroup.SetAlpha(0);
    stampGroup.SetBlocksRaycasts(false);
    auto& glowObject = Child(stampObject, "Glow", {0, 0}, {AnnouncementStampSize * 1.4f, AnnouncementStampSize * 1.4f});
    // A group of its own lets the glow fade without the picture. At 1.4 times 760 the glow is 1064
    // wide, just within the 1080 canvas.
    auto& glowGroup = glowObject.AddComponent<Runtime::CanvasGroup>();
    glowGroup.SetBlocksRaycasts(false);
    auto& glow = glowObject.AddComponent<Runtime::Image>();
    glow.SetSprite(Runtime::ShapeTextures::SoftBlob(Runtime::ShapeTextures::MaxSize));
    glow.SetColor(Color(1.0f, 0.86f, 0.35f, 0.55f));
    glow.SetRaycastTarget(false);
    auto& pictureObject = Child(stampObject, "Picture", {0, 0}, {AnnouncementStampSize, AnnouncementStampSize});
    auto& picture = Picture(pictureObject, DailyDealPictures::Stamp(false));

    // A child of the root rather than of the stamp, so the burst keeps its size when the stamp
    // shrinks to 0.12 of its own.
    auto& sparklesObject = Child(root, "SmallSparkles", {0, 0}, {10, 10});
    auto& sparks = TemplateParts::SparkBurst(sparklesObject, "Sparks", UiPalette::Accent, 26,
                                             {.lifetime = {0.4f, 0.8f}, .speed = {180, 420}, .size = {10, 20}});

    // "Day complete!" under the stamp until it leaves.
    auto& caption = Child(root, "Caption", {0, -330}, {720, 150});
    // The caption fades through its own group while the stamp is still in flight. Centred at -330
    // and 150 high, it spans -405 to -255, which leaves 15 units below the stamp's lower edge at
    // -240.
    auto& captionGroup = caption.AddComponent<Runtime::CanvasGroup>();
    captionGroup.SetBlocksRaycasts(false);
    Rounded(caption, UiPalette::PanelRadius, UiPalette::Accent).SetRaycastTarget(false);
    // The inset of 10 leaves the accent-coloured box showing as a frame around the dark panel.
    auto& inner = Inset(caption, "Panel", 10);
    Rounded(inner, UiPalette::PanelRadius - 8, UiPalette::PanelDark).SetRaycastTarget(false);
    auto& captionText =
        TemplateParts::FittedLabel(Inset(inner, "Title", 16), UiPalette::TitleSize, 40, true, UiPalette::TextLight);
    captionText.SetText(LocalizationManager::Localize(StampCaptionKey));

    auto& stamp = root.AddComponent<CalendarDayStamp>();
    // CalendarDayStamp does not search for its parts; each reference it works with is handed over
    // here, before the timeline that calls it is set up.
    stamp.contextSetter = Runtime::Ref<AnnouncementContextSetter>(&a.context);
    stamp.announcementStampTransform = RectRef(&stampObject.GetTransform());
    stamp.smallSparklesTransform = RectRef(&sparklesObject.GetTransform());
    stamp.announcementStampImage = Runtime::Ref<Runtime::Image>(&picture);
    stamp.announcementStampCanvasGroup = Runtime::Ref<Runtime::CanvasGroup>(&stampGroup);
    stamp.glowCanvasGroup = Runtime::Ref<Runtime::CanvasGroup>(&glowGroup);
    stamp.sparkburst = Runtime::Ref<Runtime::ParticleSystem>(&sparks);

    Runtime::EffectSequenceBuilder steps;
    Runtime::RectTransform& stampTransform = stampObject.GetTransform();
    Runtime::RectTransform& captionTransform = caption.GetTransform();
    // The steps run after this function has returned. The captured references name transforms
    // owned by the scene objects, not locals, so they hold as long as the announcement lives.
    steps.Call([&stampTransform] {
             // Starting at 1.3 lets the stamp settle onto the screen; OutBack carries it slightly
             // below full size before it rests at 1.
             stampTransform.SetLocalScale({1.3f, 1.3f, 1});
         })
        .Animate([&stampTransform] {
            return Runtime::Tweens::Scale(stampTransform, 1.0f, 0.3).SetEase(Runtime::Ease::OutBack);
        });
    steps.Call([&captionTransform] {
             // From zero, the same ease makes the caption pop slightly past full size and then
             // settle.
             captionTransform.SetLocalScale({0, 0, 1});
         })
        .Animate([&captionTransform] {
            return Runtime::Tweens::Scale(captionTransform, 1.0f, 0.3).SetEase(Runtime::Ease::OutBack);
        });
    CalendarDayStamp* flying = &stamp;
    // The flight and the caption's fade both begin at 0.8 seconds, so the caption is gone by 1.0.
    // The pointer is captured by value because the local variable ends with this function.
    steps.At(FlightStartSeconds).Call([flying] { flying->StartStampAnimation(); }).Animate([&captionGroup] {
        return Runtime::Tweens::Fade(captionGroup, 0.0f, 0.2);
    });
    // An empty step that stretches the timeline to 2.4 seconds. CalendarDayStamp's two flights,
    // rest and fade take 0.3 + 0.5 + 0.3 + 0.3 = 1.4 seconds one after another, so a start at 0.8
    // finishes at 2.2; longer times there need a later end here.
    steps.At(AnnouncementSeconds).Call([] {});
    // The builder is moved into the player, so every step has to be added before this.
    a.player.Initialize(std::move(steps));
    return stamp;
}

}  // namespace Tarnwick::Spades
