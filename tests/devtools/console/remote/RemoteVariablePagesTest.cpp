/*
 * Checks the console's variable pages against the real remote configuration: how values become
 * text, what the variables page lists and copies, when identifier labels show ids, and how the
 * config page stores, removes and clears overrides. Tests start the cloud, open a page, work its
 * controls or call its methods, and read back its texts, the held overrides, the posted
 * notifications and the log. Restarting builds a second world over the same key-value store, which
 * tells a stored override from one held only in memory. Page references end with their world, so
 * they are scoped to end before a restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RemoteConsoleTestSupport.h"
#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/remote/RemoteConsoleParts.h"
#include "devtools/console/remote/RemoteVariablePages.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/platform/Clipboard.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"

namespace RemoteConsoleTests {
namespace {

using namespace Tarnwick::Spades::DebugConsole;
namespace PageIds = Tarnwick::Spades::DebugConsolePageIds;

TEST(RemoteText, ValuesTypesAndColourTagsReadAsThePagesShowThem) {
    EXPECT_EQ(RemoteText::TypeName(ConfigurationVariableType::Csv), "Csv");
    EXPECT_EQ(RemoteText::RawValueText("text"), "text");
    EXPECT_EQ(RemoteText::RawValueText(true), "True");
    EXPECT_EQ(RemoteText::RawValueText(false), "False");
    EXPECT_EQ(RemoteText::RawValueText(12), "12");
    EXPECT_EQ(RemoteText::RawValueText(0.25), "0.25");
    // Objects and arrays are laid out over several lines with two spaces per level, unlike the
    // one-line scalars above.
    EXPECT_EQ(RemoteText::RawValueText(Runtime::OrderedJson::parse(R"({"a":[1]})")), "{\n  \"a\": [\n    1\n  ]\n}");
    // A JSON null gives empty text, not the word "null".
    EXPECT_EQ(RemoteText::RawValueText(nullptr), "");

    // "#005500" has six hex digits, so its tag is removed. "#00550" has five, so its opening tag
    // stays, while its closing tag is removed along with the others; that is why the expected text
    // ends in a lone opening tag.
    const std::string page =
        "<b>Variables</b>\n\n<color=black>x</color> | <color=blue>Int</color> | "
        "<color=#005500>1</color> <color=#00550>y</color>";
    EXPECT_EQ(RemoteText::StripColoursFromText(page), "<b>Variables</b>\n\nx | Int | 1 <color=#00550>y")
        << "a tag that is not #RRGGBB nor a word stays";
    // Colour words are turned into hex form for drawing, and the closing tags are kept.
    EXPECT_EQ(RemoteText::ForDisplay("<color=blue>a</color><color=black>b</color>"),
              "<color=#0000FF>a</color><color=#000000>b</color>");
}

class RemoteVariablePagesTest : public ::testing::Test {
protected:
    // Held by pointer so that Restart can end one world and begin another within a single test.
    std::unique_ptr<RemoteWorld> world = std::make_unique<RemoteWorld>();

    // The world started again over the same key-value store.
    void Restart() {
        // This copy keeps the store alive while the old world is destroyed.
        auto kept = world->store;
        // The old world must be gone before the new one is made. In the other order its destructor
        // would run last, and would clear the container and switch forced debug off under the new
        // world.
        world.reset();
        world = std::make_unique<RemoteWorld>(kept);
        // The sample variables are written to the cache again, so an override seen after this can
        // only have come from the key-value store.
        world->StartCloud();
    }

    // Entries whose object has been destroyed are skipped, and null is returned when no button has
    // the name. Adding an override rebuilds the list, so look the button up again afterwards
    // instead of keeping the pointer.
    static DebugConfigVariableButton* ButtonOf(DebugConfigTab& page, const std::string& name) {
        for (auto& made : page.variableButtonList)
            if (auto* object = made.Get())
                if (auto* button = object->GetComponent<DebugConfigVariableButton>();
                    button && button->Variable.Name() == name)
                    return button;
        return nullptr;
    }
    // Names come back in the order of the page's list, so comparing the result checks the sorting
    // as well as the content.
    static std::vector<std::string> Listed(DebugConfigTab& page) {
        std::vector<std::string> names;
        for (auto& made : page.variableButtonList)
            if (auto* object = made.Get())
                names.push_back(object->GetComponent<DebugConfigVariableButton>()->Variable.Name());
        return names;
    }
    // Clicks the real button, so the page's own handler does the selecting. The ASSERT leaves only
    // this helper if the variable is not listed.
    void Select(DebugConfigTab& page, const std::string& name) {
        auto* button = ButtonOf(page, name);
        ASSERT_NE(button, nullptr) << name;
        button->GetGameObject().GetComponent<Runtime::Button>()->Click();
    }
    // Inactive buttons are searched too. Returning straight after the click ends the walk, so the
    // collected pointers are not used after a handler has changed the page; FAIL is reached only
    // when no name matched.
    void Press(DebugConfigTab& page, const std::string& buttonName) {
        for (auto* button : page.GetGameObject().GetComponentsInChildren<Runtime::Button>(true))
            if (button->GetGameObject().Name() == buttonName) return button->Click();
        FAIL() << "no button " << buttonName;
    }
};

TEST_F(RemoteVariablePagesTest, TheVariablesPageListsTheCohortsAndEveryVariableByNameAndCopiesWithoutColours) {
    // Stored before the cloud starts, so the history is in place whenever the client reads it.
    world->store->SetString(
        OrrenvaleSDK::Services::Configuration::ConfigurationService::ExperimentEnrollmentHistoryKey,
        R"([{"cohortId":"c1","cohortName":"Blue","experimentId":"e1","experimentName":"Deal speed",)"
        R"("joinDate":"2026-12-01"}])");
    world->StartCloud();
    // The cached value is "hello", so the "hi" expected below shows that the page lists the value
    // in force and not the cached one.
    world->remote->AddDebugOverride("greeting", std::string("hi"));

    auto& page = world->Page<DebugConsoleVariablesViewTab>(PageIds::VariablesView);
    const std::string& text = page.PageText();
    // Searching backwards from position 0 is a test for a prefix: the page must open with this
    // header and the start of a JSON array.
    EXPECT_EQ(text.rfind("<b>Enrolled Tests</b>\n\n[", 0), 0u) << text;
    EXPECT_NE(text.find("\"cohortName\": \"Blue\""), std::string::npos) << "the history as indented JSON";
    // Expected in order of name, not in the order of the cache. The text cached for "weights" is
    // shown as indented JSON, while the Csv text stays as it is.
    const std::vector<std::string> lines = {
        "<color=black>ads.banner.disabled</color> | <color=blue>Bool</color> | <color=#005500>False</color>",
        "<color=black>alpha.speed</color> | <color=blue>Float</color> | <color=#005500>0.4</color>",
        "<color=black>deck.order</color> | <color=blue>Csv</color> | <color=#005500>1,2,3</color>",
        "<color=black>greeting</color> | <color=blue>String</color> | <color=#005500>hi</color>",
        "<color=black>weights</color> | <color=blue>Json</color> | <color=#005500>{\n  \"a\": 1\n}</color>",
        "<color=black>zeta.count</color> | <color=blue>Int</color> | <color=#005500>3</color>",
    };
    std::size_t at = text.find("<b>Variables</b>\n\n");
    ASSERT_NE(at, std::string::npos);
    for (const auto& line : lines) {
        // Each search starts where the last line was found, so a line placed too early is reported
        // as missing. When one is missing the position stays put, and the lines after it are still
        // checked.
        const std::size_t found = text.find(line + "\n\n", at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(page.variablesText->GetText(), RemoteText::ForDisplay(text)) << "shown with the colours it can draw";

    page.copyClipboardButton->Click();
    const std::string copied = Runtime::Clipboard::Current()->GetText();
    EXPECT_EQ(copied.find("<color"), std::string::npos);
    EXPECT_NE(copied.find("<b>Variables</b>"), std::string::npos) << "the headers keep their bold";
    EXPECT_NE(copied.find("greeting | String | hi\n\n"), std::string::npos);
    world->Picture("remote-variables.png");
}

TEST_F(RemoteVariablePagesTest, IdentifierLabelsShowTheIdsOnlyInDebugModeWhileShownAndNeverLogThem) {
    world->StartCloud();
    // Read from the source itself, so the expected label text does not rest on a fixed id.
    const std::string installation = OrrenvaleSDK::Utilities::UserProperties::InstallationId();
    auto& page = world->Page<DebugConsoleVariablesViewTab>(PageIds::VariablesView);
    auto labels = page.GetGameObject().GetComponentsInChildren<IdentifierLabel>(true);
    // Labels on inactive objects are counted too.
    ASSERT_EQ(labels.size(), 10u);
    // Gives "missing" when no label has the type, so the comparison fails with a readable text
    // instead of a null pointer.
    auto textOf = [&](IdentifierLabel::IdentifierType type) -> std::string {
        for (auto* label : labels)
            if (label->identifier == type) return label->GetComponent<Runtime::Text>()->GetText();
        return "missing";
    };
    EXPECT_EQ(textOf(IdentifierLabel::IdentifierType::InstallationId), "InstallId: " + installation);
    EXPECT_EQ(textOf(IdentifierLabel::IdentifierType::SocialId), "Social Id: (none configured)");
    EXPECT_EQ(textOf(IdentifierLabel::IdentifierType::AdvertisingId), "Ad Id: (none configured)")
        << "a desktop has no advertising id";

    // Hidden with its page: the id leaves the screen; shown again outside debug mode: it stays hidden.
    page.GetGameObject().SetActive(false);
    EXPECT_EQ(textOf(IdentifierLabel::IdentifierType::InstallationId), "InstallId: (debug mode only)");
    Tarnwick::DebugManager::SetForceDebug(false);
    // Turning the forcing off must really end debug mode here; otherwise the check after showing
    // the page again would prove nothing.
    ASSERT_FALSE(Tarnwick::DebugManager::IsDebug());
    page.GetGameObject().SetActive(true);
    world->loop.RunFrames(1);
    EXPECT_EQ(textOf(IdentifierLabel::IdentifierType::InstallationId), "InstallId: (debug mode only)");

    // This covers the platform log. The loop below covers the separate debug service that was put
    // into the container, one level at a time.
    EXPECT_EQ(world->LogLinesWith(installation), 0) << "the id never reaches the log";
    for (auto level : {TestSupport::RecordingDebug::Level::Log, TestSupport::RecordingDebug::Level::Warning,
                       TestSupport::RecordingDebug::Level::Error, TestSupport::RecordingDebug::Level::Exception})
        EXPECT_TRUE(world->debug->Find(level, installation).empty()) << level;
}

// The fault this page had: clearing emptied only the overrides in memory, so they came back at the next
// launch, and nobody heard of the change.
TEST_F(RemoteVariablePagesTest, AnOverrideAppliedOnTheConfigPageHoldsAcrossARestartAndClearingRemovesItForGood) {
    world->StartCloud();
    {
        // The block ends the page reference before Restart destroys the world it belongs to.
        auto& page = world->Page<DebugConfigTab>(PageIds::Config);
        EXPECT_EQ(page.activePanelText->GetText(), "Vorlund Variables");
        EXPECT_EQ(Listed(page), (std::vector<std::string>{"ads.banner.disabled", "alpha.speed", "deck.order",
                                                          "greeting", "weights", "zeta.count"}));
        Select(page, "zeta.count");
        EXPECT_EQ(page.selectedVariableText->GetText(), "Selected Variable: zeta.count | Int | 3");
        EXPECT_EQ(page.setVariableValueInputField->GetText(), "3");
        // Selecting has filled the field with the current value, so the new text must be set after
        // the selection.
        page.setVariableValueInputField->SetText("12");
        Press(page, "AddOverride");
        EXPECT_EQ(world->remote->GetVariable<int>("zeta.count", 0), 12);
        // Counts from the beginning of this world, not just from the button press.
        EXPECT_EQ(world->Posted("RemoteConfigUpdated"), 1);
        EXPECT_EQ(world->LogLinesWith("adding variable override: zeta.count type of: Int to value: 12"), 1);
        EXPECT_EQ(ButtonOf(page, "zeta.count")->GetGameObject().GetComponentInChildren<Runtime::Text>()->GetText(),
                  "zeta.count | Int | 12")
            << "the list is rebuilt with the override";
        // A second override of another type, so that the filtered list after the restart has two
        // names to sort.
        Select(page, "greeting");
        page.setVariableValueInputField->SetText("bonjour");
        Press(page, "AddOverride");
        world->Picture("remote-config.png");
    }

    Restart();
    EXPECT_EQ(world->remote->GetVariable<int>("zeta.count", 0), 12) << "stored at once, read at the next launch";
    {
        auto& page = world->Page<DebugConfigTab>(PageIds::Config);
        // Changing the toggle with notification makes the page filter its list at once.
        page.overridesOnlyToggle->SetIsOn(true);
        EXPECT_EQ(Listed(page), (std::vector<std::string>{"greeting", "zeta.count"}));
        EXPECT_EQ(page.activePanelText->GetText(), "Vorlund Variables") << "the title is set at start only";
        world->Picture("remote-config-overrides.png");
        // Only an increase is asked for below, so the check does not fix how many notifications
        // clearing two overrides sends.
        const int before = world->Posted("RemoteConfigUpdated");
        Press(page, "ClearOverrides");
        EXPECT_TRUE(Listed(page).empty());
        // With the override gone, the value falls back to the cached 3.
        EXPECT_EQ(world->remote->GetVariable<int>("zeta.count", 0), 3);
        EXPECT_GT(world->Posted("RemoteConfigUpdated"), before) << "announced as any change of an override";
    }

    // Without this second restart the test could not tell overrides cleared in the store from ones
    // cleared only in memory.
    Restart();
    EXPECT_EQ(world->remote->GetVariable<int>("zeta.count", 0), 3) << "cleared overrides do not come back";
    EXPECT_TRUE(world->remote->VariableOverrides()->empty());
}

TEST_F(RemoteVariablePagesTest, TypedValuesParseByTheVariablesTypeAndAFailureStoresNothing) {
    world->StartCloud();
    auto& page = world->Page<DebugConfigTab>(PageIds::Config);
    struct Case {
        const char* variable;
        const char* typed;
        bool stored;
        // Compared only when the typed text is expected to be stored; the refused cases fill it
        // with null.
        Runtime::OrderedJson value;
    };
    // "0,5" is refused, so a comma is not taken as a decimal point. 2147483648 is one more than a
    // 32-bit int can hold and is refused rather than wrapped. Booleans are read in any case shown
    // here, but "yes" is not one.
    const Case cases[] = {
        {"alpha.speed", "0,5", false, nullptr},
        {"alpha.speed", "0.5", true, 0.5},
        {"ads.banner.disabled", "true", true, true},
        {"ads.banner.disabled", "FALSE", true, false},
        {"ads.banner.disabled", "yes", false, nullptr},
        {"zeta.count", "abc", false, nullptr},
        {"zeta.count", "2147483648", false, nullptr},
        {"zeta.count", "-7", true, -7},
        {"weights", R"({"b":2})", true, Runtime::OrderedJson::parse(R"({"b":2})")},
        {"weights", "not json", false, nullptr},
        {"deck.order", "4,5", true, "4,5"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left for the same variable: after "FALSE" is stored, the
        // refused "yes" must find no override at all.
        world->remote->RemoveDebugOverride(c.variable);
        Select(page, c.variable);
        // Has to follow Select, which puts the variable's current value into the field.
        page.setVariableValueInputField->SetText(c.typed);
        // Taken after the removal above, so a notification from that is not counted; a stored
        // value must add exactly one and a refused one none.
        const int posts = world->Posted("RemoteConfigUpdated");
        page.AddOverrideValue();
        const auto overrides = world->remote->VariableOverrides();
        const auto found = overrides->find(c.variable);
        EXPECT_EQ(found != overrides->end(), c.stored) << c.variable << " typed " << c.typed;
        EXPECT_EQ(world->Posted("RemoteConfigUpdated") - posts, c.stored ? 1 : 0) << c.variable << " typed " << c.typed;
        // The second test keeps the end iterator from being dereferenced when the expectation
        // above has already failed.
        if (c.stored && found != overrides->end()) {
            EXPECT_EQ(found->second.VariableValueRaw(), c.value) << c.typed;
        }
    }

    // Removing an override that is not there still says so and rebuilds the list.
    Select(page, "greeting");
    page.RemoveOverrideValue();
    EXPECT_EQ(world->LogLinesWith("removing variable override: greeting"), 1);
    // Six is the number of sample variables: without the filter, all of them are listed again.
    EXPECT_EQ(Listed(page).size(), 6u);
}

TEST_F(RemoteVariablePagesTest, WithOnlyOverridesShownAndNoneStoredTheListIsEmpty) {
    world->StartCloud();
    // Built by hand rather than through Page, because the toggle has to be set before the page is
    // injected and started.
    auto& made = world->system->Templates().Instantiate(PageIds::Config, world->panels.Get());
    auto& page = *made.GetComponent<DebugConfigTab>();
    // Sets the state without running the toggle's handler, as the page has no services yet.
    page.overridesOnlyToggle->SetIsOnWithoutNotify(true);
    page.Inject(world->services, nullptr);
    world->loop.RunFrames(2);
    EXPECT_EQ(page.activePanelText->GetText(), "Overrides");
    EXPECT_TRUE(Listed(page).empty());
    // Switching the filter off fills the list, yet the title keeps the wording chosen at start.
    page.overridesOnlyToggle->SetIsOn(false);
    EXPECT_EQ(Listed(page).size(), 6u);
    EXPECT_EQ(page.activePanelText->GetText(), "Overrides");
}

}  // namespace
}  // namespace RemoteConsoleTests
