/*
 * Builds the trophy displays: a progress bar with three trophies over it, and a cabinet page with
 * a year switch, one month's details and a scrolling grid of months. BuildTrophiesView and
 * BuildCabinetPage fill a root handed to them and wire Refs into the view component placed on it.
 * The month tiles are a registered template instead, and the page leaves its grid empty for them.
 * Trophy pictures start without a sprite, and texts are left for the views to write.
 */
#include "dailydeal/trophies/TrophiesTemplates.h"

#include <string>

#include "dailydeal/DailyDealPictures.h"
#include "dailydeal/TrophyPictures.h"
#include "dailydeal/trophies/TrophiesView.h"
#include "dailydeal/trophies/TrophyCabinetMonthWidget.h"
#include "dailydeal/trophies/TrophyCabinetView.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/GridLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace Tarnwick::Spades::TrophiesTemplates {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::FittedLabel;
using TemplateParts::Label;
using TemplateParts::Rounded;
using TemplateParts::TopChild;

constexpr Color Track = Color::FromRgba8(0x37, 0x47, 0x4F);
constexpr Color FillFrom = Color::FromRgba8(0xFF, 0x8F, 0x00);
constexpr Color TickColor = Color(1, 1, 1, 0.35f);
constexpr Color Shelf = Color::FromRgba8(0xCF, 0xD8, 0xDC);
constexpr Color EndText = Color::FromRgba8(0xB0, 0xBE, 0xC5);

// The bar, on its 980 x 300 reference place.
constexpr float BarWidth = 700;
constexpr float BarHeight = 40;
constexpr float BarX = 40;
constexpr float BarY = -80;
constexpr float TrophySize = 110;
// Measured from the bar's middle to the trophy's middle: 85 less half a trophy (55) and half the
// bar (20) leaves a gap of 10 between them.
constexpr float TrophyAbove = 85;

// A null sprite is allowed and used for trophies whose picture is chosen later. Raycasts are off
// so that pictures never take a tap or drag meant for what lies behind them.
Runtime::Image& Picture(GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

Runtime::Text& LeftLabel(Runtime::Text& text) {
    text.SetAlignment(Runtime::TextAlignment::Left);
    return text;
}

}  // namespace

