/*
 * Builds the object trees of the player profile popup, its tab pages and the small pieces of the
 * graph. Register stores one builder per template id; a builder receives a root object, adds
 * children and components to it, and wires them by storing Refs in the controllers' public fields.
 * Player figures are not read here: the components fill the labels and images later through those
 * Refs, so a Ref left unset leaves its component without a target. The popup and its pages meet
 * only by id, as BuildPopup lists the page ids as tabs and does not call the page builders.
 */
#include "meta/profile/ProfileTemplates.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "meta/profile/OpenURLWidget.h"
#include "meta/profile/PlayerProfileAccountView.h"
#include "meta/profile/PlayerProfilePopup.h"
#include "meta/profile/PlayerProfileStatTextPopulator.h"
#include "meta/profile/PlayerStatComponent.h"
#include "meta/profile/ProfilePageController.h"
#include "meta/profile/UIGraph.h"
#include "meta/profile/UsernameChangeButtonController.h"
#include "meta/profile/WinRatioAdjuster.h"
#include "meta/xp/XPTrayController.h"
#include "meta/xp/XPTrayTemplates.h"
#include "rules/conditionalui/ConditionalCallbacks.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/Texture.h"
#include "runtime/text/TextSpriteSheet.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Polyline.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/cosmetics/AvatarImageController.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/tabs/themed/TabSystem.h"
#include "ui/templates/TemplateParts.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"
#include "ui/widgets/timers/CountdownTimer.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::Label;
using TemplateParts::Rounded;
using TemplateParts::TopChild;
using TemplateParts::FittedLabel;
using TemplateParts::Disc;
using Stat = PlayerProfileStatTextPopulator::Statistic;

// The two stripe colours of the statistics rows; RowDark also paints the track of the win ratio
// bar.
constexpr Color RowLight = Color::FromRgba8(0xEC, 0xEF, 0xF1);
constexpr Color RowDark = Color::FromRgba8(0xCF, 0xD8, 0xDC);
// Shared by the graph's line and by the dots from BuildGraphCircle, so the two stay the same
// colour.
constexpr Color GraphInk = Color::FromRgba8(0x1E, 0x88, 0xE5);
// Used for the axis lines in BuildGraph and for the day ticks in BuildGraphDayPoint.
constexpr Color AxisGrey = Color::FromRgba8(0x90, 0xA4, 0xAE);
// The phone stores' pages of the game; a desktop opens neither, so the link hides itself there.
constexpr const char* AndroidStoreUrl = "market://details?id=com.tarnwick.spades";
constexpr const char* AppleStoreUrl = "itms-apps://itunes.apple.com/app/id0000000000";

// The rank-change arrow the position text draws as its sprite 0: white, tinted by its tag, pointing up
// (the down mark turns it over).
std::shared_ptr<Runtime::TextSpriteSheet> RankArrowSheet() {
    constexpr int size = 64;
    auto texture = Runtime::Texture::Create("ProfileRankArrow", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at the pixel's centre, which keeps the arrow symmetric: columns 31 and 32
            // lie equally far, 0.0078, from the middle. The head widens with v, so row 7 (v =
            // 0.117) allows 0.016 to each side and fills just those two pixels, while row 34 (v =
            // 0.539) allows 0.417 and fills 54.
            const float u = (static_cast<float>(x) + 0.5f) / size, v = (static_cast<float>(y) + 0.5f) / size;
            // Texture rows run from the top: the tip is in the first rows, the shaft below the head.
            const bool head = v >= 0.1f && v <= 0.55f && std::fabs(u - 0.5f) <= (v - 0.1f) * 0.95f;
            // The shaft starts at 0.5 although the head ends at 0.55; the overlap leaves no empty
            // row between them. A half width of 0.16 gives a shaft of 20 pixels.
            const bool shaft = v > 0.5f && v <= 0.92f && std::fabs(u - 0.5f) <= 0.16f;
            // Pixels outside the arrow are transparent but keep white colour bits, so smoothing
            // across the edge mixes white with white and adds no dark rim.
            texture->SetPixel(x, y, head || shaft ? 0xFFFFFFFFu : 0x00FFFFFFu);
        }
    auto sheet = std::make_shared<Runtime::TextSpriteSheet>("ProfileRankSprites");
    // Index 0 must agree with the sprite=0 tags in ProfilePageController's position strings, which
    // name the arrow by that number.
    sheet->Set(0, Runtime::Sprite::Create("ProfileRankArrow", texture));
    return sheet;
}

