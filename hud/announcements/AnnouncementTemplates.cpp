/*
 * Builds the table's announcements in code and registers a builder function under each asset id. A
 * builder starts with Begin, which puts the shared components on the root and returns an
 * Announcement with an empty step list. It then adds panels, texts and a behaviour, and writes
 * timed steps that animate the objects or call the behaviour. When the builder returns, the
 * Announcement's destructor hands the steps to the player. The steps therefore run after the
 * builder is gone, and their lambdas may refer only to objects and components under the root, not
 * to the builder's own locals.
 */
#include "hud/announcements/AnnouncementTemplates.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "hud/announcements/AnnouncementContextSetter.h"
#include "hud/announcements/BidMetAnnouncement.h"
#include "hud/announcements/BidMetOpponentAnnouncement.h"
#include "hud/announcements/DailyDealStartStampAnnouncement.h"
#include "hud/announcements/HighSpadeAnnouncement.h"
#include "hud/announcements/LeaguePointsAnnouncement.h"
#include "hud/announcements/NilBidBust.h"
#include "hud/announcements/NilBidWin.h"
#include "hud/announcements/RepositionObject.h"
#include "hud/announcements/RoundResultAnnouncements.h"
#include "hud/announcements/SetAnnouncementTeam.h"
#include "hud/announcements/SpadesBroken.h"
#include "hud/announcements/TrophyEarned.h"
#include "hud/announcements/WinStreakReviveAnimation.h"
#include "hud/announcements/XPCollect.h"
#include "hud/announcements/XPLevelUp.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/effects/EffectSequenceBuilder.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"
#include "ui/widgets/WinStreakWidgetPresetSO.h"
#include "table/TableIds.h"

namespace Tarnwick::Spades::AnnouncementTemplates {

namespace {

using Runtime::Color;
using Runtime::EffectSequenceBuilder;
using Runtime::GameObject;
using Runtime::RectTransform;
using Runtime::Vector2;

// The escapes spell the glyph in UTF-8, so the label gets the same bytes whatever encoding the
// source file is read in.
constexpr std::string_view SpadeGlyph = "\xE2\x99\xA0";  // U+2660
// Default length of PopIn. The banner builders also add it to their hold time, so a hold counts
// from the moment the banner is fully grown.
constexpr double PopSeconds = 0.3;
// FadeOutAt uses this both as the tween's length and as the wait after it, which keeps the end of
// the sequence on the end of the fade.
constexpr double FadeSeconds = 0.25;

// The banner's look: a dark panel ringed in the announcement's colour, its title in white.
struct BannerStyle {
    // Callers fill this struct by position, so the order of the members matters: {accent} alone
    // keeps the default title size and the 780 by 230 panel.
    Color accent;
    float titleSize = UiPalette::TitleSize + 8;
    Vector2 size{780, 230};
};

// What every announcement has: it fills the announcement canvas, fades as one, ignores the pointer (a tap
// anywhere is the manager's to read), takes a context and a seat, and plays its effect from its root.
struct Announcement {
    // The references point at the root and at components on it, so they hold only as long as the
    // root does.
    GameObject& root;
    Runtime::CanvasGroup& group;
    Runtime::EffectSequence& player;
    AnnouncementContextSetter& context;
    SetAnnouncementTeam& team;
    // Filled by the builder and moved into the player by the destructor. A step added after that
    // would not reach the player.
    EffectSequenceBuilder steps;

