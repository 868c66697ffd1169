/*
 * Runs the experiments page against a scripted back end. Answers are registered by path, and the
 * page asks for the prepared experiments when it opens and again on refresh. The chosen experiment
 * decides which cohorts are offered; applying sends both ids, and returned variables that the
 * device knows become overrides, which the config page then lists. Progress and outcome go into
 * the status text, so the tests wait for a fragment there before they look at the results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RemoteConsoleTestSupport.h"
#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/remote/DebugConsoleExperimentsTab.h"
#include "devtools/console/remote/RemoteVariablePages.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"

namespace RemoteConsoleTests {
namespace {

using namespace Tarnwick::Spades::DebugConsole;
namespace PageIds = Tarnwick::Spades::DebugConsolePageIds;

constexpr const char* PreparedPath = "v1/client/debug/getPreparedExperiments";
constexpr const char* ResolvedPath = "v1/client/debug/getResolvedVariablesForCohort";

// Five experiments in the back end's order: the page lists them by status, then by priority, highest first.
constexpr const char* Prepared = R"({"result":{"experiments":[
    {"experimentId":"e-r5","name":"Running five","priority":5,"status":"Running",
     "cohorts":[{"id":"c-a","name":"Control"},{"id":"c-b","name":"Fast deals"}]},
    {"experimentId":"e-d","name":"Draft","priority":1,"status":"Draft","cohorts":[{"id":"c-d","name":"Only"}]},
    {"experimentId":"e-r10","name":"Running ten","priority":10,"status":"Running",
     "cohorts":[{"id":"c-x","name":"Control"},{"id":"c-y","name":"Big bonus"}]},
    {"experimentId":"e-o","name":"Open","priority":2,"status":"Open","cohorts":[]},
    {"experimentId":"e-p","name":"Paused","priority":3,"status":"Paused","cohorts":[{"id":"c-p","name":"Only"}]}]}})";

std::vector<std::string> OptionTexts(const Runtime::Dropdown& dropdown) {
    std::vector<std::string> texts;
    for (const auto& option : dropdown.Options()) texts.push_back(option.text);
    return texts;
}

class ExperimentsTabTest : public ::testing::Test {
protected:
    ExperimentsTabTest() {
        // Registered before any page exists, because opening the page already sends this request.
        // A test can replace the answer by calling Answer again for the same path.
        world.backEnd->Answer(PreparedPath, Prepared);
        world.StartCloud();
    }

    DebugConsoleExperimentsTab& OpenPage() {
        auto& page = world.Page<DebugConsoleExperimentsTab>(PageIds::Experiments);
        // Waits for the closing line, which the earlier "Loading experiments..." cannot match. A
        // failed wait is recorded and the page still returned, as the ASSERT macros need a void
        // function.
        EXPECT_TRUE(Settled(page, "Loaded ")) << page.StatusText();
        return page;
    }
    // Runs the world until the fragment appears anywhere in the status text and tells whether it
    // did. Text from an earlier request that is still there would match at once, so a fragment has
    // to belong to the awaited outcome.
    bool Settled(DebugConsoleExperimentsTab& page, const std::string& fragment) {
        return world.RunUntilReal([&] { return page.StatusText().find(fragment) != std::string::npos; });
    }

    RemoteWorld world;
};

TEST_F(ExperimentsTabTest, ExperimentsAreListedByStatusThenHighestPriorityWithTheFirstOnesCohorts) {
    auto& page = OpenPage();
    // Status outranks priority: Draft with priority 1 comes before Running with 10. Priority
    // decides within a status, so 10 goes before 5 although the back end sent them the other way
    // round.
    EXPECT_EQ(OptionTexts(*page._experimentsDropdown),
              (std::vector<std::string>{"Draft", "Paused", "Open", "Running ten", "Running five"}));
    EXPECT_EQ(OptionTexts(*page._cohortsDropdown), (std::vector<std::string>{"Only"}));
    EXPECT_EQ(page.StatusText(), "\nLoading experiments...\nLoaded 5 experiments");
    EXPECT_EQ(world.backEnd->BodiesTo(PreparedPath), (std::vector<std::string>{"{}"}));

    // Index 3 in the sorted list is "Running ten", the third entry in the back end's answer.
    page._experimentsDropdown->SetValue(3);
    EXPECT_EQ(OptionTexts(*page._cohortsDropdown), (std::vector<std::string>{"Control", "Big bonus"}));
    EXPECT_EQ(page._cohortsDropdown->Value(), 0);
    world.Picture("remote-experiments.png");
    page._experimentsDropdown->SetValue(2);
    EXPECT_TRUE(page._cohortsDropdown->Options().empty()) << "an experiment without cohorts";
}

TEST_F(ExperimentsTabTest, ApplyingACohortTurnsItsVariablesIntoOverridesThatTheConfigPageLists) {
    world.backEnd->Answer(ResolvedPath, R"({"result":{"variables":[
        {"name":"zeta.count","type":"Int","value":9},
        {"name":"weights","type":"Json","value":"{\"b\":2}"},
        {"name":"unknown.here","type":"Int","value":1}]}})");
    auto& page = OpenPage();
    // The experiment goes first, because picking one refills the cohorts and goes back to cohort
    // 0. Cohort 1 is then "Big bonus" with the id c-y.
    page._experimentsDropdown->SetValue(3);
    page._cohortsDropdown->SetValue(1);
    page._applyButton->Click();
    ASSERT_TRUE(Settled(page, "Cohort overrides applied")) << page.StatusText();
    // The status names all three returned variables, also the one that gets no override.
    EXPECT_NE(
        page.StatusText().find("\nLoading variables for cohort Big bonus [c-y] in experiment Running ten [e-r10]..."
                               "\nCohort overrides applied. New variables: zeta.count, weights, unknown.here. "
                               "Check the config tab for more details."),
        std::string::npos)
        << page.StatusText();
    EXPECT_EQ(world.backEnd->BodiesTo(ResolvedPath),
              (std::vector<std::string>{R"({"experimentId":"e-r10","cohortId":"c-y"})"}));
    EXPECT_EQ(world.remote->GetVariable<int>("zeta.count", 0), 9);
    EXPECT_EQ(world.remote->VariableOverrides()->at("weights").VariableValueRaw(),
              Runtime::OrderedJson::parse(R"({"b":2})"))
        << "a Json variable's text becomes its JSON";
    EXPECT_EQ(world.remote->VariableOverrides()->count("unknown.here"), 0u) << "a name the device lacks is skipped";
    EXPECT_EQ(world.Posted("RemoteConfigUpdated"), 2);

    auto& config = world.Page<DebugConfigTab>(PageIds::Config);
    config.overridesOnlyToggle->SetIsOn(true);
    EXPECT_EQ(config.variableButtonList.size(), 2u);
}

TEST_F(ExperimentsTabTest, ACohortWithoutVariablesAddsNoOverride) {
    world.backEnd->Answer(ResolvedPath, R"({"result":{"variables":[]}})");
    auto& page = OpenPage();
    // No picks are needed: the first experiment and its cohort are selected once the list has
    // loaded.
    page._applyButton->Click();
    ASSERT_TRUE(Settled(page, "Cohort overrides applied")) << page.StatusText();
    // An empty list of names leaves nothing between the colon and the full stop.
    EXPECT_NE(page.StatusText().find("New variables: . Check the config tab"), std::string::npos);
    EXPECT_TRUE(world.remote->VariableOverrides()->empty());
}

TEST_F(ExperimentsTabTest, ABackEndErrorShowsARedLineAndLeavesTheListAsItWas) {
    auto& page = OpenPage();
    world.backEnd->Answer(PreparedPath,
                          R"({"error":{"errorCode":1,"name":"AccessDenied","errorMessage":"not a tester"}})");
    page._refreshButton->Click();
    ASSERT_TRUE(Settled(page, "</color>")) << page.StatusText();
    // The refresh starts the status afresh, so the earlier "Loaded 5 experiments" is gone.
    EXPECT_EQ(page.StatusText(), "\nLoading experiments...\n<color=red>AccessDenied: not a tester</color>");
    EXPECT_EQ(page._statusLabel->GetText().find("<color=red>"), std::string::npos) << "drawn in a colour it knows";
    EXPECT_EQ(OptionTexts(*page._experimentsDropdown).size(), 5u);
    EXPECT_GE(world.Errors().size(), 1u) << "and in the log";
    world.Picture("remote-experiments-error.png");
}

TEST_F(ExperimentsTabTest, WithNoExperimentsApplyingSaysThereIsNothingSelected) {
    world.backEnd->Answer(PreparedPath, R"({"result":{"experiments":[]}})");
    auto& page = OpenPage();
    EXPECT_NE(page.StatusText().find("Loaded 0 experiments"), std::string::npos);
    EXPECT_TRUE(page._experimentsDropdown->Options().empty());
    page._applyButton->Click();
    ASSERT_TRUE(Settled(page, "<color=red>No experiment is selected</color>")) << page.StatusText();
    // The missing selection is caught before a request goes out.
    EXPECT_TRUE(world.backEnd->BodiesTo(ResolvedPath).empty());
    page.ExperimentPicked(7);
    EXPECT_TRUE(page._cohortsDropdown->Options().empty()) << "an index outside the list picks nothing";
}

}  // namespace
}  // namespace RemoteConsoleTests