// A standard button of `width` with its caption, its tap bound to nothing yet.
CommonUtilities::ButtonWrapper& CaptionButton(GameObject& object, float width, const char* key, bool primary) {
    auto& wrapper = primary ? ButtonTemplates::BuildConfirmButton(object) : ButtonTemplates::BuildNeutralButton(object);
    // Set after the button template has run, so this width and height are the ones that stand. A
    // caller that wants another height has to set it after this function returns, as
    // BuildUsernameButton does.
    object.GetTransform().SetSizeDelta({width, ButtonTemplates::Height});
    if (auto* title = wrapper.Title.Get()) {
        title->SetText(LocalizationManager::Localize(key));
        // Translations differ in length, so the caption may shrink from ButtonSize down to 26 to
        // fit the button.
        title->SetAutoSize(true);
        title->SetFontSizeMin(26);
        title->SetFontSizeMax(UiPalette::ButtonSize);
    }
    // Buttons made here get their click sound from this line; the close button and the avatar,
    // which are assembled by hand, bind it themselves.
    if (auto* button = wrapper.Button.Get()) GenericButtonAudio::BindTo(*button);
    return wrapper;
}

// Ties the object to all four edges of its parent. offsetMin is the inset from the lower left
// corner and offsetMax from the upper right, so insets at the right and top are negative: {30, 30}
// with {-30, -150} in the 1040 x 1760 panel leaves 980 x 1580.
void StretchInto(GameObject& object, Runtime::Vector2 offsetMin, Runtime::Vector2 offsetMax) {
    auto& transform = object.GetTransform();
    transform.SetAnchors({0, 0}, {1, 1});
    transform.SetOffsetMin(offsetMin);
    transform.SetOffsetMax(offsetMax);
}

// The three league panels of the account page; the page shows one at a time.
void BuildLeaguePanels(GameObject& page, ProfilePageController& controller, PlayerProfileAccountView& view) {
    // Shared by all three panels, so they lie exactly on top of each other and switching between
    // them moves nothing else on the page.
    constexpr float width = 920, height = 250, fromTop = 470;
    auto& unlocked = TopChild(page, "UnlockedLeagues", 0, fromTop, {width, height});
    Rounded(unlocked, UiPalette::PanelRadius, UiPalette::PanelDark);
    auto& badge = Child(unlocked, "LeagueImage", {-width / 2 + 130, 0}, {190, 190});
    auto& badgeImage = Disc(badge, 190, UiPalette::Accent);
    badgeImage.SetPreserveAspect(true);
    auto& title = FittedLabel(Child(unlocked, "LeagueTitle", {110, 44}, {620, 80}), 52, 30, true, UiPalette::TextLight);
    // Text that stands until a league title is written through view._leagueTitleText.
    title.SetText(LocalizationManager::Localize(ProfileTemplates::LeagueNotStartedKey));
    auto& position = Label(Child(unlocked, "LeaguePosition", {110, -50}, {620, 80}), 56, true, UiPalette::Accent);
    // The position string carries colour, size and sprite tags. Without rich text they would
    // appear as plain characters, and without the sheet the sprite tag would have no arrow to
    // draw.
    position.SetRichText(true);
    position.SetSpriteSheet(RankArrowSheet());
    view._leagueImage = Runtime::Ref<Runtime::Image>(&badgeImage);
    view._leagueTitleText = Runtime::Ref<Runtime::Text>(&title);
    view._leaguePositionText = Runtime::Ref<Runtime::Text>(&position);

    // Makes a panel that holds nothing but a wrapped message, 840 x 210 inside the 920 x 250
    // frame. The text shrinks from BodySize towards LabelSize when a translation is long.
    auto panelWithText = [&](const char* name, const char* key) -> GameObject& {
        auto& panel = TopChild(page, name, 0, fromTop, {width, height});
        Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelDark);
        auto& text = Label(Child(panel, "Text", {0, 0}, {width - 80, height - 40}), UiPalette::BodySize, true,
                           UiPalette::TextLight);
        text.SetWordWrapping(true);
        text.SetAutoSize(true);
        text.SetFontSizeMin(UiPalette::LabelSize);
        text.SetFontSizeMax(UiPalette::BodySize);
        text.SetText(LocalizationManager::Localize(key));
        // The two message panels start hidden while the unlocked panel stays active, so one panel
        // shows even before the controller has chosen.
        panel.SetActive(false);
        return panel;
    };
    auto& locked = panelWithText("LockedLeagues", ProfileTemplates::LeagueLockedKey);
    auto& disabled = panelWithText("DisabledLeagues", ProfileTemplates::LeagueDisabledKey);
    controller.unlockedLeagues = Runtime::Ref<GameObject>(&unlocked);
    controller.lockedLeagues = Runtime::Ref<GameObject>(&locked);
    controller.disabledLeagues = Runtime::Ref<GameObject>(&disabled);
    // The league is part of this game: it is on, and shown unlocked once the player has reached it.
    controller.areLeaguesEnabled = true;
    // areLeaguesUnlocked keeps its default of false until this rule reports a result. The callback
    // holds a Ref and checks it, so a result that arrives after the controller has gone is
    // dropped.
    auto& rule = page.AddComponent<Dovrekant::ConditionalCallbacks>();
    rule.condition = "offlineLeagueUnlocked";
    Runtime::Ref<ProfilePageController> target(&controller);
    rule.onConditionEvaluated.Subscribe(controller, [target](bool unlockedNow) {
        if (auto* shown = target.Get()) shown->ToggleLeaguesUnlocked(unlockedNow);
    });
}

