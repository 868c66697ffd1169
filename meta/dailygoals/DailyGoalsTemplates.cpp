/*
 * Builds the object trees of the daily-goals window, its goal card and its tutorial in code, and
 * registers each builder under its id. The window holds no cards when built: it stores GoalCardId,
 * the grid to put them in and the star they aim at, and DailyGoalsWindowPopup creates the cards
 * from these when it is shown. BuildFace makes both sides of a card, and BuildGoalCard wires them
 * into the view that flips them. The sizes depend on one another, so a change to a card, the bar
 * or the panel has to be checked against its neighbours.
 */
#include "meta/dailygoals/DailyGoalsTemplates.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "meta/dailygoals/DailyGoalWidgetView.h"
#include "meta/dailygoals/DailyGoalsProgressBarView.h"
#include "meta/dailygoals/DailyGoalsTimerView.h"
#include "meta/dailygoals/DailyGoalsTutorialPopup.h"
#include "meta/dailygoals/DailyGoalsWindowPopup.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/time/WallClock.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/GridLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/PagedTutorialTemplate.h"
#include "ui/templates/TemplateParts.h"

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
using TemplateParts::RoundButton;

constexpr Color TrackGrey = Color::FromRgba8(0xCF, 0xD8, 0xDC);
constexpr Color CardBackGold = Color::FromRgba8(0xFF, 0xD5, 0x4F);

// The time left in the player's local day, as hours and minutes: the goals are the day's.
std::string TimeLeftToday() {
    // Read once, so that the date and the time of day belong to the same instant even around
    // midnight.
    const Runtime::DateTime now = Runtime::WallClock::Current()->Now();
    const Runtime::TimeSpan left = now.Date().AddDays(1) - now;
    // Rounds up to whole minutes: 30 s before midnight gives 1, shown as "00:01", and 90 s gives
    // 2. Some time is always left until the next date, so the text never reaches "00:00"; at
    // midnight itself it is 1440 minutes, "24:00".
    const std::int64_t minutes = (left.Ticks() + Runtime::TimeSpan::TicksPerMinute - 1) / Runtime::TimeSpan::TicksPerMinute;
    char shown[16];
    std::snprintf(shown, sizeof shown, "%02d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return shown;
}

// The day's bar: an empty track with the four goals' markers along it and the star the cards' bursts
// fly into at its end, with the bonus caption under it.
DailyGoalsProgressBarView& BuildProgressBar(GameObject& panel) {
    // The bar is 880 wide, from -440 to 440 about its centre. The track runs from -110 - 330 =
    // -440 to 220, and the star from 255 to 385, which leaves 35 between them.
    constexpr float trackWidth = 660, trackHeight = 36, trackX = -110, starSize = 130, StarX = 320;
    // Centred 330 below the panel's top and 200 high, it ends at 430, 10 above the card grid.
    auto& bar = TopChild(panel, "ProgressBar", 0, 330, {DailyGoalsTemplates::WindowWidth - 100, 200});
    auto& view = bar.AddComponent<DailyGoalsProgressBarView>();

    auto& track = Child(bar, "Track", {trackX, 10}, {trackWidth, trackHeight});
    Rounded(track, trackHeight / 2, TrackGrey).SetRaycastTarget(false);
    auto& fill = Child(track, "Fill", {0, 0}, {trackWidth, trackHeight});
    auto& fillImage = fill.AddComponent<Runtime::Image>();
    // The radius is half the height, 18, as on the track, so the ends of the fill follow the
    // track's round ends.
    fillImage.SetSprite(Runtime::ShapeTextures::RoundedRect(trackHeight / 2));
    fillImage.SetColor(UiPalette::Accent);
    fillImage.SetType(Runtime::Image::Type::Filled);
    fillImage.SetFillMethod(Runtime::Image::FillMethod::Horizontal);
    fillImage.SetFillAmount(0);
    fillImage.SetRaycastTarget(false);

    constexpr float markerSize = 72;
    for (int goal = 1; goal <= 4; ++goal) {
        // Each marker ends at its quarter of the track instead of being centred on it, which keeps
        // the last one from sticking out. Goal 1 is centred at -440 + 165 - 36 = -311; goal 4 at
        // 184, with its right edge at 220, the track's end.
        const float x = trackX - trackWidth / 2 + trackWidth * static_cast<float>(goal) / 4 - markerSize / 2;
        auto& marker = Child(bar, "Goal" + std::to_string(goal), {x, 10}, {markerSize, markerSize});
        Disc(marker, markerSize, UiPalette::PanelDark);
        auto& text = Label(Child(marker, "Text", {0, 0}, {markerSize, markerSize}), UiPalette::LabelSize, true,
                           UiPalette::TextLight);
        text.SetText(std::to_string(goal));
        view._progressBarGoals.push_back({RectRef(&marker.GetTransform()), Runtime::Ref<Runtime::Text>(&text)});
    }

    auto& star = Child(bar, "PointsCollectionTarget", {StarX, 10},
                       {starSize, starSize});
    Disc(star, starSize, UiPalette::Accent);
    Label(Child(star, "Star", {0, 4}, {starSize, starSize}), 76, true, UiPalette::TextLight).SetText("\u2605");
    // This transform travels through the popup to each card, so moving the star also moves the
    // point where the bursts end.
    view._pointsCollectionTarget = RectRef(&star.GetTransform());
    auto& bonus = FittedLabel(Child(bar, "BonusAmount", {StarX, -84},
                                    {300, 48}),
                              UiPalette::LabelSize, UiPalette::LabelSize, true, UiPalette::TextDark);
    bonus.SetText(LocalizationManager::Localize(DailyGoalsTemplates::BonusKey));
    view._bonusAmountText = Runtime::Ref<Runtime::Text>(&bonus);
    return view;
}

// One face of a goal card: a rounded panel that takes the tap, its number and its caption.
struct Face {
    // Plain pointers, used only while the card is being built; the view keeps Refs to the same
    // objects.
    GameObject* object = nullptr;
    Runtime::Button* button = nullptr;
    Runtime::Text* number = nullptr;
};

// Both faces have the full card size and the same centre, so folding one and unfolding the other
// looks like one card turning. The front sets its number on a medal; the back puts a smaller
// number above a longer text.
Face BuildFace(GameObject& card, const char* name, bool front) {
    Face face;
    auto& object = Child(card, name, {0, 0}, {DailyGoalsTemplates::CardWidth, DailyGoalsTemplates::CardHeight});
    face.object = &object;
    auto& background = Rounded(object, UiPalette::PanelRadius, front ? UiPalette::PanelDark : CardBackGold);
    // The background is the graphic through which the button receives its taps.
    background.SetRaycastTarget(true);
    auto& button = object.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&background);
    GenericButtonAudio::BindTo(button);
    face.button = &button;
    const Color ink = front ? UiPalette::TextLight : UiPalette::TextDark;
    if (front) {
        constexpr float medal = 210;
        auto& disc = Child(object, "Medal", {0, 50}, {medal, medal});
        Disc(disc, medal, UiPalette::Accent);
        // Dark text instead of the face's light ink, because the number lies on the
        // accent-coloured medal and not on the dark panel.
        face.number = &Label(Child(disc, "GoalNumber", {0, 0}, {medal, medal}), UiPalette::BigNumberSize + 16, true,
                             UiPalette::TextDark);
        FittedLabel(Child(object, "Caption", {0, -140}, {DailyGoalsTemplates::CardWidth - 40, 64}), UiPalette::BodySize,
                    UiPalette::LabelSize, true, ink)
            .SetText(LocalizationManager::Localize(DailyGoalsTemplates::CardFrontKey));
    } else {
        face.number = &Label(Child(object, "GoalNumber", {0, 120}, {160, 120}), UiPalette::BigNumberSize, true, ink);
        auto& caption = Label(Child(object, "Caption", {0, -70}, {DailyGoalsTemplates::CardWidth - 60, 200}),
                              UiPalette::BodySize, false, ink);
        // The text wraps inside a 360 x 200 box, and its font may shrink from BodySize to
        // LabelSize, which gives longer translations room to fit.
        caption.SetWordWrapping(true);
        caption.SetAutoSize(true);
        caption.SetFontSizeMin(UiPalette::LabelSize);
        caption.SetFontSizeMax(UiPalette::BodySize);
        caption.SetText(LocalizationManager::Localize(DailyGoalsTemplates::CardBackKey));
    }
    return face;
}

}  // namespace