TrophiesView& BuildTrophiesView(GameObject& root) {
    // It lasts until the function returns and holds back Awake until then. The view's fields are
    // filled in after AddComponent, so without it the view would wake with empty Refs.
    Runtime::SceneManager::AwakeDeferral deferral;
    // A root that comes with a real size keeps it. If either side is zero or less, both are
    // replaced, so {980, 0} becomes {980, 300}.
    if (root.GetTransform().SizeDelta().x <= 0 || root.GetTransform().SizeDelta().y <= 0)
        root.GetTransform().SetSizeDelta({980, 300});
    auto& panel = Child(root, "Panel", {0, 0}, {0, 0});
    panel.GetTransform().StretchToParent();
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelDark).SetRaycastTarget(false);

    // The row runs from the title's left edge at -170 - 290 = -460 to the amount's right edge at
    // 330 + 140 = 470, inside the half width of 490.
    auto& title = LeftLabel(
        FittedLabel(TopChild(root, "TrophiesTitle", -170, 50, {580, 70}), 44, 30, true, UiPalette::TextLight));
    auto& date = LeftLabel(FittedLabel(TopChild(root, "DateText", 95, 50, {150, 70}), 34, 24, false, EndText));
    auto& amount = FittedLabel(TopChild(root, "StampAmount", 330, 50, {280, 70}), 48, 32, true, UiPalette::Accent);
    amount.SetAlignment(Runtime::TextAlignment::Right);

    // The stamp icon at the bar's left end, where the calendar's flying stamp lands.
    auto& icon = Child(root, "StampIcon", {-410, BarY}, {110, 110});
    Picture(icon, DailyDealPictures::Stamp(false));
    auto& stampSparks = TemplateParts::SparkBurst(icon, "StampParticles", UiPalette::Accent, 18,
                                                  {.lifetime = {0.4f, 0.8f}, .speed = {120, 300}, .size = {8, 16}});

    // The track is 12 larger than the fill each way, which shows as a rim of 6 all round; half its
    // height as the radius gives it fully round ends.
    auto& track = Child(root, "BarTrack", {BarX, BarY}, {BarWidth + 12, BarHeight + 12});
    Rounded(track, (BarHeight + 12) / 2, Track).SetRaycastTarget(false);
    auto& fillObject = Child(track, "TrophyProgress", {0, 0}, {BarWidth, BarHeight});
    auto& fill = fillObject.AddComponent<Runtime::Image>();
    fill.SetSprite(Runtime::ShapeTextures::Gradient(Runtime::GradientDirection::Vertical, FillFrom, UiPalette::Accent));
    // Progress changes the filled share of the image, not the width of its object. The trophies
    // and the shine are children of this object and keep their places because it stays 700 wide.
    fill.SetType(Runtime::Image::Type::Filled);
    fill.SetFillMethod(Runtime::Image::FillMethod::Horizontal);
    fill.SetFillOrigin(Runtime::Image::FillOrigin::Left);
    fill.SetFillAmount(0);
    fill.SetRaycastTarget(false);
    // The shine waits at the bar's left end, x = -350, and is kept invisible by the alpha of 0 set
    // below.
    auto& shine = Child(fillObject, "Shiner", {-BarWidth / 2, 0}, {50, 80});
    Picture(shine, Runtime::ShapeTextures::SoftBlob(128)).SetColor(Color(1, 1, 0.9f, 0.9f));
    auto& shineGroup = shine.AddComponent<Runtime::CanvasGroup>();
    shineGroup.SetBlocksRaycasts(false);
    shineGroup.SetAlpha(0);

    auto& end = Label(Child(root, "EndOfMonth", {BarX + BarWidth / 2 - 15, -130}, {120, 40}), UiPalette::LabelSize,
                      false, EndText);

    // The trophies over their levels; the view moves them along the bar for each month's length.
    static constexpr const char* Names[] = {"Bronze", "Silver", "Gold"};
    // Index order is bronze, silver, gold in both arrays, matching the names above and the
    // separate trophy fields filled in at the end.
    std::array<Runtime::Ref<Runtime::Image>, 3> images;
    std::array<Runtime::Ref<GameObject>, 3> containers;
    for (int i = 0; i < 3; ++i) {
        // Starting places at each third of the bar: -350 + 700 / 3 is about -117, then about 117,
        // and 350 at the right end.
        const float x = -BarWidth / 2 + BarWidth * static_cast<float>(i + 1) / 3;
        auto& container =
            Child(fillObject, std::string(Names[i]) + "Trophy", {x, TrophyAbove}, {TrophySize, TrophySize});
        // The tick belongs to the trophy's container, so moving the container along the bar takes
        // both along. Its offset of -85 cancels the container's lift and puts it back on the bar's
        // middle line.
        auto& tick = Child(container, "Tick", {0, -TrophyAbove}, {6, BarHeight + 12});
        Rounded(tick, 3, TickColor).SetRaycastTarget(false);
        auto& picture = Child(container, "Picture", {0, 0}, {TrophySize, TrophySize});
        images[static_cast<std::size_t>(i)] = &Picture(picture, nullptr);
        containers[static_cast<std::size_t>(i)] = &container;
    }
    auto& trophySparks = TemplateParts::SparkBurst(fillObject, "TrophyParticles", UiPalette::Accent, 24,
                                                   {.lifetime = {0.4f, 0.9f}, .speed = {150, 350}, .size = {8, 18}});
    // The burst starts over the bar's middle, at the height of the trophies.
    trophySparks.GetGameObject().GetTransform().SetAnchoredPosition({0, TrophyAbove});

    auto& view = root.AddComponent<TrophiesView>();
    view.trophiesTitleText = &title;
    view.dateText = &date;
    view.endOfMonthText = &end;
    view.stampAmountText = &amount;
    view.stampIconTransform = &icon.GetTransform();
    view.stampParticles = &stampSparks;
    view.trophyDisplayData = TrophyPictures::Get(TrophyPictures::GoldId);
    view.shinerImageTransform = &shine.GetTransform();
    view.shinerCanvasGroup = &shineGroup;
    view.trophyProgressImageTransform = &fillObject.GetTransform();
    view.trophyProgressImage = &fill;
    view.bronzeTrophyImage = images[0];
    view.silverTrophyImage = images[1];
    view.goldTrophyImage = images[2];
    view.trophyParticles = &trophySparks;
    // The arrays hold the same images as the three named fields, so a change through one shows
    // through the other.
    view.trophyImages = images;
    view.trophyContainers = containers;
    return view;
}