// The name-change button with the cooldown counting down under it.
void BuildUsernameButton(GameObject& page) {
    // The holder carries the timer and the controller and contains both the button and the
    // countdown, so hiding the holder hides the two together. BuildProfilePage looks it up by this
    // exact name; rename both or the controller's field stays empty.
    auto& holder = TopChild(page, "UsernameButton", 130, 235, {440, 150});
    auto& buttonObject = TopChild(holder, "Button", 0, 50, {440, 100});
    auto& wrapper = CaptionButton(buttonObject, 440, ProfileTemplates::ChangeNameKey, false);
    // CaptionButton has just applied the standard height, so the 100 must come after it. The
    // button then fills the top 100 units of the 150 high holder and the countdown takes 106 to
    // 150.
    buttonObject.GetTransform().SetSizeDelta({440, 100});
    auto& countdown = FittedLabel(TopChild(holder, "Countdown", 0, 128, {440, 44}), UiPalette::LabelSize, 24, false,
                                  UiPalette::TextMuted);

    auto& timer = holder.AddComponent<CountdownTimer>();
    // Both keys come from the button's controller, so the timer and the controller refer to the
    // same stored cooldown. The older key goes in its own field and does not replace the current
    // one.
    timer.storedTimeKey = std::string(UsernameChangeButtonController::CooldownKey);
    timer.legacyStoredTimeKey = std::string(UsernameChangeButtonController::LegacyCooldownKey);
    timer.displayTimeType = CountdownTimer::DisplayTimeType::DHHMM;
    // The same label goes to the timer here and to the button's controller below; both hold a Ref
    // to one text object.
    timer.countLabel = Runtime::Ref<Runtime::Text>(&countdown);

    auto& controller = holder.AddComponent<UsernameChangeButtonController>();
    controller._usernameButton = wrapper.Button;
    controller._countdownTimer = Runtime::Ref<CountdownTimer>(&timer);
    controller._countdownText = Runtime::Ref<Runtime::Text>(&countdown);
    controller._buttonText = wrapper.Title;
    controller.activeButton = UiPalette::TextDark;
    controller.inactiveButton = UiPalette::TextMuted;
}