    // The steps go to the player once they are all written.
    ~Announcement() { player.Initialize(std::move(steps)); }
};

// Has to be the first call of a builder, since the fade, the context, the seat and the step list
// that the builder uses all come from here.
Announcement Begin(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& group = root.AddComponent<Runtime::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    auto& context = root.AddComponent<AnnouncementContextSetter>();
    auto& team = root.AddComponent<SetAnnouncementTeam>();
    auto& player = root.AddComponent<Runtime::EffectSequence>();
    // Returned as a temporary, so it is constructed straight in the caller's variable and its
    // destructor runs once, when the builder ends. A named local that got copied out would run the
    // destructor early and initialize the player before the steps are written. The values follow
    // the order of the members.
    return Announcement{root, group, player, context, team, {}};
}

using TemplateParts::Child;

// Sliced drawing keeps the sprite's corners at their own size while the middle stretches, so one
// rounded shape serves panels of different sizes. The image is returned for builders whose
// behaviour changes it later.
Runtime::Image& Shape(GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite, Color color) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// Gives the announcements one text look: bold, centred and deaf to the pointer. A caller passes an
// empty string where the text is to be supplied later, as for the level number.
Runtime::Text& Label(GameObject& object, std::string text, float size, Color color) {
    auto& label = object.AddComponent<Runtime::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetFontStyle(Runtime::FontStyle::Bold);
    label.SetColor(color);
    label.SetAlignment(Runtime::TextAlignment::Center);
    label.SetRaycastTarget(false);
    return label;
}

// The lookup happens while the template is being built, and the label keeps the resulting string.
// A language change after that does not reach an object that already exists.
std::string Localized(std::string_view key) { return LocalizationManager::Localize(key); }

// A panel with a title, built at `position` on the canvas; returns the panel object.
GameObject& Banner(GameObject& parent, std::string_view titleKey, const BannerStyle& style, Vector2 position = {0, 0}) {
    // The outer plate carries the accent colour at full size; the dark panel laid into it leaves
    // the coloured ring visible.
    auto& banner = Child(parent, "Banner", position, style.size);
    Shape(banner, Runtime::ShapeTextures::RoundedRect(UiPalette::PanelRadius), style.accent);
    auto& inner = GameObject::Create("Panel", &banner);
    inner.GetTransform().StretchToParent();
    // On a stretched rectangle the offsets are insets, so the default 780 by 230 banner gets a 760
    // by 210 panel and a ring 10 units wide. The panel's corner radius is 8 smaller so that its
    // curve follows the outer one.
    inner.GetTransform().SetOffsetMin({10, 10});
    inner.GetTransform().SetOffsetMax({-10, -10});
    Shape(inner, Runtime::ShapeTextures::RoundedRect(UiPalette::PanelRadius - 8), UiPalette::PanelDark);
    auto& title = GameObject::Create("Title", &banner);
    title.GetTransform().StretchToParent();
    title.GetTransform().SetOffsetMin({30, 20});
    title.GetTransform().SetOffsetMax({-30, -20});
    auto& text = Label(title, Localized(titleKey), style.titleSize, UiPalette::TextLight);
    // The localized title may be of any length, so it shrinks to fit its box, from the style's
    // size down to 40. A style's titleSize must not be below 40, or the range would be upside
    // down.
    text.SetAutoSize(true);
    text.SetFontSizeMin(40);
    text.SetFontSizeMax(style.titleSize);
    return banner;
}

// Grows from nothing with a little overshoot.
void PopIn(EffectSequenceBuilder& steps, RectTransform& transform, double seconds = PopSeconds) {
    // The scale is set to zero by a step rather than here, so it happens when the sequence plays.
    // The transform is captured by reference and must live as long as the sequence; `seconds` is
    // copied because the parameter is gone by then. The tween ends at scale 1 whatever scale the
    // object had before.
    steps.Call([&transform] { transform.SetLocalScale({0, 0, 1}); }).Animate([&transform, seconds] {
        return Runtime::Tweens::Scale(transform, 1.0f, seconds).SetEase(Runtime::Ease::OutBack);
    });
}

// A sequence lasts as long as its last step: this one makes it end at `at`.
void EndAt(EffectSequenceBuilder& steps, double at) {
    steps.At(at).Call([] {});
}

// The whole announcement fades out, starting at `at`, and its sequence ends with the fade.
void FadeOutAt(Announcement& a, double at) {
    // A reference of its own lets the lambda capture the group itself. Capturing `a` would leave
    // the step with a dangling reference, because `a` dies when the builder returns.
    Runtime::CanvasGroup& group = a.group;
    // The wait makes the sequence last through the fade. With `at` 1.6 the fade runs from 1.6 to
    // 1.85 and the sequence ends at 1.85.
    a.steps.At(at).Animate([&group] { return Runtime::Tweens::Fade(group, 0, FadeSeconds); }).Wait(FadeSeconds);
}

// A banner that pops in, holds and fades: the round results, the game-over texts, the failed bid.
template <class Behaviour>
void BuildBannerAnnouncement(GameObject& root, std::string_view titleKey, BannerStyle style, double holdSeconds,
                             std::function<void(Behaviour&, EffectSequenceBuilder&)> extra = {}) {
    // Callers must name Behaviour explicitly, because it cannot be deduced from a lambda passed as
    // `extra`.
    Announcement a = Begin(root);
    auto& banner = Banner(root, titleKey, style, {0, 120});
    auto& behaviour = root.AddComponent<Behaviour>();
    // Runs now, while the template is being built, and ahead of PopIn, so a sound step it adds
    // comes first in the sequence. An empty function is skipped, since calling one would throw.
    if (extra) extra(behaviour, a.steps);
    PopIn(a.steps, banner.GetTransform());
    // The hold starts when the pop is over: with a hold of 1.3 the fade starts at 0.3 + 1.3 = 1.6
    // and ends at 1.85.
    FadeOutAt(a, PopSeconds + holdSeconds);
}

// The same banner and timing as BuildBannerAnnouncement, for announcements that need no behaviour
// component. A hold of 1.5 puts the fade at 1.8 and the end at 2.05.
void BuildPlainBanner(GameObject& root, std::string_view titleKey, BannerStyle style, double holdSeconds) {
    Announcement a = Begin(root);
    auto& banner = Banner(root, titleKey, style, {0, 120});
    PopIn(a.steps, banner.GetTransform());
    FadeOutAt(a, PopSeconds + holdSeconds);
}

// A big spade over a disc of the given colour: what flies to the score boards.
GameObject& SpadeBadge(GameObject& parent, Color disc, Vector2 position, float diameter) {
    // Ring and glyph are children stretched over the disc, so scaling or moving the returned badge
    // carries the whole picture along.
    auto& badge = Child(parent, "Spade", position, {diameter, diameter});
    Shape(badge, Runtime::ShapeTextures::Circle(diameter), disc);
    auto& ring = GameObject::Create("Ring", &badge);
    ring.GetTransform().StretchToParent();
    Shape(ring, Runtime::ShapeTextures::Circle(diameter, 10), UiPalette::TextLight);
    auto& glyph = GameObject::Create("Glyph", &badge);
    glyph.GetTransform().StretchToParent();
    // The glyph's size follows the diameter: a badge of 220 gets about 136, one of 150 gets 93.
    Label(glyph, std::string(SpadeGlyph), diameter * 0.62f, UiPalette::TextLight);
    return badge;
}

// Adds the component that moves `target`, with an ease-in-out curve from 0 to 1. Builders time
// their later steps by `seconds`, so a change to a duration has to be carried into the step times
// of the same builder.
RepositionObject& Repositioner(GameObject& root, RectTransform& target, float seconds) {
    auto& repositioner = root.AddComponent<RepositionObject>();
    repositioner.moveDuration = seconds;
    repositioner.moveCurve = std::make_shared<Runtime::AnimationCurve>(Runtime::AnimationCurve::EaseInOut(0, 0, 1, 1));
    repositioner.SetTarget(&target);
    return repositioner;
}

// Lifetime, speed and size are ranges from low to high. The system is only made here; a step or a
// behaviour has to play it, and the caller places it.
Runtime::ParticleSystem& Sparks(GameObject& parent, const char* name, Color color, int count) {
    return TemplateParts::SparkBurst(parent, name, color, count, {.lifetime = {0.5f, 0.9f}, .speed = {300, 700}, .size = {14, 26}});
}

// --- The bid met, for either team ----------------------------------------------------------------------

// The spade pops over its banner, may be tapped away from then on, flies to the score board and
// lands there; the banner fades as it goes.
template <class Behaviour>
void BuildBidMet(GameObject& root, std::string_view titleKey, Color accent) {
    Announcement a = Begin(root);
    auto& banner = Banner(root, titleKey, {accent}, {0, -60});
    // With both shapes centred on their positions, the badge spans 60 to 280 in height and the
    // banner -175 to 55, so they stay 5 units apart.
    auto& spade = SpadeBadge(root, accent, {0, 170}, 220);
    auto& behaviour = root.AddComponent<Behaviour>();
    behaviour._spadesImage = &spade;
    behaviour.objectRepositioner = &Repositioner(root, spade.GetTransform(), 0.35f);
    // Only BidMetAnnouncement is given the context setter. With `if constexpr` the assignment is
    // dropped from the other instantiation, so BidMetOpponentAnnouncement need not have such a
    // member.
    if constexpr (std::is_same_v<Behaviour, BidMetAnnouncement>) behaviour._contextSetter = &a.context;
    RectTransform& bannerTransform = banner.GetTransform();
    PopIn(a.steps, bannerTransform);
    PopIn(a.steps, spade.GetTransform(), 0.4);
    // Comes after the banner's pop of 0.3 s and just before the spade's pop of 0.4 s is over.
    // Until this step runs, this announcement has not asked for the skip gate to be opened.
    a.steps.At(0.35).Call([&behaviour] { behaviour.PostSkippableEvent(); });
    a.steps.At(1.0).Call([&behaviour] { behaviour.MoveToScoreWidget(); });
    // Has no time of its own, so it goes with the step before it: the banner shrinks from 1.0 to
    // 1.25 while the spade is under way.
    a.steps.Animate([&bannerTransform] { return Runtime::Tweens::Scale(bannerTransform, 0.0f, 0.25); });
    // The moment of landing: the move starts at 1.0 and the repositioner takes 0.35 s. If either
    // number changes, this one must follow.
    a.steps.At(1.35).Call([&behaviour] { behaviour.PostCollisionEvent(); });
    // Keeps the announcement alive for 0.45 s after the landing. Nothing fades here, so the badge
    // remains until the object goes away.
    EndAt(a.steps, 1.8);
}

// --- The nil bids ---------------------------------------------------------------------------------------

struct NilStamp {
    // What the two nil builders still need after MakeNilStamp has returned: the stamp to move and
    // scale, the disc to recolour and the caption to hide.
    GameObject& stamp;
    Runtime::Image& disc;
    Runtime::Text& caption;
};

// A disc with "NIL" on it, over the avatar, and a caption under it.
NilStamp MakeNilStamp(GameObject& root, Color disc, std::string_view captionKey) {
    auto& stamp = Child(root, "NilStamp", {0, 0}, {180, 180});
    auto& image = Shape(stamp, Runtime::ShapeTextures::Circle(180), disc);
    auto& word = GameObject::Create("Nil", &stamp);
    word.GetTransform().StretchToParent();
    Label(word, Localized("announcement_nil"), 56, UiPalette::TextLight);
    auto& captionObject = Child(stamp, "Caption", {0, -150}, {520, 90});
    // Anchored to the middle of the stamp, so that the offset of -150 counts from its centre. The
    // plate then spans -195 to -105, which leaves 15 units below the disc's edge at -90. As a
    // child of the stamp it also moves and scales with it.
    captionObject.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Shape(captionObject, Runtime::ShapeTextures::RoundedRect(UiPalette::ButtonRadius), UiPalette::PanelDark);
    auto& captionText = GameObject::Create("Text", &captionObject);
    captionText.GetTransform().StretchToParent();
    auto& caption = Label(captionText, Localized(captionKey), UiPalette::ButtonSize, UiPalette::TextLight);
    // The caption returned is the text, not its plate. The builders reach the plate through the
    // text's parent, so a further level between the two would make them hide the wrong object.
    return {stamp, image, caption};
}

// The stamp pops in, changes its look at 0.4, is struck through and captioned at 0.8, moves to the
// centre at 1.5 and leaves for the score board at 2.1.
void BuildNilBidBust(GameObject& root) {
    Announcement a = Begin(root);
    auto& burstObject = Child(root, "Sparkburst", {0, 0}, {180, 180});
    Shape(burstObject, Runtime::ShapeTextures::SoftBlob(256), UiPalette::Failure.WithAlpha(0.7f));
    NilStamp nil = MakeNilStamp(root, UiPalette::Success, "announcement_nilBidBust");
    auto& slash = Child(nil.stamp, "Slash", {0, 0}, {220, 22});
    slash.GetTransform().SetLocalEulerAngles({0, 0, 45});
    Shape(slash, Runtime::ShapeTextures::RoundedRect(11), UiPalette::Failure);
    // Slash and caption plate start inactive so that the result is not given away before the step
    // at 0.8 shows both together.
    slash.SetActive(false);
    auto& caption = nil.caption;
    caption.GetGameObject().Parent()->SetActive(false);

    auto& behaviour = root.AddComponent<NilBidBust>();
    behaviour.announcementMarkers = &a.team;
    behaviour.objectRepositioner = &Repositioner(root, nil.stamp.GetTransform(), 0.4f);
    behaviour.nilBidImageRT = RectRef(&nil.stamp.GetTransform());
    behaviour.sparkburstRT = RectRef(&burstObject.GetTransform());
    behaviour.nilBidImage = &nil.disc;
    // Both pictures of the disc are made up front and handed over, so the behaviour can swap them
    // during play without building a sprite.
    behaviour.nilBidWin = Runtime::ShapeTextures::Circle(180);
    behaviour.nilBidBust = Runtime::ShapeTextures::Circle(180, 18);
    behaviour.originalColor = UiPalette::Failure;

    RectTransform& burst = burstObject.GetTransform();
    // Taken out as a plain reference for the lambdas below, because `nil` itself is a local that
    // will be gone when they run.
    GameObject& captionPlate = *caption.GetGameObject().Parent();
    PopIn(a.steps, nil.stamp.GetTransform());
    // The burst grows from half size to 1.8 times: its 180 units go from 90 to 324 within half a
    // second.
    a.steps.Call([&burst] { burst.SetLocalScale({0.5f, 0.5f, 1}); }).Animate([&burst] {
        return Runtime::Tweens::Scale(burst, 1.8f, 0.5);
    });
    // Later than the stamp's pop, which ends at 0.3, so the change is seen on a disc of full size.
    a.steps.At(0.4).Call([&behaviour] { behaviour.TransitionColorAndChangeImage(); });
    a.steps.At(0.8).Call([&slash, &captionPlate] {
        slash.SetActive(true);
        captionPlate.SetActive(true);
    });
    a.steps.At(1.5).Call([&behaviour] { behaviour.RepositionToCenter(); });
    // The plate hangs under the stamp and would travel with it, so it is hidden before the flight
    // to the score board starts. The next step has no time of its own and follows at the same
    // moment.
    a.steps.At(2.1).Call([&captionPlate] { captionPlate.SetActive(false); });
    a.steps.Call([&behaviour] { behaviour.RepositionToScoreBoard(); });
    // 2.1 plus the repositioner's 0.4 s: the fade begins as the stamp arrives, and the sequence
    // ends at 2.75.
    FadeOutAt(a, 2.5);
}

// Built for both teams' nil wins. It runs like the bust but without slash or burst, and its
// caption is visible from the start.
void BuildNilBidWin(GameObject& root) {
    Announcement a = Begin(root);
    NilStamp nil = MakeNilStamp(root, UiPalette::Success, "announcement_nilBidWin");
    auto& overlayObject = GameObject::Create("WhiteOverlay", &nil.stamp);
    overlayObject.GetTransform().StretchToParent();
    // Fully transparent at first, so it stays unseen until FlashWhite is called. Being a child of
    // the stamp, it covers the disc wherever that goes.
    auto& overlay = Shape(overlayObject, Runtime::ShapeTextures::Circle(180), UiPalette::TextLight.WithAlpha(0));
    auto& behaviour = root.AddComponent<NilBidWin>();
    behaviour.announcementMarkers = &a.team;
    behaviour.objectRepositioner = &Repositioner(root, nil.stamp.GetTransform(), 0.4f);
    behaviour.nilBidImageRT = RectRef(&nil.stamp.GetTransform());
    behaviour.nilBidImageWhiteOverlay = &overlay;
    GameObject& captionPlate = *nil.caption.GetGameObject().Parent();

    PopIn(a.steps, nil.stamp.GetTransform());
    a.steps.At(0.35).Call([&behaviour] { behaviour.FlashWhite(); });
    // The move to the centre takes 0.4 s and is over at 1.7, before the flight to the score board
    // starts at 1.9. That flight ends at 2.3, where the fade begins. The two moves share one
    // repositioner and one target, so they should not overlap.
    a.steps.At(1.3).Call([&behaviour] { behaviour.RepositionToCenter(); });
    a.steps.At(1.9).Call([&captionPlate] { captionPlate.SetActive(false); });
    a.steps.Call([&behaviour] { behaviour.RepositionToScoreBoard(); });
    FadeOutAt(a, 2.3);
}

// --- Single announcements -------------------------------------------------------------------------------

void BuildHighSpades(GameObject& root) {
    Announcement a = Begin(root);
    auto& burst = Child(root, "Burst", {0, 60}, {130, 130});
    Shape(burst, Runtime::ShapeTextures::SoftBlob(128), UiPalette::Accent.WithAlpha(0.85f));
    auto& glyph = GameObject::Create("Glyph", &burst);
    glyph.GetTransform().StretchToParent();
    Label(glyph, std::string(SpadeGlyph), 76, UiPalette::TextDark);
    auto& behaviour = root.AddComponent<HighSpadeAnnouncement>();
    behaviour._announcementTeam = &a.team;
    // The burst appears on the card at once rather than travelling there.
    behaviour._repositionObject = &Repositioner(root, burst.GetTransform(), 0.01f);
    // Placed ahead of the pop, so the burst grows at its final place instead of jumping there half
    // grown.
    a.steps.Call([&behaviour] { behaviour.SetSpadePosition(); });
    PopIn(a.steps, burst.GetTransform(), 0.35);
    FadeOutAt(a, 0.8);
}

void BuildSpadesBroken(GameObject& root) {
    Announcement a = Begin(root);
    // Above the trick, below the partner's hand: the trick stays in sight while the banner shows.
    auto& banner = Banner(root, "announcement_spadesBroken", {UiPalette::Accent, UiPalette::TitleSize, {720, 190}},
                          {0, 430});
    // Makes room for the badge. With both centred on their positions, the banner's left edge is at
    // -360 and the badge reaches to -275, which is 85 units into the banner. A title starting at
    // 110 keeps 25 units clear of it.
    if (GameObject* title = banner.FindInChildren("Title")) title->GetTransform().SetOffsetMin({110, 20});
    auto& spade = SpadeBadge(root, UiPalette::SuitBlack, {-350, 430}, 150);
    auto& behaviour = root.AddComponent<SpadesBroken>();
    a.steps.Call([&behaviour] { behaviour.PlayAudio(); });
    PopIn(a.steps, banner.GetTransform());
    PopIn(a.steps, spade.GetTransform(), 0.4);
    RectTransform& spadeTransform = spade.GetTransform();
    a.steps.At(0.35).Call([&behaviour] { behaviour.PostSkippableEvent(); });
    // Starts at 0.35 with the call before it and lasts until 0.95, well before the fade at 1.6. It
    // overlaps the end of the spade's pop without conflict, since one tween turns the badge and
    // the other scales it.
    a.steps.Animate([&spadeTransform] {
        return Runtime::Tweens::PunchRotation(spadeTransform, {0, 0, 18}, 0.6);
    });
    FadeOutAt(a, 1.6);
}

void BuildWinStreakRevive(GameObject& root) {
    Announcement a = Begin(root);
    auto& banner = Banner(root, "announcement_winStreakRevive", {UiPalette::Accent}, {0, -140});
    auto& container = Child(root, "WidgetContainer", {0, 160}, {240, 240});
    auto& widgetGroup = container.AddComponent<Runtime::CanvasGroup>();
    auto& ringObject = Child(root, "LightRing", {0, 160}, {260, 260});
    Shape(ringObject, Runtime::ShapeTextures::Circle(256, 14), UiPalette::Accent);
    auto& ringGroup = ringObject.AddComponent<Runtime::CanvasGroup>();
    // The ring starts invisible through a group of its own, so its alpha can change without
    // touching the rest of the announcement.
    ringGroup.SetAlpha(0);
    auto& behaviour = root.AddComponent<WinStreakReviveAnimation>();
    behaviour.widgetContainer = RectRef(&container.GetTransform());
    behaviour.widgetCanvasGroup = &widgetGroup;
    behaviour.lightRing = RectRef(&ringObject.GetTransform());
    behaviour.lightRingCanvasGroup = &ringGroup;
    behaviour.objectRepositioner = &Repositioner(root, container.GetTransform(), 0.5f);
    // The revived flame fills its container and bursts as it appears.
    behaviour.winStreakWidgetPreset.resizeParentMode = WinStreakWidgetResizeMode::StretchAnchors;
    behaviour.winStreakWidgetPreset.startAnimationsOnSetup = true;
    behaviour.winStreakWidgetPreset.enableBurst = true;
    behaviour.winStreakWidgetPreset.burstPlayDelayMs = 0;
    behaviour.winStreakWidgetPreset.particlesPlayDelayMs = 200;
    behaviour.winStreakWidgetPreset.pulsePlayDelayMs = 200;
    PopIn(a.steps, banner.GetTransform());
    // No step calls the behaviour here, so the sequence only shows the banner and sets the time
    // available: the fade starts at 2.9 and all is over at 3.15. Anything the behaviour plays has
    // to fit into that.
    FadeOutAt(a, 2.9);
}

void BuildDailyDealStartStamp(GameObject& root) {
    Announcement a = Begin(root);
    auto& stampObject = Child(root, "Stamp", {0, 120}, {300, 300});
    auto& stamp = Shape(stampObject, Runtime::ShapeTextures::Circle(300, 22), UiPalette::Accent);
    auto& star = GameObject::Create("Star", &stampObject);
    star.GetTransform().StretchToParent();
    Label(star, "\xE2\x98\x85", 170, UiPalette::Accent);  // U+2605
    auto& behaviour = root.AddComponent<DailyDealStartStampAnnouncement>();
    behaviour.stampImage = &stamp;
    behaviour.contextSetter = &a.context;
    // The first sprite matches the one the stamp is built with; the second is the filled
    // alternative.
    behaviour.regularStampImage = Runtime::ShapeTextures::Circle(300, 22);
    behaviour.jeweledStampImage = Runtime::ShapeTextures::Circle(300);
    PopIn(a.steps, stampObject.GetTransform(), 0.35);
    a.steps.At(0.9).Call([&behaviour] { behaviour.MoveToScoreWidget(); });
    // Half a second after the move starts. No repositioner is set up in this builder, so this gap
    // has to be kept in step with the behaviour's own move.
    a.steps.At(1.4).Call([&behaviour] { behaviour.PostCollisionEvent(); });
    FadeOutAt(a, 1.4);
}

void BuildTrophyEarned(GameObject& root) {
    Announcement a = Begin(root);
    auto& laurelObject = Child(root, "Laurel", {0, 200}, {380, 380});
    auto& laurel = Shape(laurelObject, Runtime::ShapeTextures::Circle(380, 26), UiPalette::Accent);
    auto& trophyObject = Child(root, "Trophy", {0, 200}, {260, 260});
    auto& trophy = Shape(trophyObject, Runtime::ShapeTextures::Circle(260), UiPalette::Accent);
    auto& plateObject = Child(root, "TrophyText", {0, 30}, {300, 60});
    auto& plate = Shape(plateObject, Runtime::ShapeTextures::RoundedRect(20), UiPalette::TextLight);
    auto& banner = Banner(root, "announcement_trophyEarned", {UiPalette::Accent}, {0, -170});
    auto& behaviour = root.AddComponent<TrophyEarned>();
    behaviour.contextSetter = &a.context;
    behaviour.laurelImage = &laurel;
    behaviour.trophyImage = &trophy;
    behaviour.trophyText = &plate;
    // The three plates are made with the same shape, so as they stand the tiers do not differ in
    // this picture.
    behaviour.bronzeTrophyText = Runtime::ShapeTextures::RoundedRect(20);
    behaviour.silverTrophyText = Runtime::ShapeTextures::RoundedRect(20);
    behaviour.goldTrophyText = Runtime::ShapeTextures::RoundedRect(20);
    // Runs first in the sequence, together with the start of the pops, so picture and sound begin
    // at once.
    a.steps.Call([&behaviour] {
        behaviour.TriggerAnimation();
        behaviour.PlayAudio();
    });
    PopIn(a.steps, laurelObject.GetTransform(), 0.4);
    PopIn(a.steps, trophyObject.GetTransform(), 0.35);
    PopIn(a.steps, banner.GetTransform());
    FadeOutAt(a, 2.2);
}

void BuildXPCollect(GameObject& root) {
    Announcement a = Begin(root);
    auto& amountObject = Child(root, "XPAmount", {0, 140}, {600, 140});
    auto& amount = Label(amountObject, "+0 XP", UiPalette::BigNumberSize + 16, UiPalette::Accent);
    auto& target = Child(root, "ParticlesAttractionTarget", {0, 140}, {40, 40});
    auto& first = Sparks(root, "Sparkburst1", UiPalette::Accent, 24);
    auto& second = Sparks(root, "Sparkburst2", UiPalette::TextLight, 16);
    first.GetTransform().SetAnchoredPosition({0, 140});
    second.GetTransform().SetAnchoredPosition({0, 140});
    // Only the first burst is drawn to the target; the second scatters freely.
    first.SetAttractor(&target.GetTransform(), 2400, 30);
    auto& behaviour = root.AddComponent<XPCollect>();
    behaviour.sparkburst1 = &first;
    behaviour.sparkburst2 = &second;
    behaviour.contextSetter = &a.context;
    behaviour.xpAmountText = &amount;
    behaviour.particlesAttractionTarget = RectRef(&target.GetTransform());
    PopIn(a.steps, amountObject.GetTransform());
    // A beat after the amount appears, once the behaviour has aimed the stars at the tray and listens for
    // the first one to land.
    a.steps.At(0.1).Particles(first).Particles(second);
    // Sparks live at most 0.9 s, so a burst released at 0.1 is gone by about 1.0, before the fade
    // from 1.3 to 1.55.
    FadeOutAt(a, 1.3);
}

void BuildXPLevelUp(GameObject& root) {
    Announcement a = Begin(root);
    auto& banner = Banner(root, "announcement_levelUp", {UiPalette::Accent}, {0, -60});
    auto& levelObject = Child(root, "Level", {0, 200}, {260, 260});
    Shape(levelObject, Runtime::ShapeTextures::Circle(260), UiPalette::Accent);
    auto& levelTextObject = GameObject::Create("LevelText", &levelObject);
    levelTextObject.GetTransform().StretchToParent();
    // Empty until something writes the level through `levelText`; the disc behind it shows either
    // way.
    auto& level = Label(levelTextObject, "", UiPalette::BigNumberSize + 16, UiPalette::TextDark);
    auto& behaviour = root.AddComponent<XPLevelUp>();
    behaviour.contextSetter = &a.context;
    behaviour.levelText = &level;
    PopIn(a.steps, levelObject.GetTransform(), 0.4);
    PopIn(a.steps, banner.GetTransform());
    // After both pops, the longer of which ends at 0.4, so a tap cannot cut the announcement off
    // before the level is fully shown.
    a.steps.At(0.45).Call([&behaviour] { behaviour.PostSkippableEvent(); });
    FadeOutAt(a, 2.2);
}

void BuildLeaguePoints(GameObject& root) {
    Announcement a = Begin(root);
    auto& pointsObject = Child(root, "PointsText", {0, 0}, {360, 130});
    auto& points = Label(pointsObject, "+10", UiPalette::BigNumberSize + 16, UiPalette::Accent);
    auto& container = Child(root, "MultiplierContainer", {0, 0}, {200, 200});
    auto& multiplierObject = Child(root, "MultiplierText", {0, 0}, {360, 130});
    // The multiplier starts at scale zero and so stays invisible until it is scaled up.
    multiplierObject.GetTransform().SetLocalScale({0, 0, 1});
    auto& multiplier = Label(multiplierObject, "", UiPalette::BigNumberSize + 24, UiPalette::Accent);
    auto& spheres = Sparks(root, "SphereParticles", UiPalette::Accent, 20);
    auto& embers = Sparks(root, "EmberParticles", UiPalette::Failure, 14);
    auto& behaviour = root.AddComponent<LeaguePointsAnnouncement>();
    // This builder writes no fade, pop or call steps. The behaviour gets the group, both texts and
    // both particle systems instead, and the sequence below only provides a length.
    behaviour.canvasGroup = &a.group;
    behaviour.pointsText = RectRef(&pointsObject.GetTransform());
    behaviour.pointsTextBox = &points;
    behaviour.objectRepositioner = &Repositioner(root, pointsObject.GetTransform(), 0.45f);
    behaviour.contextSetter = &a.context;
    behaviour.sphereParticlesContainer = RectRef(&spheres.GetTransform());
    behaviour.emberParticlesContainer = RectRef(&embers.GetTransform());
    behaviour.sphereParticles = &spheres;
    behaviour.emberParticles = &embers;
    behaviour.multiplierText = RectRef(&multiplierObject.GetTransform());
    behaviour.multiplierTextBox = &multiplier;
    behaviour.multiplierContainer = RectRef(&container.GetTransform());
    // A small flame (it grows 2.8 times on its way) that glows and pulses while it multiplies the points.
    behaviour.winStreakWidgetPreset.fixedHeight = 80;
    behaviour.winStreakWidgetPreset.startAnimationsOnSetup = true;
    behaviour.winStreakWidgetPreset.pulsePlayDelayMs = 300;
    behaviour.winStreakWidgetPreset.pulsateLoopsAmount = 2;
    behaviour.winStreakWidgetPreset.enableParticles = false;
    // The plain points are gone after about 1.5 s; the multiplied ones end the announcement themselves.
    EndAt(a.steps, 1.7);
}

}  // namespace

// The ids that Register fills, listed by hand. An id added in one place has to be added in the
// other as well, or the list and the registry disagree.
const std::vector<std::string>& Ids() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<std::string> ids{
        TableIds::Announcements::HighSpades,
        TableIds::Announcements::SpadesBroken,
        TableIds::Announcements::BidMet,
        TableIds::Announcements::BidMetOpponent,
        TableIds::Announcements::NilBidBust,
        TableIds::Announcements::PlayerTeamNilBidWin,
        TableIds::Announcements::OpponentTeamNilBidWin,
        TableIds::Announcements::IncredibleRound,
        TableIds::Announcements::ExcellentRound,
        TableIds::Announcements::RoundComplete,
        TableIds::Announcements::WinStreakReviveAnimation,
        TableIds::Announcements::GameOver,
        TableIds::Announcements::GameOverText,
        TableIds::Announcements::GameOverBetterLuckNextTime,
        "Announcement.BidFailed",
        "Announcement.DailyDealStartStampAnnouncement",
        "Announcement.LeaguePointsAnnouncement",
        "Announcement.TrophyEarned",
        "Announcement.XPCollect",
        "Announcement.XPLevelUp",
    };
    return ids;
}