namespace {

void BuildMonthWidget(GameObject& root) {
    // This size applies to a tile standing alone. In the cabinet the grid sets its cells to 284 x
    // 330, so the parts inside have to fit 284; the widest text is 270.
    root.GetTransform().SetSizeDelta({300, 330});
    auto& background = Rounded(root, 24, UiPalette::PanelLight);
    background.SetRaycastTarget(true);
    auto& ringObject = Child(root, "Selected", {0, 0}, {0, 0});
    ringObject.GetTransform().StretchToParent();
    auto& ring = ringObject.AddComponent<Runtime::Image>();
    // An outline 6 thick with the same corner radius of 24 as the tile's background. It is drawn
    // sliced, so stretching it over the tile doesn't distort the corners.
    ring.SetSprite(Runtime::ShapeTextures::RoundedRect(24, 6));
    ring.SetType(Runtime::Image::Type::Sliced);
    ring.SetColor(UiPalette::Accent);
    ring.SetRaycastTarget(false);
    // The ring's object is switched off, not just its image, so showing the ring means activating
    // the object.
    ringObject.SetActive(false);
    auto& trophy = Picture(Child(root, "Trophy", {0, 50}, {180, 180}), nullptr);
    auto& amount = Label(Child(root, "Amount", {0, -80}, {270, 56}), UiPalette::BodySize, true, UiPalette::TextDark);
    auto& month = FittedLabel(Child(root, "MonthName", {0, -132}, {270, 48}), UiPalette::LabelSize, 26, false,
                              UiPalette::TextMuted);

    auto& widget = root.AddComponent<TrophyCabinetMonthWidget>();
    widget.widgetBackground = &background;
    widget.monthText = &month;
    widget.amountText = &amount;
    widget.trophyImage = &trophy;
    widget.selectionRing = &ring;
}

// Makes one of the two year arrows and returns its button and image through the last two
// parameters, which are fields of the view. It subscribes nothing; the caller does that.
void YearButton(GameObject& parent, const char* name, float x, const char* glyph, Runtime::Ref<Runtime::Button>& button,
                Runtime::Ref<Runtime::Image>& image) {
    auto& object = TopChild(parent, name, x, 70, {110, 110});
    auto& made = TemplateParts::RoundButton(object, 110, UiPalette::Accent, glyph, UiPalette::TextDark);
    button = &made;
    // The image is looked up on the button's own object; if there is none, the Ref stays empty.
    image = object.GetComponent<Runtime::Image>();
}

}  // namespace