// One statistics row: the title on the left, the figure on the right, on a striped background.
void BuildStatRow(GameObject& page, int index, float fromTop, const char* titleKey, Stat statistic) {
    constexpr float width = 920, height = 56;
    auto& row = TopChild(page, std::string("Stat.") + titleKey, 0, fromTop, {width, height});
    auto& background = row.AddComponent<Runtime::Image>();
    background.SetSprite(Runtime::ShapeTextures::RoundedRect(12));
    background.SetType(Runtime::Image::Type::Sliced);
    // The stripe follows the parity of the index: rows 0, 2, 4 are light and 1, 3, 5 dark. The
    // rowBackgroundType below repeats the same test, and the two have to agree.
    background.SetColor(index % 2 == 0 ? RowLight : RowDark);
    background.SetRaycastTarget(false);
    // The title spans -440 to 180 and the value 220 to 440 around the row's centre, which leaves
    // 40 units between them and 20 at either end. The title's text is not set here; its key goes
    // to PlayerStatComponent together with the label.
    auto& title = FittedLabel(Child(row, "Title", {-130, 0}, {620, height}), UiPalette::LabelSize, 24, false,
                              UiPalette::TextDark);
    title.SetAlignment(Runtime::TextAlignment::Left);
    auto& valueObject = Child(row, "Value", {width / 2 - 130, 0}, {220, height});
    auto& value = FittedLabel(valueObject, UiPalette::LabelSize, 24, true, UiPalette::TextDark);
    value.SetAlignment(Runtime::TextAlignment::Right);
    // The populator sits on the value's own object, next to the text, and is told which statistic
    // that row shows.
    valueObject.AddComponent<PlayerProfileStatTextPopulator>().SetStatistic(statistic);

    auto& look = row.AddComponent<PlayerStatComponent>();
    look.statTitle = LocalizedString(titleKey);
    look.statTitleText = Runtime::Ref<Runtime::Text>(&title);
    look.statValueText = Runtime::Ref<Runtime::Text>(&value);
    look.neutralColor = UiPalette::TextDark;
    look.backgroundImage = Runtime::Ref<Runtime::Image>(&background);
    look.rowBackgroundType =
        index % 2 == 0 ? PlayerStatComponent::StatRowBackground::Light : PlayerStatComponent::StatRowBackground::Dark;
    // Won games count as positive and lost games as negative; every other statistic, the win rate
    // included, is neutral.
    look.rowValueType = statistic == Stat::GamesWon  ? PlayerStatComponent::StatValueType::Positive
                        : statistic == Stat::GamesLost ? PlayerStatComponent::StatValueType::Negative
                                                       : PlayerStatComponent::StatValueType::Neutral;
}

// The win ratio as a marker along a bar, under its caption.
void BuildWinRatio(GameObject& page, float fromTop) {
    // The inset is half the marker. With 22 at either end of the 880 wide bar, a marker centre
    // kept between 22 and 858 leaves the whole disc inside the bar.
    constexpr float width = 880, track = 24, marker = 44, inset = marker / 2;
    FittedLabel(TopChild(page, "WinRatioTitle", 0, fromTop, {width, 50}), UiPalette::LabelSize, 24, true,
                UiPalette::TextDark)
        .SetText(LocalizationManager::Localize(ProfileTemplates::WinRateKey));
    auto& bar = TopChild(page, "WinRatio", 0, fromTop + 56, {width, marker});
    auto& trackObject = Child(bar, "Track", {0, 0}, {width, track});
    Rounded(trackObject, track / 2, RowDark).SetRaycastTarget(false);
    auto& markerObject = GameObject::Create("Marker", &bar);
    // Anchored to the middle of the bar's left edge, so the marker's x is a distance from the left
    // end and not from the centre.
    markerObject.GetTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    markerObject.GetTransform().SetSizeDelta({marker, marker});
    Disc(markerObject, marker, UiPalette::Success);
    auto& adjuster = bar.AddComponent<WinRatioAdjuster>();
    adjuster.marker = RectRef(&markerObject.GetTransform());
    adjuster.leftOffset = inset;
    adjuster.rightOffset = inset;
}

