/*
 * Builds the action bar's buttons from the widget catalogue with the shipped texts and checks
 * their captions, popups, extras, unlock hints and drawn layout. The fixture starts with
 * everything unlocked, and tests of the locked state clear that themselves. Most tests put single
 * widgets in a shared row, run frames so they can settle, tap them and read the popup or tooltip
 * that appears; the last one builds the whole bar and measures the draw list. Language, screen
 * size and remote settings are global state, so each case sets what it needs before building its
 * widgets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "foundation/assets/GameAssetType.h"
#include "hud/effects/HudRemoteSettings.h"
#include "meta/actionbar/ActionBarButtonsController.h"
#include "meta/actionbar/ActionBarTemplates.h"
#include "meta/actionbar/buttons/ActionBarFeatureTemplates.h"
#include "meta/actionbar/buttons/ActionBar_CalendarButton.h"
#include "meta/actionbar/buttons/ActionBar_DailyGoalsButton.h"
#include "meta/actionbar/buttons/ActionBar_LeaguesButton.h"
#include "meta/actionbar/buttons/ActionBar_NewGameButton.h"
#include "meta/actionbar/buttons/LeaguesButtonController.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/UiSystem.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "tests/meta/actionbar/buttons/ActionBarButtonsTestSupport.h"
#include "ui/localization/LocalizationManager.h"

namespace {

using namespace ActionBarButtonTests;
using Tarnwick::GameAsset::GameAssetType;

// The four buttons as the shipped catalogue builds them, with the shipped texts.
class ActionBarFeatureTemplatesTest : public ::testing::Test, public ButtonWorld {
protected:
    // Leaves the three unlock conditions met and the league active, so a tap opens a popup rather
    // than a hint. The goals button has no entry among these conditions.
    ActionBarFeatureTemplatesTest() {
        conditions->metConditions = {"dailyCalendarUnlocked", "offlineLeagueUnlocked", "newGameUnlocked"};
        league->active = true;
        profile->name = "Ada";
        WinStreakTests::InstallShippedTexts(loop, textsHandle);
    }
    ~ActionBarFeatureTemplatesTest() override {
        // The handle may be empty, so it is checked before the object is destroyed. The settings
        // reader is static and would outlive the fixture, so it is cleared too; otherwise one
        // test's button list would reach the next test.
        if (Runtime::GameObject* texts = textsHandle.Get()) Runtime::Destroy(*texts);
        HudRemoteSettings::SetReader(nullptr);
    }

    // Looks the widget up by id and instantiates it under row(). Tests that loop over cases
    // destroy the returned widget themselves before asking for another.
    Runtime::GameObject& Widget(const std::string& id) {
        auto reference = catalogue->GetAssetReferenceByName(GameAssetType::WidgetAssets, id);
        EXPECT_TRUE(reference) << id;
        auto instantiator = Tarnwick::GameSystems::TryGet<Tarnwick::GameAsset::IAssetInstantiator>();
        Runtime::GameObject* widget = instantiator->InstantiateLocal(reference, row()).Get();
        EXPECT_NE(widget, nullptr) << id;
        return *widget;
    }
    // A row for the widgets to sit in, as the bar's is: the tooltip keeps inside its parent.
    Runtime::GameObject* row() {
        // Made on the first call and then shared, so widgets built in one test sit side by side
        // under the same parent.
        if (!_row) {
            auto& made = Runtime::GameObject::Create("Row", root);
            made.GetTransform().SetSizeDelta({1080, ActionBarTemplates::ButtonHeight});
            made.GetTransform().SetAnchoredPosition({0, -860});
            _row = made;
        }
        return _row.Get();
    }
    // Clicks the first Button found under the widget, with no pointer position involved, so this
    // does not show that the button can be hit on screen.
    static void Tap(Runtime::GameObject& widget) { widget.GetComponentInChildren<Runtime::Button>()->Click(); }
    // Depends on the template naming its caption child "Label"; the phone-size test asks the draw
    // list for that same name.
    static Runtime::Text& Caption(Runtime::GameObject& widget) {
        return *widget.FindChild("Label")->GetComponent<Runtime::Text>();
    }
    // Returns an empty string when no tooltip is up, so a missing hint fails as a text mismatch
    // instead of reading past the end of the list.
    std::string TooltipText() const {
        auto shown = ShownTooltips();
        return shown.empty() ? std::string() : shown[0]->textBox->GetText();
    }
    static void Picture(const std::string& name) {
        // Pictures are written only when the variable names a directory. They are for looking at,
        // and no expectation depends on them.
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }

    // Passed to InstallShippedTexts in the constructor; the destructor destroys whatever object it
    // then refers to.
    Runtime::Ref<Runtime::GameObject> textsHandle;
    Runtime::Ref<Runtime::GameObject> _row;
};

// What one button should show and open. The layer matters because the popup is looked up by layer,
// and the new game dialog sits on a different one from the other three.
struct TemplateCase {
    const char* id;
    PopupType layer;
    const char* popup;
    const char* english;
    const char* french;
};

// The popup names do not simply follow the button ids: the calendar button opens the daily deal
// popup, and new game opens a generic dialog.
const TemplateCase TemplateCases[] = {
    {ActionBarFeatureTemplates::CalendarButtonId, PopupType::Window, "Popup.DailyDealWindowPopup", "Calendar", "Agenda"},
    {ActionBarFeatureTemplates::LeaguesButtonId, PopupType::Window, "Popup.LeaguesPopup", "Leagues", "Ligues"},
    {ActionBarFeatureTemplates::NewGameButtonId, PopupType::PriorityPopup, "Popup.GenericDialogPopup", "Restart", "Rejouer"},
    {ActionBarFeatureTemplates::GoalsButtonId, PopupType::Window, "Popup.DailyGoalsWindowPopup", "Goals", "Objectifs"},
};

// Each template's tap reaches its own component (which opens that button's popup), and its caption
// reads whole at the label size in both languages.
TEST_F(ActionBarFeatureTemplatesTest, EachButtonIsWiredToItsComponentAndCaptionedInBothLanguages) {
    for (const char* language : {"en", "fr"}) {
        LocalizationManager::Instance()->SetLanguage(language);
        for (const TemplateCase& entry : TemplateCases) {
            SCOPED_TRACE(std::string(entry.id) + " in " + language);
            Runtime::GameObject& widget = Widget(entry.id);
            Frames(2);
            Runtime::Text& caption = Caption(widget);
            EXPECT_EQ(caption.GetText(), std::string(language) == "en" ? entry.english : entry.french);
            // 34 is the full label size, so any smaller value means the text was shrunk to fit.
            // The width check below also keeps 12 units of the button free.
            EXPECT_EQ(caption.RenderedFontSize(), 34) << "the caption fits without shrinking";
            EXPECT_LE(caption.PreferredWidth(), ActionBarTemplates::ButtonWidth - 12);
            Tap(widget);
            Frames(10);
            PopupBase* shown = manager->GetCurrentPopup(entry.layer).Get();
            // Stops the whole test, not just this case, because the popup is dereferenced next.
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->GetGameObject().Name(), entry.popup);
            // Three of the four cases share the Window layer, so a popup left open could be taken
            // for the next button's.
            shown->CloseAsVoid();
            Frames(10);
            Runtime::Destroy(widget);
            Frames(1);
        }
    }
}

TEST_F(ActionBarFeatureTemplatesTest, TheWidgetsCarryTheirExtras) {
    auto& leaguesWidget = Widget(ActionBarFeatureTemplates::LeaguesButtonId);
    auto& calendarWidget = Widget(ActionBarFeatureTemplates::CalendarButtonId);
    auto& newGameWidget = Widget(ActionBarFeatureTemplates::NewGameButtonId);
    Frames(1);
    auto* controller = leaguesWidget.GetComponent<LeaguesButtonController>();
    ASSERT_NE(controller, nullptr);
    // Compares pointers, so the controller must refer to the button on its own widget and not
    // merely to some leagues button.
    EXPECT_EQ(controller->leaguesActionButton.Get(), leaguesWidget.GetComponent<ActionBar_LeaguesButton>());
    EXPECT_TRUE(controller->buttonRectTransform && controller->lightCircle && controller->lightCircleCanvasGroup &&
                controller->sparkburst && controller->vfxContainer);
    auto* calendar = calendarWidget.GetComponent<ActionBar_CalendarButton>();
    EXPECT_FALSE(calendar->breadcrumb->ActiveSelf()) << "hidden until asked for";
    // No frame runs between the post and the check, so the button has to show its breadcrumb
    // during the post itself.
    Tarnwick::NotificationManager::Post(std::string("CalendarShowBreadcrumb"));
    EXPECT_TRUE(calendar->breadcrumb->ActiveSelf());
    EXPECT_EQ(calendarWidget.GetComponent<CalendarButtonController>()->calendarActionButton.Get(), calendar);
    auto* newGame = newGameWidget.GetComponent<ActionBar_NewGameButton>();
    ASSERT_TRUE(newGame->hightlightImage);
    EXPECT_EQ(newGame->hightlightImage->GetColor().a, 0) << "no rim before a pulse";
    // Stopped mid-pulse at the round-over announcement, the rim goes out rather than staying lit.
    newGame->StartHighlightAnimation();
    Seconds(0.2);
    EXPECT_GT(newGame->hightlightImage->GetColor().a, 0.3f);
    newGame->StopHighlightAnimation();
    // Only one frame is allowed after stopping, so a slow fade-out would fail here as well as a
    // rim that stays lit.
    Frames(1);
    EXPECT_EQ(newGame->hightlightImage->GetColor().a, 0);
}

// The unlock hints in the shipped texts, with their number, singular and plural.
TEST_F(ActionBarFeatureTemplatesTest, TheUnlockHintsReadInBothLanguages) {
    struct Case {
        const char* language;
        const char* id;
        // Rounds already played, not the number in the hint: after 0 rounds the calendar asks for
        // 1 more, and after 3 the leagues button asks for 4 more. Together the cases cover
        // singular and plural.
        std::int64_t rounds;
        const char* text;
    };
    const Case cases[] = {
        {"en", ActionBarFeatureTemplates::CalendarButtonId, 0, "Play 1 more round to unlock the calendar"},
        {"en", ActionBarFeatureTemplates::LeaguesButtonId, 3, "Play 4 more rounds to unlock leagues"},
        {"en", ActionBarFeatureTemplates::NewGameButtonId, 0, "Play 1 more round to unlock Restart"},
        {"fr", ActionBarFeatureTemplates::CalendarButtonId, 0, "Encore 1 donne à jouer pour débloquer le calendrier"},
        {"fr", ActionBarFeatureTemplates::LeaguesButtonId, 3, "Encore 4 donnes à jouer pour débloquer les ligues"},
        {"fr", ActionBarFeatureTemplates::NewGameButtonId, 0, "Encore 1 donne à jouer pour débloquer Rejouer"},
    };
    // Undoes the fixture's unlocked start. The leagues button needs the league inactive as well as
    // its condition gone.
    conditions->metConditions.clear();
    league->active = false;
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string(entry.id) + " in " + entry.language);
        LocalizationManager::Instance()->SetLanguage(entry.language);
        statistics->values["lifetimeRoundCount"] = entry.rounds;
        Runtime::GameObject& widget = Widget(entry.id);
        Frames(1);
        Tap(widget);
        Frames(1);
        EXPECT_EQ(TooltipText(), entry.text);
        // TooltipText above tolerates an empty list, but the next line indexes it, so the test
        // must stop here if nothing is shown.
        ASSERT_FALSE(ShownTooltips().empty());
        EXPECT_LE(ShownTooltips()[0]->textBox->LineCount(), 2) << "inside the bubble";
        // The second tap and the wait let this tooltip go, since the next case reads the first one
        // shown.
        Tap(widget);
        Seconds(0.5);
        Runtime::Destroy(widget);
        Frames(1);
    }
}

// The bar as the table shows it, at phone size: the four buttons with the multiplier badge, the
// calendar's badge and the new-game rim at its peak; then a locked calendar's hint.
TEST_F(ActionBarFeatureTemplatesTest, TheFourButtonsReadAtPhoneSize) {
    league->multiplier = 3;
    // Answers only for the button list and returns nothing for other names, so those stay unset.
    HudRemoteSettings::SetReader([](const std::string& name) -> std::optional<std::string> {
        if (name == ActionBarButtonsController::ButtonsVariable) return R"(["Goals","NewGame","Leagues","Calendar"])";
        return std::nullopt;
    });
    for (const char* language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        LocalizationManager::Instance()->SetLanguage(language);
        Runtime::Screen::SetSize(540, 960);
        // The previous language's pass ends with the conditions cleared, so they are restored
        // before the bar is built again.
        conditions->metConditions = {"dailyCalendarUnlocked", "offlineLeagueUnlocked", "newGameUnlocked"};
        auto& bar = ActionBarTemplates::BuildActionBar(*root);
        // The list is read on a worker: bounded by the clock, as a busy machine may hold it up.
        ASSERT_TRUE(RunUntilReal([&bar] { return bar.IsInitialized(); }));
        Frames(1);
        // Posted only once the bar is initialized, because the calendar button must exist to hear
        // it.
        Tarnwick::NotificationManager::Post(std::string("CalendarShowBreadcrumb"));
        bar.GetGameObject().GetComponentInChildren<ActionBar_NewGameButton>()->StartHighlightAnimation();
        Seconds(0.25);
        Picture(std::string("actionBarButtons.") + language + ".png");

        const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
        const auto captions = list.CommandsOf("Label");
        const auto panels = list.CommandsOf("Panel");
        ASSERT_EQ(captions.size(), 4u);
        ASSERT_EQ(panels.size(), 4u);
        // True when one single panel holds the whole rectangle, with half a unit of slack per side
        // for rounding. For a panel from 10 to 110 across, an inner rectangle from 9.5 to 110.5
        // still passes.
        auto insideAPanel = [&](const Runtime::Rect& inner) {
            for (const auto* panel : panels) {
                const auto outer = list.Bounds(*panel);
                if (inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
                    inner.x + inner.width <= outer.x + outer.width + 0.5f &&
                    inner.y + inner.height <= outer.y + outer.height + 0.5f)
                    return true;
            }
            return false;
        };
        for (const auto* caption : captions) {
            const auto bounds = list.Bounds(*caption);
            EXPECT_GE(bounds.height, 11);
            EXPECT_TRUE(insideAPanel(bounds));
        }
        for (const char* extra : {"WinStreak", "Multiplier", "Breadcrumb", "Mark", "Highlight"}) {
            SCOPED_TRACE(extra);
            const auto commands = list.CommandsOf(extra);
            // Exactly one command each, so an extra that is absent or drawn twice stops the test
            // before its bounds are read.
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_TRUE(insideAPanel(list.Bounds(*commands[0])));
        }
        EXPECT_EQ(bar.GetGameObject().GetComponentInChildren<ActionBar_LeaguesButton>()->winStreakText->GetText(), "3");

        // Locked, the calendar tells what unlocks it, above the bar and inside the screen.
        conditions->metConditions.clear();
        // The conditions were cleared after the bar was built, so the tap has to look at them
        // afresh rather than use an answer kept from start-up.
        Tap(bar.GetGameObject().GetComponentInChildren<ActionBar_CalendarButton>()->GetGameObject());
        Seconds(0.3);
        Picture(std::string("actionBarButtons.tooltip.") + language + ".png");
        const auto hints = Runtime::UiSystem::Current().GetDrawList().CommandsOf("Text");
        ASSERT_FALSE(hints.empty());
        for (const auto* hint : hints) {
            const auto bounds = Runtime::UiSystem::Current().GetDrawList().Bounds(*hint);
            EXPECT_GE(bounds.x, 0);
            EXPECT_LE(bounds.x + bounds.width, 540);
            // These bounds are measured upward from the bottom of the screen, which is why being
            // above the bar means a larger y.
            EXPECT_GE(bounds.y, 85) << "above the bar";
        }
        // Gives the tooltip time to go before the bar is destroyed and the next language builds
        // its own.
        Seconds(4);
        Runtime::Destroy(bar.GetGameObject());
        Frames(1);
    }
}

}  // namespace
