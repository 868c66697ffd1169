/*
 * Tests the two dialog popups and the helper that builds their contexts. The first part inspects
 * the contexts alone; the second shows a GenericDialogPopup through the popup manager, presses its
 * buttons and follows the press through action, recorded button, click sound and close callback.
 * The third creates GenericButtonsPopup objects directly from the template and calls Show on them.
 * The two popups differ in order: the dialog runs a button's action before it closes, while the
 * buttons popup is already closing when the action runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/ui/popups/dialog/DialogTestSupport.h"

namespace {

using namespace DialogTests;
using ButtonDefinition = GenericDialogPopup::ButtonDefinition;
using ButtonDefinitions = GenericDialogPopup::ButtonDefinitions;
using Helper = GenericDialogPopup::ContextHelper;
using Tarnwick::Spades::LocParameters;

// What a test expects of one button. Function objects cannot be compared, so only the presence of
// an action is recorded.
struct ExpectedButton {
    StandardButtonStyle style;
    std::string key;
    bool hasAction;
};

// A missing key is reported as a failure here and gives an empty list, so callers should check the
// size before they index.
ButtonDefinitions ButtonsOf(const ContextPtr& context) {
    ButtonDefinitions buttons;
    EXPECT_TRUE(context->TryGetAs(GenericDialogPopup::ButtonsDefinitionsKey, buttons));
    return buttons;
}

// Gives an empty string when the key is missing. The presets test compares the list of keys
// separately, so an absent key does not slip through as an empty text.
std::string Text(const ContextPtr& context, const char* key) {
    std::string text;
    context->TryGetAs(key, text);
    return text;
}

TEST(GenericDialogContextHelperTest, ThePresetsWriteTheirKeysAndButtonRows) {
    struct Case {
        const char* name;
        ContextPtr context;
        std::string title, description, icon;
        std::vector<ExpectedButton> buttons;
    };
    using enum StandardButtonStyle;
    // The expected icon also covers the fallback: both an empty icon name, as in the custom
    // acknowledge case, and none at all end up as iconSallowmere.
    const std::vector<Case> cases{
        {"confirmation", Helper::DefaultConfirmationDialogContext("t", "d", "iconGold", [] {}), "t", "d", "iconGold",
         {{Neutral, "Back", false}, {Confirm, "Continue", true}}},
        {"acknowledge", Helper::DefaultAcknowledgeDialogContext("t", "d"), "t", "d", "iconSallowmere",
         {{Neutral, "Close", false}}},
        {"custom acknowledge", Helper::CustomAcknowledgeDialogContext("t", "d", "", "Okay"), "t", "d", "iconSallowmere",
         {{Neutral, "Okay", false}}},
        {"rewarded video error", Helper::StandardRewardedVideoErrorContext(), "error_title",
         "rewardedVideoError_message", "iconWarning", {{Neutral, "Close", false}}},
        {"network error", Helper::StandardNetworkErrorContext(), "error_title", "networkError_message", "iconWarning",
         {{Neutral, "Close", false}}},
        {"create without icon", Helper::CreatePopupContext("t", "d"), "t", "d", "iconSallowmere", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares names and order. The spelling "poupIconName" is part of the contract: a context
        // written by hand with another spelling would not be understood as naming an icon.
        std::vector<std::string> keys;
        for (const auto& [key, value] : *c.context) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"poupIconName", "popupTitleLocKey", "popupDescriptionLocKey",
                                                  "popupTitleParameters", "popupDescriptionParameters",
                                                  "popupButtonsDefinitions"}));
        EXPECT_EQ(Text(c.context, GenericDialogPopup::IconNameKey), c.icon);
        EXPECT_EQ(Text(c.context, GenericDialogPopup::TitleLocKeyKey), c.title);
        EXPECT_EQ(Text(c.context, GenericDialogPopup::DescriptionLocKeyKey), c.description);
        // Starts with one element on purpose: the list is empty afterwards only if the stored
        // empty list was really copied out.
        LocParameters parameters{1};
        EXPECT_TRUE(c.context->TryGetAs(GenericDialogPopup::TitleParametersKey, parameters));
        EXPECT_TRUE(parameters.empty());
        const ButtonDefinitions buttons = ButtonsOf(c.context);
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i].Style, c.buttons[i].style) << i;
            EXPECT_EQ(buttons[i].TextLocKey, c.buttons[i].key) << i;
            EXPECT_EQ(static_cast<bool>(buttons[i].Action), c.buttons[i].hasAction) << i;
        }
    }
    // Every call is a new dictionary.
    EXPECT_NE(Helper::StandardNetworkErrorContext(), Helper::StandardNetworkErrorContext());

    int confirmed = 0;
    // The description's parameters come before the title's in this call: 7 belongs to the
    // description and "x" to the title.
    auto confirmation = Helper::DefaultConfirmationDialogContext("t", "d", "", [&confirmed] { ++confirmed; },
                                                                 LocParameters{7}, LocParameters{"x"});
    ButtonsOf(confirmation)[1].Action();
    EXPECT_EQ(confirmed, 1);
    LocParameters description;
    confirmation->TryGetAs(GenericDialogPopup::DescriptionParametersKey, description);
    EXPECT_EQ(description, LocParameters{7});
}

// The world is the first base class and is therefore fully built before the test itself begins.
class GenericDialogPopupTest : public DialogWorld, public ::testing::Test {
protected:
    // Shows the dialog on the standard layer and lets its show transition play.
    GenericDialogPopup& ShowDialog(ContextPtr context, PopupCloseCallback onClose = {}) {
        Show(PopupType::StandardPopup, GenericDialogPopup::PopupName, std::move(context), std::move(onClose)).Forget();
        Frames(15);
        auto* dialog = Find<GenericDialogPopup>(GenericDialogPopup::PopupName);
        // Throws because the function returns a reference: GoogleTest's fatal assertions need a
        // function returning void, and there is no dialog to hand back.
        if (!dialog) throw std::runtime_error("the dialog was not shown");
        return *dialog;
    }
    static std::string Label(CommonUtilities::ButtonWrapper* button) { return button->Title->GetText(); }
};

TEST_F(GenericDialogPopupTest, FillsTheViewAndLaysTheRowOutWithSpacers) {
    // Texts without a translation serve as their own pattern, so the filled-in result can be read
    // off the call: "Hello {0}" with "Ann" becomes "Hello Ann", and "Pay {0}" with 5 becomes "Pay
    // 5".
    auto context = Helper::CreatePopupContext(
        "Hello {0}", "You have {0} coins and {1} gems", "iconWarning", LocParameters{12, 3}, LocParameters{"Ann"},
        {{StandardButtonStyle::Neutral, "Back"},
         {StandardButtonStyle::Confirm, "Pay {0}", {}, LocParameters{5}},
         {StandardButtonStyle::Confirm, "Continue"}});
    auto& dialog = ShowDialog(context);
    EXPECT_EQ(dialog.headerText->GetText(), "Hello Ann");
    EXPECT_EQ(dialog.popupText->GetText(), "You have 12 coins and 3 gems");
    EXPECT_EQ(dialog.popupImage->GetSprite(), warningIcon);
    EXPECT_TRUE(dialog.popupImage->GetGameObject().ActiveSelf());
    // A middle spacer stands between neighbouring buttons and an end spacer on either side, so
    // three buttons make seven children.
    EXPECT_EQ(RowNames(dialog),
              (std::vector<std::string>{"SpacerEnd", ButtonTemplates::NeutralButtonId, "SpacerMiddle",
                                        ButtonTemplates::ConfirmButtonId, "SpacerMiddle",
                                        ButtonTemplates::ConfirmButtonId, "SpacerEnd"}));
    auto buttons = Buttons(dialog);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(Label(buttons[0]), "Back");
    EXPECT_EQ(Label(buttons[1]), "Pay 5");
    EXPECT_EQ(Label(buttons[2]), "Continue");
    // The text-only spacers belong to the layout without a picture and must stay off here.
    for (const auto& spacer : dialog.textOnlySpacers) EXPECT_FALSE(spacer->ActiveSelf());
    EXPECT_TRUE(debug->Errors().empty());

    // Three buttons fill the row side by side, inside the panel.
    Frames(1);
    const auto first = buttons[0]->GetTransform().WorldCorners();
    const auto last = buttons[2]->GetTransform().WorldCorners();
    const auto row = dialog.buttonsContainer->GetTransform().WorldCorners();
    EXPECT_LT(first[2].x, last[0].x);
    EXPECT_GE(first[0].x, row[0].x - 0.5f);
    EXPECT_LE(last[2].x, row[2].x + 0.5f);
}

TEST_F(GenericDialogPopupTest, WithoutButtonsTheRowHoldsOnlyItsTwoEndSpacers) {
    auto context = Helper::CreatePopupContext("t", "d", "iconWarning");
    // An empty list of buttons still gives a valid row, without a middle spacer.
    EXPECT_EQ(RowNames(ShowDialog(context)), (std::vector<std::string>{"SpacerEnd", "SpacerEnd"}));

    // Without the key at all, and without title and description: the template's texts stay.
    auto& bare = ShowDialog(Tarnwick::MakeContext({{"poupIconName", "iconWarning"}}));
    EXPECT_EQ(RowNames(bare), (std::vector<std::string>{"SpacerEnd", "SpacerEnd"}));
    EXPECT_EQ(bare.headerText->GetText(), "");
}

TEST_F(GenericDialogPopupTest, TextOnlyHidesTheContentButTheSpacersAndTheDescriptionAndLooksUpNoIcon) {
    auto& dialog = ShowDialog(Helper::DefaultAcknowledgeDialogContext("t", "Just words", "textOnly"));
    for (Runtime::GameObject* child : dialog.popupContent->Children()) {
        // The text object itself and the spacers, recognised by the start of their name, are the
        // only children of the content that may stay on.
        const bool shown = child == &dialog.popupText->GetGameObject() || child->Name().starts_with("TextOnlySpacer");
        EXPECT_EQ(child->ActiveSelf(), shown) << child->Name();
    }
    EXPECT_FALSE(dialog.popupImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(dialog.popupText->GetText(), "Just words");
    EXPECT_EQ(dialog.headerText->GetText(), "t") << "the title is not part of the content";
    EXPECT_TRUE(debug->Errors().empty()) << "no display row named textOnly is asked for";
}

TEST_F(GenericDialogPopupTest, AnIconWithoutARowOrWithoutAPictureClearsTheSprite) {
    // Here the name has no row at all: the dialog still opens, without a picture, and the failed
    // lookup is logged.
    auto& missing = ShowDialog(Helper::DefaultAcknowledgeDialogContext("t", "d", "iconNope"));
    EXPECT_EQ(missing.popupImage->GetSprite(), nullptr);
    EXPECT_TRUE(debug->Has(TestSupport::RecordingDebug::Level::Error,
                           "No data found of name [iconNope] and type [EngineDisplayData]", "GameData"));

    // Here the row exists but carries no picture, which must clear the sprite just the same.
    auto& empty = ShowDialog(Helper::DefaultAcknowledgeDialogContext("t", "d", "iconEmpty"));
    EXPECT_EQ(empty.popupImage->GetSprite(), nullptr);
}

TEST_F(GenericDialogPopupTest, APressRunsTheActionThenRecordsTheButtonPlaysTheClickAndCloses) {
    std::vector<std::string> steps;
    // Context and dialog are declared ahead of the action because it captures them by reference.
    // Both are assigned before the click, which is when the action first reads them.
    ContextPtr context;
    GenericDialogPopup* dialog = nullptr;
    auto action = [&] {
        steps.push_back("action");
        // Still inside the action nothing else may have happened: no button recorded, no click
        // sounding and no close begun.
        EXPECT_FALSE(context->Contains(GenericDialogPopup::ButtonUsedToCloseKey));
        EXPECT_EQ(ClicksSounding(), 0);
        EXPECT_FALSE(dialog->IsClosing());
    };
    context = Helper::CreatePopupContext("t", "d", "iconWarning", {}, {},
                                         {{StandardButtonStyle::Neutral, "Back"},
                                          {StandardButtonStyle::Confirm, "Continue", action}});
    ButtonDefinition seen;
    int callbacks = 0;
    dialog = &ShowDialog(context, [&](const ContextPtr& closed) {
        ++callbacks;
        steps.push_back("closed");
        // The callback receives the very context that was passed to Show, by now with the pressed
        // button in it.
        EXPECT_EQ(closed, context);
        EXPECT_TRUE(closed->TryGetAs(GenericDialogPopup::ButtonUsedToCloseKey, seen));
        EXPECT_EQ(ClicksSounding(), 1) << "the click plays before the close";
    });
    // Watches the dialog's lifetime, since the plain pointer cannot tell whether the object is
    // gone.
    Runtime::Ref<GenericDialogPopup> alive(dialog);

    // Action and close callback both run within this call; the steps are compared before another
    // frame has passed.
    Buttons(*dialog)[1]->Button->Click();
    EXPECT_EQ(steps, (std::vector<std::string>{"action", "closed"}));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(seen.TextLocKey, "Continue");
    EXPECT_EQ(seen.Style, StandardButtonStyle::Confirm);
    EXPECT_TRUE(dialog->IsClosing());
    // Time for the hide transition to play and for the destruction after it.
    Frames(20);
    EXPECT_FALSE(alive) << "closed and destroyed after its hide";
}

TEST_F(GenericDialogPopupTest, AButtonWithoutAnActionStillRecordsClicksAndCloses) {
    ButtonDefinition seen;
    // The confirming action fails the test if it runs, so pressing Back also proves that the other
    // button's action is left alone.
    auto& dialog = ShowDialog(Helper::DefaultConfirmationDialogContext("t", "d", "iconWarning", [] { FAIL(); }),
                              [&](const ContextPtr& closed) {
                                  closed->TryGetAs(GenericDialogPopup::ButtonUsedToCloseKey, seen);
                              });
    // Two buttons sit centred between the end spacers.
    Frames(1);
    const auto row = dialog.buttonsContainer->GetTransform().WorldCorners();
    const auto back = Buttons(dialog)[0]->GetTransform().WorldCorners();
    const auto next = Buttons(dialog)[1]->GetTransform().WorldCorners();
    // The gap between the buttons equals the middle spacer's width, and the next check compares
    // the margins to the left and right of the pair.
    EXPECT_NEAR(next[0].x - back[2].x, DialogTemplates::MiddleSpacerWidth, 0.5f);
    EXPECT_NEAR(back[0].x - row[0].x, row[2].x - next[2].x, 0.5f);

    Buttons(dialog)[0]->Button->Click();
    EXPECT_EQ(seen.TextLocKey, "Back");
    // The recorded definition keeps its missing action, and pressing such a button must not try to
    // call it.
    EXPECT_FALSE(seen.Action);
    EXPECT_EQ(ClicksSounding(), 1);
    EXPECT_TRUE(dialog.IsClosing());
}

TEST_F(GenericDialogPopupTest, SilentWhileEffectsAreOff) {
    // Turning effects off may silence the click but must not get in the way of closing.
    audio->SetSfxEnabled(false);
    auto& dialog = ShowDialog(Helper::DefaultAcknowledgeDialogContext("t", "d", "iconWarning"));
    Buttons(dialog)[0]->Button->Click();
    EXPECT_EQ(ClicksSounding(), 0);
    EXPECT_TRUE(dialog.IsClosing());
}

TEST_F(GenericDialogPopupTest, AClosedOrTakenDownDialogIgnoresFurtherPresses) {
    // A second button pressed while the first one's close plays: its action does not run and the recorded
    // button stays the first.
    int actions = 0;
    // Three presses follow: the first button, the second, and the first again. Only the first
    // press may count, so actions, callbacks and sounding clicks all end at 1.
    int callbacks = 0;
    ButtonDefinition seen;
    auto context = Helper::CreatePopupContext("t", "d", "iconWarning", {}, {},
                                              {{StandardButtonStyle::Neutral, "One", [&] { ++actions; }},
                                               {StandardButtonStyle::Confirm, "Two", [&] { ++actions; }}});
    auto& dialog = ShowDialog(context, [&](const ContextPtr& closed) {
        ++callbacks;
        closed->TryGetAs(GenericDialogPopup::ButtonUsedToCloseKey, seen);
    });
    auto buttons = Buttons(dialog);
    buttons[0]->Button->Click();
    buttons[1]->Button->Click();
    buttons[0]->Button->Click();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(callbacks, 1);
    // Read from the context once more after the last press, because a later press could overwrite
    // the entry without running the callback again.
    ButtonDefinition recorded;
    context->TryGetAs(GenericDialogPopup::ButtonUsedToCloseKey, recorded);
    EXPECT_EQ(recorded.TextLocKey, "One");
    EXPECT_EQ(ClicksSounding(), 1);

    // An action that takes the dialog down itself: nothing is touched afterwards.
    GenericDialogPopup* second = nullptr;
    // The action refers to a pointer that is filled in two statements later, before the button is
    // pressed.
    auto destroying = Helper::CreatePopupContext(
        "t", "d", "iconWarning", {}, {},
        {{StandardButtonStyle::Confirm, "Leave", [&] { Runtime::Destroy(second->GetGameObject()); }}});
    second = &ShowDialog(destroying);
    Buttons(*second)[0]->Button->Click();
    // After the action the dialog finds itself destroyed and stops: nothing is recorded, and the
    // one sounding click is still the one from the first dialog.
    EXPECT_FALSE(destroying->Contains(GenericDialogPopup::ButtonUsedToCloseKey));
    EXPECT_EQ(ClicksSounding(), 1) << "no click for a dialog that is gone";
    Frames(2);
    EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

TEST_F(GenericDialogPopupTest, AStyleWithoutATemplateFailsTheShow) {
    // Removes the last style record from the shared provider. The world loaded its game data
    // earlier, so a fresh load is needed for the change to take effect.
    buttonStyles->templates.pop_back();  // no Confirm record: the row would need it
    auto styles = std::make_shared<Tarnwick::GameData>(debug);
    ASSERT_TRUE(GameDataTestSupport::RunToEnd(loop, styles->Load({buttonStyles})).Succeeded());
    // The new data holds button styles but no icon rows. The text-only dialog below asks for no
    // icon, which leaves the missing style as the reason for the failure.
    services->AddService<Tarnwick::IGameData>(styles);
    // Calls Show directly instead of ShowDialog, which would drop the task and with it the error.
    auto shown = Show(PopupType::StandardPopup, GenericDialogPopup::PopupName,
                      Helper::DefaultConfirmationDialogContext("t", "d", "textOnly", [] {}));
    Frames(15);
    ASSERT_TRUE(shown.IsFaulted());
    try {
        // Rethrows what the show failed with. FAIL is reached only if nothing is thrown, and the
        // message must name the missing style.
        shown.Result();
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("[Confirm]"), std::string::npos) << e.what();
    }
}

// ---- GenericButtonsPopup ----

class GenericButtonsPopupTest : public DialogWorld, public ::testing::Test {
protected:
    // Makes the popup straight from its template, without the manager, and gives it the requested
    // number of buttons in advance. Each carries a handler that counts its runs, so a button that
    // is reused with its old handler still attached gives itself away.
    GenericButtonsPopup& MakePopup(int templateButtons) {
        auto& object = system->Templates().Instantiate(DialogTemplates::GenericButtonsPopupId, root);
        auto& popup = *object.GetComponent<GenericButtonsPopup>();
        for (int i = 0; i < templateButtons; ++i) {
            auto& button = Runtime::GameObject::Create("Existing" + std::to_string(i), popup.buttonLayoutGroup.Get());
            popup.templateButton(button);
            button.GetComponent<Runtime::Button>()->OnClick().Subscribe(button, [this] { ++oldHandlerRuns; });
        }
        return popup;
    }
    // Reads the label of each direct child in order, including labels on inactive objects.
    static std::vector<std::string> Labels(const GenericButtonsPopup& popup) {
        std::vector<std::string> labels;
        for (Runtime::GameObject* child : popup.buttonLayoutGroup->Children())
            labels.push_back(child->GetComponentInChildren<Runtime::Text>(true)->GetText());
        return labels;
    }
    int oldHandlerRuns = 0;
};

TEST_F(GenericButtonsPopupTest, ReusesTheTemplatesButtonsAndRemovesTheRest) {
    // Four buttons meet two entries: the first two are filled anew and the other two have to go.
    auto& popup = MakePopup(4);
    std::vector<std::string> chosen;
    using Info = GenericButtonsPopup::ButtonInfo;
    auto context = Tarnwick::MakeContext({{"description", "Pick one"},
                                          {"buttons", std::vector<Info>{{"First", [&] { chosen.push_back("first"); }},
                                                                        {"Second", [&] {
                                                                             // The close has already begun when the action runs,
                                                                             // so an action here can rely on the popup being on
                                                                             // its way out.
                                                                             EXPECT_TRUE(popup.IsClosing());
                                                                             chosen.push_back("second");
                                                                         }}}}});
    ContextPtr closedWith;
    // Keeps the context handed to the close handler, to compare it with the one passed to Show.
    popup.OnClose().Subscribe(popup, [&](const ContextPtr& closed) { closedWith = closed; });
    popup.Show(context).Forget();
    EXPECT_EQ(popup.description->GetText(), "Pick one");
    // Checked right after Show without running a frame, so the surplus buttons must have left the
    // layout group by then.
    EXPECT_EQ(Labels(popup), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(popup.buttonLayoutGroup->Children()[0]->Name(), "Existing0") << "the template's own buttons are reused";
    EXPECT_EQ(popup.buttonLayoutGroup->Children()[1]->Name(), "Existing1");

    popup.buttonLayoutGroup->Children()[1]->GetComponent<Runtime::Button>()->Click();
    EXPECT_EQ(chosen, std::vector<std::string>{"second"});
    EXPECT_EQ(oldHandlerRuns, 0) << "the template's handlers are removed";
    EXPECT_EQ(closedWith, context);
    // Only the description and the buttons are in it: this popup does not record the choice in the
    // context as the dialog does.
    EXPECT_EQ(closedWith->Size(), 2u) << "the context comes back unchanged";
    popup.buttonLayoutGroup->Children()[0]->GetComponent<Runtime::Button>()->Click();
    EXPECT_EQ(chosen, std::vector<std::string>{"second"}) << "a closing popup takes no second choice";
}

TEST_F(GenericButtonsPopupTest, AddsButtonsBeyondTheTemplatesAndKeepsThemWithoutTheKey) {
    // One button meets three entries, so two more have to be made from the popup's button
    // template.
    auto& popup = MakePopup(1);
    using Info = GenericButtonsPopup::ButtonInfo;
    // The entries have empty actions, and the missing description must give an empty text.
    popup.Show(Tarnwick::MakeContext({{"buttons", std::vector<Info>{{"A", {}}, {"B", {}}, {"C", {}}}}})).Forget();
    EXPECT_EQ(Labels(popup), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(popup.description->GetText(), "");

    // Without the "buttons" key the three prepared buttons stay as they are. That differs from a
    // key with a shorter list, which removes the surplus.
    auto& untouched = MakePopup(3);
    untouched.Show(Tarnwick::MakeContext({{"description", "Nothing to pick"}})).Forget();
    EXPECT_EQ(untouched.buttonLayoutGroup->ChildCount(), 3u);
    EXPECT_EQ(untouched.description->GetText(), "Nothing to pick");
}

}  // namespace