// The games-per-day graph: the plot with its axis labels, the day markers along its bottom edge and
// the day numbers under them.
void BuildGraph(GameObject& page, float fromTop) {
    constexpr float width = 760, height = 260;
    FittedLabel(TopChild(page, "GamesPerDayTitle", 0, fromTop, {880, 50}), UiPalette::LabelSize, 24, true,
                UiPalette::TextDark)
        .SetText(LocalizationManager::Localize(ProfileTemplates::GamesPerDayKey));
    // Room above the plot: a day of more than a hundred games is drawn over its top.
    auto& graphObject = TopChild(page, "GamesPerDayGraph", 40, fromTop + 110 + height / 2, {width, height});
    auto& plot = Child(graphObject, "Plot", {0, 0}, {width, height});

    auto axis = [&](const std::string& name, Runtime::Vector2 position, Runtime::Vector2 size) -> Runtime::Image& {
        auto& image = Child(plot, name, position, size).AddComponent<Runtime::Image>();
        image.SetSprite(Runtime::ShapeTextures::RoundedRect(2));
        image.SetColor(AxisGrey);
        image.SetRaycastTarget(false);
        return image;
    };
    // The plot's origin is its centre, so the base line lies at -130, the middle line at 0 and the
    // top line at 130. The two labels below reuse the heights of the middle and top lines and must
    // move with them.
    auto& baseLine = axis("BaseLine", {0, -height / 2}, {width, 4});
    auto& midLine = axis("MidLine", {0, 0}, {width, 2});
    auto& topLine = axis("TopLine", {0, height / 2}, {width, 2});

    auto& maxText = Label(Child(graphObject, "MaxLabel", {-width / 2 - 50, height / 2}, {80, 40}), 28, false,
                          UiPalette::TextMuted);
    auto& midText = Label(Child(graphObject, "MidLabel", {-width / 2 - 50, 0}, {80, 40}), 28, false,
                          UiPalette::TextMuted);

    // The line, the dots and the day points each stretch over the whole plot, so a position means
    // the same place in all three and the dots can sit on the bends of the line.
    auto& lineObject = GameObject::Create("Line", &plot);
    StretchInto(lineObject, {0, 0}, {0, 0});
    auto& line = lineObject.AddComponent<Runtime::Polyline>();
    line.SetThickness(6);
    line.SetColor(GraphInk);
    line.SetRaycastTarget(false);

    auto& dots = GameObject::Create("Dots", &plot);
    StretchInto(dots, {0, 0}, {0, 0});
    auto& points = GameObject::Create("DayPoints", &plot);
    StretchInto(points, {0, 0}, {0, 0});
    // A strip outside the plot: its centre is 36 units under the base line and it is 40 high, so
    // the day numbers begin 16 units below the axis.
    auto& days = Child(graphObject, "Days", {0, -height / 2 - 36}, {width, 40});

    auto& graph = graphObject.AddComponent<UIGraph>();
    graph.container = RectRef(&dots.GetTransform());
    graph.daysContainer = Runtime::Ref<GameObject>(&days);
    graph.daysPointsContainer = Runtime::Ref<GameObject>(&points);
    // Equal to the 26 x 26 size set in BuildGraphCircle; change the two together.
    graph.circleSize = 26;
    graph.lineRenderer = Runtime::Ref<Runtime::Polyline>(&line);
    graph.maxDataPointsText = Runtime::Ref<Runtime::Text>(&maxText);
    graph.midDataPointsText = Runtime::Ref<Runtime::Text>(&midText);
    graph.graphLine = ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::ImageDivider);
    graph.graphLineFont = ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::FontLabel);
    graph.graphLines = {Runtime::Ref<Runtime::Image>(&baseLine), Runtime::Ref<Runtime::Image>(&midLine),
                        Runtime::Ref<Runtime::Image>(&topLine)};
    // The labels are listed again here for theming, next to their roles as maximum and middle text
    // above. They are the same objects, so a new axis label needs both entries.
    graph.graphLineTexts = {Runtime::Ref<Runtime::Text>(&maxText), Runtime::Ref<Runtime::Text>(&midText)};
}

}  // namespace

// The tab rule is moved into the popup's closure, which keeps it for as long as the registration
// lives and passes it by reference to each popup built. An empty rule is allowed; BuildPopup tests
// for it.
void ProfileTemplates::Register(Runtime::TemplateRegistry& registry, TrophiesTabRule trophiesTabRule,
                                TrophiesPageBuilder trophiesPage) {
    registry.Register(PopupId, [rule = std::move(trophiesTabRule)](GameObject& root) { BuildPopup(root, rule); });
    registry.Register(ProfilePageId, [](GameObject& root) { BuildProfilePage(root); });
    registry.Register(StatsPageId, [](GameObject& root) { BuildStatsPage(root); });
    // The test has to come before the move, since the function is handed over to the registry. The
    // trophies id is registered either way, so the third tab has a page to open.
    if (trophiesPage)
        registry.Register(TrophiesPageId, std::move(trophiesPage));
    else
        registry.Register(TrophiesPageId, [](GameObject& root) { BuildTrophiesPage(root); });
    registry.Register(GraphCircleId, [](GameObject& root) { BuildGraphCircle(root); });
    registry.Register(GraphDayPointId, [](GameObject& root) { BuildGraphDayPoint(root); });
    registry.Register(GraphDayId, [](GameObject& root) { BuildGraphDay(root); });
}