void DailyGoalsTemplates::Register(Runtime::TemplateRegistry& registry) {
    // The window refers to its cards by GoalCardId alone, so the card's template must be
    // registered too before the window is shown.
    registry.Register(WindowId, [](GameObject& root) { BuildWindow(root); });
    registry.Register(GoalCardId, [](GameObject& root) { BuildGoalCard(root); });
    registry.Register(TutorialId, [](GameObject& root) { BuildTutorial(root); });
}

DailyGoalWidgetView& DailyGoalsTemplates::BuildGoalCard(GameObject& root) {
    // The same size as the cells of the window's grid.
    root.GetTransform().SetSizeDelta({CardWidth, CardHeight});
    const Face front = BuildFace(root, "FrontView", true);
    const Face back = BuildFace(root, "BackView", false);
    auto& stars = TemplateParts::SparkBurst(root, "StarSparkburst", UiPalette::Accent, 18,
                                            {.lifetime = {0.9f, 1.3f}, .speed = {260, 520}, .size = {18, 30}});

    auto& view = root.AddComponent<DailyGoalWidgetView>();
    view._goalNumberLabelFront = Runtime::Ref<Runtime::Text>(front.number);
    view._frontView = RectRef(&front.object->GetTransform());
    view._frontViewButton = Runtime::Ref<Runtime::Button>(front.button);
    view._starSparkburst = Runtime::Ref<Runtime::ParticleSystem>(&stars);
    view._goalNumberLabelBack = Runtime::Ref<Runtime::Text>(back.number);
    view._backView = RectRef(&back.object->GetTransform());
    view._backViewButton = Runtime::Ref<Runtime::Button>(back.button);
    return view;
}