void BuildCabinetPage(GameObject& root) {
    // The view is added before any of its parts exist, so its Awake has to wait until the end of
    // the function, when the last field is set.
    Runtime::SceneManager::AwakeDeferral deferral;
    root.GetTransform().StretchToParent();

    // Added first because YearButton writes straight into its fields and the click subscriptions
    // need it as their first argument.
    auto& view = root.AddComponent<TrophyCabinetView>();
    auto& year = Label(TopChild(root, "Year", 0, 70, {320, 100}), UiPalette::TitleSize, true, UiPalette::TextDark);
    YearButton(root, "PreviousYear", -300, "\u25C0", view.previousYearButton, view.previousYearButtonImage);
    YearButton(root, "NextYear", 300, "\u25B6", view.nextYearButton, view.nextYearButtonImage);
    TrophyCabinetView* cabinet = &view;
    if (auto* previous = view.previousYearButton.Get())
        previous->OnClick().Subscribe(view, [cabinet] { cabinet->PreviousYear(); });
    if (auto* next = view.nextYearButton.Get()) next->OnClick().Subscribe(view, [cabinet] { cabinet->NextYear(); });

    // The selected month's details.
    constexpr float infoWidth = 940;
    // The box covers 170 to 430 below the page's top. The year row above ends at 125 and the shelf
    // below starts at 450, so a change of height here has to be matched there.
    auto& info = TopChild(root, "MonthInfo", 0, 300, {infoWidth, 260});
    Rounded(info, UiPalette::PanelRadius, UiPalette::PanelDark).SetRaycastTarget(false);
    // The picture's centre is at -470 + 140 = -330 and its right edge at -225. The texts start at
    // 120 - 320 = -200, which leaves 25 between them.
    auto& infoImage = Picture(Child(info, "Trophy", {-infoWidth / 2 + 140, 0}, {210, 210}), nullptr);
    constexpr float textX = 120;
    constexpr float textWidth = 640;
    auto& monthYear = LeftLabel(
        FittedLabel(Child(info, "MonthYear", {textX, 72}, {textWidth, 80}), 56, 36, true, UiPalette::TextLight));
    auto& solved = LeftLabel(FittedLabel(Child(info, "Solved", {textX, 0}, {textWidth, 60}), UiPalette::BodySize, 28,
                                         false, UiPalette::TextLight));
    auto& moreUntil = LeftLabel(FittedLabel(Child(info, "MoreUntil", {textX, -70}, {textWidth, 60}),
                                            UiPalette::BodySize, 28, true, UiPalette::Accent));

    // The twelve months, four rows of three, on a shelf that scrolls.
    auto& shelf = GameObject::Create("Months", &root);
    shelf.GetTransform().StretchToParent();
    shelf.GetTransform().SetOffsetMin({20, 10});
    // The 450 cut from the top clears the year row and the details; the shelf takes whatever
    // height remains.
    shelf.GetTransform().SetOffsetMax({-20, -450});
    Rounded(shelf, UiPalette::PanelRadius, Shelf).SetRaycastTarget(false);
    auto& viewport = GameObject::Create("Viewport", &shelf);
    viewport.GetTransform().StretchToParent();
    viewport.GetTransform().SetOffsetMin({10, 10});
    viewport.GetTransform().SetOffsetMax({-10, -10});
    // Draws nothing, but gives the viewport a surface that drags can hit in the gaps between the
    // tiles.
    viewport.AddComponent<Runtime::Image>().SetColor(Color(0, 0, 0, 0));
    viewport.AddComponent<Runtime::RectMask>();
    auto& grid = GameObject::Create("Grid", &viewport);
    // The grid hangs from the viewport's top edge at full width with its pivot at the top, so it
    // grows downwards and the first row is the one in view before any scrolling.
    grid.GetTransform().SetAnchors({0, 1}, {1, 1});
    grid.GetTransform().SetPivot({0.5f, 1});
    grid.GetTransform().SetAnchoredPosition({0, 0});
    grid.GetTransform().SetSizeDelta({0, 0});
    auto& layout = grid.AddComponent<Runtime::GridLayoutGroup>();
    // A row takes 3 * 284 + 2 * 16 + 20 = 904 across, and four rows take 4 * 330 + 3 * 20 + 20 =
    // 1400 down.
    layout.SetCellSize({284, 330});
    layout.SetSpacing({16, 20});
    layout.SetPadding({10, 10, 10, 10});
    layout.SetConstraint(Runtime::GridLayoutGroup::Constraint::FixedColumnCount);
    layout.SetConstraintCount(3);
    layout.SetChildAlignment(Runtime::ChildAlignment::UpperCenter);
    // The grid's height was set to 0 above; the fitter raises it to what the rows need, and the
    // scroll range depends on that height.
    grid.AddComponent<Runtime::ContentSizeFitter>().SetVerticalFit(Runtime::ContentSizeFitter::FitMode::PreferredSize);
    auto& scroll = viewport.AddComponent<Runtime::ScrollRect>();
    scroll.SetContent(&grid.GetTransform());
    scroll.SetViewport(&viewport.GetTransform());
    scroll.SetHorizontal(false);
    scroll.SetMovementType(Runtime::ScrollRect::MovementType::Elastic);

    // The month tiles go under this object, where the layout group places them; a tile added
    // elsewhere would be neither arranged nor scrolled.
    view.widgetParent = &grid;
    view.yearText = &year;
    view.viewInfoMonthImage = &infoImage;
    view.monthYearText = &monthYear;
    view.solvedText = &solved;
    view.moreUntilText = &moreUntil;
    view.monthsScrollRect = &scroll;
    // Both states use the same background, so it does not set the selected month apart by itself;
    // the tile's ring can.
    view.monthDefaultBG = ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::ImagePanelLight);
    view.monthSelectedBG = ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::ImagePanelLight);
    view.enabledButtonTextColor = ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::ColorAccent);
    view.disabledButtonTextColor = ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::ColorTextMuted);
}

// Only the tile is registered, since it is the part made many times; the other two builders are
// called directly with their root.
void Register(Runtime::TemplateRegistry& registry) { registry.Register(MonthWidgetId, BuildMonthWidget); }

}  // namespace Tarnwick::Spades::TrophiesTemplates