PlayerProfilePopup& ProfileTemplates::BuildPopup(GameObject& root, const TrophiesTabRule& trophiesTabRule) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    auto& popup = root.AddComponent<PlayerProfilePopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);

    auto& panel = Child(root, "Panel", {0, 0}, {PanelWidth, PanelHeight});
    // The panel takes taps itself, so a tap between the controls does not fall through to whatever
    // lies behind it.
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
    FittedLabel(TopChild(panel, "Title", 0, 80, {PanelWidth - 300, 100}), UiPalette::TitleSize, 44, true,
                UiPalette::TextDark)
        .SetText(LocalizationManager::Localize(TitleKey));

    auto& close = TopChild(panel, "CloseButton", PanelWidth / 2 - 90, 80, {110, 110});
    auto& closeFace = Disc(close, 110, UiPalette::PanelDark);
    // The disc has to receive taps, because it is the graphic the button works with.
    closeFace.SetRaycastTarget(true);
    auto& closeButton = close.AddComponent<Runtime::Button>();
    closeButton.SetTargetGraphic(&closeFace);
    GenericButtonAudio::BindTo(closeButton);
    Label(Child(close, "Glyph", {0, 0}, {110, 110}), 55, true, UiPalette::TextLight).SetText("\u2715");
    // The callback keeps a plain pointer, so the popup must outlive it; the popup is also passed
    // as the subscription's first argument.
    PlayerProfilePopup* shown = &popup;
    closeButton.OnClick().Subscribe(popup, [shown] { shown->ClosePopup(); });

    // The tray sits under the title; the tabs' area gives it room only while it shows.
    auto& trayObject = GameObject::Create("XPTray", &panel);
    auto& tray = XPTrayTemplates::Build(trayObject);
    tray.isPlayerProfile = true;
    trayObject.GetTransform().SetAnchoredPosition({0, -250});
    trayObject.GetTransform().SetLocalScale({0.96f, 0.96f, 1});
    popup._xpTrayController = Runtime::Ref<XPTrayController>(&tray);

    auto& content = GameObject::Create("Content", &panel);
    // Leaves 150 units at the top of the panel for the title and the close button and 30 on the
    // other sides.
    StretchInto(content, {30, 30}, {-30, -150});
    popup.content = RectRef(&content.GetTransform());
    // Given in the same terms as the offsets above. The bottom margin equals the present 30, while
    // a top of -370 in place of -150 lowers the content's edge by 220 units and shortens it from
    // 1580 to 1360.
    popup.xpTrayMarginTop = -370;
    popup.xpTrayMarginBottom = 30;

    auto& row = GameObject::Create("TabButtons", &content);
    // Anchored and pivoted at the top edge, so the row takes the full width and hangs 120 units
    // down. The pages start at 140, which leaves a gap of 20 below it.
    row.GetTransform().SetAnchors({0, 1}, {1, 1});
    row.GetTransform().SetPivot({0.5f, 1});
    row.GetTransform().SetAnchoredPosition({0, 0});
    row.GetTransform().SetSizeDelta({0, 120});
    auto& layout = row.AddComponent<Runtime::HorizontalLayoutGroup>();
    layout.SetSpacing(10);
    layout.SetChildAlignment(Runtime::ChildAlignment::MiddleCenter);
    // The layout only places the tab buttons; with control and expansion off they keep the sizes
    // they come with.
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);

    auto& pages = GameObject::Create("TabPages", &content);
    StretchInto(pages, {0, 0}, {0, -140});

    auto& tabs = content.AddComponent<TabSystem>();
    tabs.tabButtonsContainer = Runtime::Ref<GameObject>(&row);
    tabs.tabsContent = Runtime::Ref<GameObject>(&pages);
    tabs.horizontalLayoutGroup = Runtime::Ref<Runtime::HorizontalLayoutGroup>(&layout);
    // The page id serves as the localization key of the caption as well, so a renamed id needs a
    // matching text.
    tabs.tabs = {{LocalizedString(ProfilePageId), "Profile", Generated::TabPageNames::Tab_ProfilePage},
                 {LocalizedString(StatsPageId), "Stats", Generated::TabPageNames::Tab_StatsPage},
                 {LocalizedString(TrophiesPageId), "Trophies", Generated::TabPageNames::Tab_TrophiesPage}};
    popup.tabSystem = Runtime::Ref<TabSystem>(&tabs);

    // Runs after the tabs are filled in, because the rule is handed the finished tab system. The
    // extra object carries the trophies page id as its name, which is how the rule's target is
    // identified.
    if (trophiesTabRule) {
        auto& ruleObject = GameObject::Create("TrophiesTabRule", &root);
        auto& trophiesTab = GameObject::Create(TrophiesPageId, &ruleObject);
        trophiesTabRule(ruleObject, tabs, trophiesTab);
    }
    return popup;
}