DailyGoalsWindowPopup& DailyGoalsTemplates::BuildWindow(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    auto& popup = root.AddComponent<DailyGoalsWindowPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    // Only the id is stored; ShowImpl instantiates the cards under goalWidgetsParent.
    popup.goalWidgetView = GoalCardId;

    auto& panel = Child(root, "Panel", {0, 0}, {WindowWidth, WindowHeight});
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
    FittedLabel(TopChild(panel, "Title", 0, 90, {WindowWidth - 300, 100}), UiPalette::TitleSize, 44, true,
                UiPalette::TextDark)
        .SetText(LocalizationManager::Localize(TitleKey));

    // Centred at 400, the button spans 345 to 455, inside the panel's edge at 490 and just clear
    // of the title, whose 680 width ends at 340.
    auto& close = TopChild(panel, "CloseButton", WindowWidth / 2 - 90, 90, {110, 110});
    auto& closeButton = RoundButton(close, 110, UiPalette::PanelDark, "\u2715", UiPalette::TextLight);
    // The handlers below may capture this plain pointer because they sit on buttons under the
    // popup's own root and are subscribed with the popup.
    DailyGoalsWindowPopup* window = &popup;
    closeButton.OnClick().Subscribe(popup, [window] {
        // A second tap while the window is closing must not start another close.
        if (!window->IsClosing()) window->CloseAsVoid();
    });

    auto& timer = TopChild(panel, "Timer", 0, 190, {WindowWidth - 160, 60});
    auto& timerView = timer.AddComponent<DailyGoalsTimerView>();
    auto& timerLabel = FittedLabel(timer, UiPalette::BodySize, UiPalette::LabelSize, false, UiPalette::TextMuted);
    timerView._timerLabel = Runtime::Ref<Runtime::Text>(&timerLabel);

    auto& bar = BuildProgressBar(panel);
    // Needs the finished bar; ShowImpl passes this target to every card.
    popup.starAttractorTransform = RectRef(bar.PointsCollectionTarget());

    constexpr float gap = 40;
    // The centre lies at 440 + 440 + 20 = 900 and the height is 920, so the grid covers 440 to
    // 1360 from the panel's top. Its 880 x 920 holds exactly two columns and two rows with one gap
    // each way; a different GoalCount needs a new size here.
    auto& grid = TopChild(panel, "GoalWidgets", 0, 440 + CardHeight + gap / 2, {CardWidth * 2 + gap, CardHeight * 2 + gap});
    auto& layout = grid.AddComponent<Runtime::GridLayoutGroup>();
    layout.SetCellSize({CardWidth, CardHeight});
    layout.SetSpacing({gap, gap});
    layout.SetConstraint(Runtime::GridLayoutGroup::Constraint::FixedColumnCount);
    layout.SetConstraintCount(2);
    layout.SetChildAlignment(Runtime::ChildAlignment::UpperCenter);
    popup.goalWidgetsParent = Runtime::Ref<GameObject>(&grid);

    // Places the button's lower edge 60 above the bottom of the panel, at 1520 of 1580.
    auto& howObject = TopChild(panel, "HowItWorksButton", 0, WindowHeight - 60 - ButtonTemplates::Height / 2,
                               {ButtonTemplates::Width + 240, ButtonTemplates::Height});
    auto& how = ButtonTemplates::BuildNeutralButton(howObject);
    // Set again after the button is built, so the extra width holds whatever size
    // BuildNeutralButton gives the object.
    howObject.GetTransform().SetSizeDelta({ButtonTemplates::Width + 240, ButtonTemplates::Height});
    if (auto* title = how.Title.Get()) title->SetText(LocalizationManager::Localize(HowItWorksKey));
    if (auto* pressed = how.Button.Get()) {
        GenericButtonAudio::BindTo(*pressed);
        pressed->OnClick().Subscribe(popup, [window] { window->ShowDailyGoalsTutorialPopup(); });
    }

    // The goals come with no data of their own: the bar stays empty and the timer tells how long the
    // day's goals have left, read as the window opens.
    Runtime::Ref<Runtime::Text> shownTimer(&timerLabel);
    popup.onShow.Subscribe(popup, [shownTimer] {
        // ShowImpl raises onShow after making the cards. The text is worked out once per raise and
        // does not count down by itself.
        if (auto* label = shownTimer.Get())
            label->SetText(LocalizationManager::Localize(TimerKey, {TimeLeftToday()}));
    });
    return popup;
}

DailyGoalsTutorialPopup& DailyGoalsTemplates::BuildTutorial(GameObject& root) {
    // The shared paged template makes the whole tree; only the popup type, the title key and the
    // page keys belong to this tutorial.
    return PagedTutorialTemplate::Build<DailyGoalsTutorialPopup>(root, TutorialTitleKey, TutorialPageKeys);
}

}  // namespace Tarnwick::Spades