// Hands the registry functions to build with. The lambdas capture nothing and serve to fix the
// title key, colour and hold time for the shared builders.
void Register(Runtime::TemplateRegistry& registry) {
    registry.Register(TableIds::Announcements::HighSpades, BuildHighSpades);
    registry.Register(TableIds::Announcements::SpadesBroken, BuildSpadesBroken);
    registry.Register(TableIds::Announcements::BidMet, [](GameObject& root) {
        BuildBidMet<BidMetAnnouncement>(root, "announcement_bidMet", UiPalette::Success);
    });
    registry.Register(TableIds::Announcements::BidMetOpponent, [](GameObject& root) {
        BuildBidMet<BidMetOpponentAnnouncement>(root, "announcement_bidMetOpponent", UiPalette::TeamRed);
    });
    registry.Register(TableIds::Announcements::NilBidBust, BuildNilBidBust);
    // Both teams use the same builder, so the two announcements start out identical, and anything
    // that tells them apart has to come from the play itself.
    registry.Register(TableIds::Announcements::PlayerTeamNilBidWin, BuildNilBidWin);
    registry.Register(TableIds::Announcements::OpponentTeamNilBidWin, BuildNilBidWin);
    // The better the round, the longer its banner stays: holds of 1.3, 1.2 and 1.0 s give total
    // lengths of 1.85, 1.75 and 1.55 s.
    registry.Register(TableIds::Announcements::IncredibleRound, [](GameObject& root) {
        BuildBannerAnnouncement<IncredibleRound>(
            root, "announcement_incredibleRound", {UiPalette::Accent}, 1.3,
            [](IncredibleRound& round, EffectSequenceBuilder& steps) { steps.Call([&round] { round.PlayAudio(); }); });
    });
    registry.Register(TableIds::Announcements::ExcellentRound, [](GameObject& root) {
        BuildBannerAnnouncement<ExcellentRound>(
            root, "announcement_excellentRound", {UiPalette::Success}, 1.2,
            [](ExcellentRound& round, EffectSequenceBuilder& steps) { steps.Call([&round] { round.PlayAudio(); }); });
    });
    registry.Register(TableIds::Announcements::RoundComplete, [](GameObject& root) {
        BuildBannerAnnouncement<RoundComplete>(
            root, "announcement_roundComplete", {UiPalette::TeamBlue}, 1.0,
            [](RoundComplete& round, EffectSequenceBuilder& steps) { steps.Call([&round] { round.PlayAudio(); }); });
    });
    registry.Register(TableIds::Announcements::WinStreakReviveAnimation, BuildWinStreakRevive);
    registry.Register(TableIds::Announcements::GameOver, [](GameObject& root) {
        BuildPlainBanner(root, "announcement_gameOver", {UiPalette::TeamBlue}, 1.5);
    });
    // Shows the same text as GameOver, but in a muted colour and with a larger title: 24 above the
    // base size instead of the default 8.
    registry.Register(TableIds::Announcements::GameOverText, [](GameObject& root) {
        BuildPlainBanner(root, "announcement_gameOver", {UiPalette::TextMuted, UiPalette::TitleSize + 24}, 1.5);
    });
    registry.Register(TableIds::Announcements::GameOverBetterLuckNextTime, [](GameObject& root) {
        BuildPlainBanner(root, "announcement_betterLuckNextTime", {UiPalette::TextMuted}, 1.5);
    });
    registry.Register("Announcement.BidFailed", [](GameObject& root) {
        BuildPlainBanner(root, "announcement_bidFailed", {UiPalette::Failure}, 1.2);
    });
    registry.Register("Announcement.DailyDealStartStampAnnouncement", BuildDailyDealStartStamp);
    registry.Register("Announcement.LeaguePointsAnnouncement", BuildLeaguePoints);
    registry.Register("Announcement.TrophyEarned", BuildTrophyEarned);
    registry.Register("Announcement.XPCollect", BuildXPCollect);
    registry.Register("Announcement.XPLevelUp", BuildXPLevelUp);
}

}  // namespace Tarnwick::Spades::AnnouncementTemplates