void ProfileTemplates::BuildProfilePage(GameObject& root) {
    StretchInto(root, {0, 0}, {0, 0});
    auto& view = root.AddComponent<PlayerProfileAccountView>();
    auto& controller = root.AddComponent<ProfilePageController>();
    controller._accountView = Runtime::Ref<PlayerProfileAccountView>(&view);

    // The avatar, which opens the avatar picker too.
    constexpr float avatarSize = 240;
    auto& avatar = TopChild(root, "Avatar", -330, 170, {avatarSize, avatarSize});
    auto& ring = Disc(avatar, avatarSize, UiPalette::Accent);
    ring.SetRaycastTarget(true);
    // The picture is 20 units smaller than the disc behind it, which leaves 10 units of the accent
    // colour showing all round as a ring.
    auto& avatarImageObject = Child(avatar, "Picture", {0, 0}, {avatarSize - 20, avatarSize - 20});
    auto& avatarImage = Disc(avatarImageObject, avatarSize - 20, UiPalette::PanelDark);
    // The disc was made in the dark panel colour, which would tint an avatar drawn in it; white
    // lets the picture keep its own colours.
    avatarImage.SetColor(Color::White());
    avatarImage.SetPreserveAspect(true);
    // The picture follows the player's choice while the profile is open: the picker opens over it.
    auto& follower = avatarImageObject.AddComponent<UIHelpers::AvatarImageController>();
    follower.image = Runtime::Ref<Runtime::Image>(&avatarImage);
    follower.targetAvatarType = IAvatarManager::AvatarType::Player;
    auto& avatarButton = avatar.AddComponent<Runtime::Button>();
    avatarButton.SetTargetGraphic(&ring);
    GenericButtonAudio::BindTo(avatarButton);
    view._avatarImage = Runtime::Ref<Runtime::Image>(&avatarImage);
    controller._avatarIconButton = Runtime::Ref<Runtime::Button>(&avatarButton);

    auto& name = FittedLabel(TopChild(root, "PlayerName", 130, 100, {600, 90}), 60, 32, true, UiPalette::TextDark);
    view._currentNameText = Runtime::Ref<Runtime::Text>(&name);

    BuildUsernameButton(root);
    // Has to follow BuildUsernameButton, which creates the holder. The field receives the whole
    // holder and not the inner button, so the countdown goes with it.
    if (auto* holder = root.FindChild("UsernameButton")) controller._usernameButton = Runtime::Ref<GameObject>(holder);

    BuildLeaguePanels(root, controller, view);

    // The three pickers, each button inside a holder that the remote switch shows or hides.
    constexpr float buttonWidth = 296;
    // `field` points at the controller's member for that button, so one loop can build all three
    // and store each Ref where it belongs.
    struct Picker {
        const char* name;
        const char* key;
        float x;
        Runtime::Ref<Runtime::Button>* field;
    };
    // Centres at -312, 0 and 312 leave gaps of 16 between buttons 296 wide. The row is 920 wide in
    // all, the same as the league panels above it.
    const Picker pickers[] = {
        {"AvatarButton", ChangeAvatarKey, -(buttonWidth + 16), &controller._avatarButton},
        {"CardBacksButton", ChangeCardBackKey, 0, &controller._cardBacksButton},
        {"TablesButton", ChangeTableKey, buttonWidth + 16, &controller._tablesButton},
    };
    for (const Picker& picker : pickers) {
        auto& holder = TopChild(root, std::string(picker.name) + "Holder", picker.x, 720,
                                {buttonWidth, ButtonTemplates::Height});
        auto& buttonObject = Child(holder, picker.name, {0, 0}, {buttonWidth, ButtonTemplates::Height});
        auto& wrapper = CaptionButton(buttonObject, buttonWidth, picker.key, true);
        *picker.field = wrapper.Button;
    }

    // The store page, for the phones the link was made for.
    auto& rateObject = TopChild(root, "RateUs", 0, 880, {500, ButtonTemplates::Height});
    auto& rate = CaptionButton(rateObject, 500, RateUsKey, false);
    auto& link = rateObject.AddComponent<OpenURLWidget>();
    link.androidURL = AndroidStoreUrl;
    link.iOSURL = AppleStoreUrl;
    OpenURLWidget* opener = &link;
    // The widget and the button share one object, so the plain pointer in the callback refers to a
    // neighbour of the button. This is the one button on the page whose tap is bound in this
    // function; the others are handed to controllers.
    if (auto* button = rate.Button.Get()) button->OnClick().Subscribe(link, [opener] { opener->OpenPlatformURL(); });
}

void ProfileTemplates::BuildStatsPage(GameObject& root) {
    StretchInto(root, {0, 0}, {0, 0});
    BuildWinRatio(root, 30);
    struct Row {
        const char* key;
        Stat statistic;
    };
    // The order here is the order on the page. Rows may be added or moved freely: the index sets
    // the stripe, and the graph starts below wherever the last row ends.
    const Row rows[] = {
        {"playerProfile_statGamesPlayed", Stat::GamesPlayedTotal},
        {"playerProfile_statRoundsPlayed", Stat::RoundsPlayed},
        {"playerProfile_statGamesWon", Stat::GamesWon},
        {"playerProfile_statGamesLost", Stat::GamesLost},
        {"playerProfile_statWinRate", Stat::WinRate},
        {"playerProfile_statHighestScore", Stat::HighestScore},
        {"playerProfile_statAverageScore", Stat::AverageScore},
        {"playerProfile_statNilBids", Stat::SuccessfulNilBids},
        {"playerProfile_statCommonBid", Stat::MostCommonBid},
        {"playerProfile_statWinStreak", Stat::LongestWinningStreak},
    };
    float fromTop = 150;
    int index = 0;
    for (const Row& row : rows) {
        BuildStatRow(root, index++, fromTop, row.key, row.statistic);
        // Rows are 56 high, so a step of 58 leaves 2 units between them. Ten rows take fromTop
        // from 150 to 730, and the graph's title is then centred at 760.
        fromTop += 58;
    }
    BuildGraph(root, fromTop + 30);
}

// The page used when Register is given no builder for the trophies.
void ProfileTemplates::BuildTrophiesPage(GameObject& root) {
    StretchInto(root, {0, 0}, {0, 0});
    auto& text = Label(TopChild(root, "Placeholder", 0, 200, {860, 200}), UiPalette::BodySize, false,
                       UiPalette::TextMuted);
    text.SetWordWrapping(true);
    text.SetText(LocalizationManager::Localize(TrophiesSoonKey));
}

void ProfileTemplates::BuildGraphCircle(GameObject& root) {
    root.GetTransform().SetSizeDelta({26, 26});
    auto& dot = Disc(root, 64, GraphInk);
    dot.SetPreserveAspect(false);
}

void ProfileTemplates::BuildGraphDayPoint(GameObject& root) {
    // The rounding radius of 2 is half the tick's width of 4, so its ends are round.
    root.GetTransform().SetSizeDelta({4, 16});
    auto& tick = root.AddComponent<Runtime::Image>();
    tick.SetSprite(Runtime::ShapeTextures::RoundedRect(2));
    tick.SetColor(AxisGrey);
    tick.SetRaycastTarget(false);
}

void ProfileTemplates::BuildGraphDay(GameObject& root) {
    // As high as the strip of day numbers in BuildGraph. The label is added to the root itself and
    // left without text, for the graph to fill in.
    root.GetTransform().SetSizeDelta({60, 40});
    Label(root, 28, false, UiPalette::TextMuted);
}

}  // namespace Tarnwick::Spades
