/*
 * Checks how ConditionSystem decides whether a condition row passes: the row's type measures a
 * number, the number is compared with the row's comparison, and then child names and nested rows
 * are walked. The fixture puts rows into an in-memory table, evaluates them through the system,
 * and reads the outcome from the returned bool, the recorded error lines and the list of rows that
 * were measured. That last list is what shows early stopping, since the bool alone cannot. Later
 * tests cover rows that lead back to themselves, and names left over after an exception.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/conditions/ConditionSystem.h"
#include "rules/conditions/GenericConditionLibrary.h"
#include "rules/values/DataExtensions.h"
#include "tests/rules/conditions/ConditionTestSupport.h"

namespace {

using ConditionTests::ConditionRows;
using ConditionTests::RecordingDebug;
using ConditionTests::RemoteValues;
using Tarnwick::ConditionData;
using Tarnwick::ConditionSystem;
using Tarnwick::Context;

// The generic types plus two of the tests' own: "Probe" notes which rows it measured and measures 1;
// "Reenter" evaluates the condition named by `measure` through the system again, as some of the game's
// own types do.
class TestLibrary final : public Tarnwick::Conditions::GenericConditionLibrary {
public:
    // The base constructor fills the type table first, so the body can add entries to it. Both new
    // conditions are handed references to members of this library, which are already constructed
    // by the time the body runs.
    TestLibrary(std::shared_ptr<IDebug> debug, std::shared_ptr<Tarnwick::IValueFetcher> fetcher)
        : GenericConditionLibrary(std::move(debug), std::move(fetcher)) {
        _conditionByType["Probe"] = std::make_shared<Probe>(measured);
        _conditionByType["Reenter"] = std::make_shared<Reenter>(reenter);
    }

    // Holds one entry per measurement in evaluation order, so a row measured twice appears twice.
    // Tests clear it between evaluations that they want to tell apart.
    std::vector<std::string> measured;
    // Empty until the fixture assigns it; measuring a "Reenter" row before that would throw
    // std::bad_function_call.
    std::function<bool(const std::string&, const Context&)> reenter;

private:
    class Probe final : public Tarnwick::ICondition {
    public:
        explicit Probe(std::vector<std::string>& measured) : _measured(measured) {}
        std::int64_t Evaluate(const ConditionData& row, const Context&) override {
            _measured.push_back(row.name);
            return 1;
        }

    private:
        std::vector<std::string>& _measured;
    };
    class Reenter final : public Tarnwick::ICondition {
    public:
        explicit Reenter(std::function<bool(const std::string&, const Context&)>& reenter) : _reenter(reenter) {}
        std::int64_t Evaluate(const ConditionData& row, const Context& context) override {
            // Turns the inner result into a measure, so the row passes on 1 and fails on 0 under
            // the default comparison, like a "Probe" row with a fixed outcome.
            return _reenter(row.measure, context) ? 1 : 0;
        }

    private:
        // A reference, not a copy: the library creates this condition while the function is still
        // empty, and the fixture's later assignment has to be seen here.
        std::function<bool(const std::string&, const Context&)>& _reenter;
    };
};

class ConditionSystemTest : public ::testing::Test {
protected:
    ConditionSystemTest() {
        // The system needs the library to be constructed and the library needs the system to
        // re-enter it, so the link back is made here, once both members exist. The lambda reads
        // `system` through the fixture, which outlives the calls made in a test.
        library->reenter = [this](const std::string& name, const Context& context) {
            return system.Evaluate(name, context);
        };
    }

    // A row measured by "Probe" that passes (comparison 1) or fails (comparison 0).
    ConditionData& Probe(const std::string& name, bool passes) {
        // The returned reference points into the row held by the table, so a test can go on
        // changing the row after adding it. Adding the same name again replaces that row, and a
        // reference taken earlier must then not be used.
        ConditionData& row = rows->Add(name);
        row.type = "Probe";
        row.comparison = passes ? 1 : 0;
        return row;
    }

    // "Group" measures 1 whatever the context holds, so with the default comparison the outcome
    // depends on the children alone. The names need not exist yet, as they are looked up during
    // evaluation; this lets tests build loops.
    ConditionData& Group(const std::string& name, std::vector<std::string> children) {
        ConditionData& row = rows->Add(name);
        row.type = "Group";
        row.children = std::move(children);
        return row;
    }

    // Besides collecting the texts in logging order, it expects the "Conditions" category on each
    // line, so a test that compares texts checks the category too.
    std::vector<std::string> ErrorTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : debug->Errors()) {
            EXPECT_EQ(line.category, "Conditions");
            texts.push_back(line.text);
        }
        return texts;
    }

    // Declaration order matters from here on: the library is built from the logger and the
    // fetcher, and the system from all four, so they must come before it.
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<ConditionRows> rows = std::make_shared<ConditionRows>();
    std::shared_ptr<RemoteValues> fetcher = std::make_shared<RemoteValues>();
    std::shared_ptr<TestLibrary> library = std::make_shared<TestLibrary>(debug, fetcher);
    ConditionSystem system{rows, debug, library, fetcher};
    Context empty;
};

TEST_F(ConditionSystemTest, ComparesTheMeasureByTheRowsComparisonType) {
    struct Case {
        const char* comparisonType;
        std::int32_t comparison;
        std::int32_t value;
        bool passes;
    };
    // The measured value stands on the left of the operator: {"LessThan", 3, 2} asks whether 2 < 3
    // and passes, while {"GreaterThan", 3, 3} asks whether 3 > 3 and fails.
    const Case cases[] = {
        {"Equal", 3, 3, true},
        {"Equal", 3, 2, false},
        {"NotEqual", 3, 2, true},
        {"NotEqual", 3, 3, false},
        {"LessThan", 3, 2, true},
        {"LessThan", 3, 3, false},
        {"LessThanOrEqual", 3, 3, true},
        {"LessThanOrEqual", 3, 4, false},
        {"GreaterThan", 3, 4, true},
        {"GreaterThan", 3, 3, false},
        {"GreaterThanOrEqual", 3, 3, true},
        {"GreaterThanOrEqual", 3, 2, false},
        {"GreaterThanOrEqual", -5, -5, true},
        // Exact text only, and an unknown or blank type never passes.
        {"greaterThan", 3, 4, false},
        {"", 3, 3, false},
    };
    for (const Case& c : cases) {
        // Adding "count" again replaces the row of the previous case, so no setting carries over
        // from one case to the next.
        ConditionData& row = rows->Add("count");
        row.type = "ContextValue";
        row.contextKey = "n";
        row.comparisonType = c.comparisonType;
        row.comparison = c.comparison;
        EXPECT_EQ(system.Evaluate("count", Context{{"n", c.value}}), c.passes)
            << c.comparisonType << " " << c.comparison << " with " << c.value;
    }
    // Covers the misspelt and blank comparison types as well: they fail the row without logging an
    // error.
    EXPECT_TRUE(debug->Errors().empty());
}

// The group measures 1. That meets the default comparison, but not a comparison of 0, so even a
// row without children can fail.
TEST_F(ConditionSystemTest, GroupRowPassesOnItsDefaultComparisonOnly) {
    ConditionData& group = Group("group", {});
    EXPECT_TRUE(system.Evaluate("group", empty));
    group.comparison = 0;
    EXPECT_FALSE(system.Evaluate("group", empty));
}

TEST_F(ConditionSystemTest, EmptyNamePassesWithoutLookupAndUnknownNameFailsWithError) {
    EXPECT_TRUE(system.Evaluate("", empty));
    // Read before the unknown name is tried, because that evaluation does go to the table and
    // would raise the count.
    EXPECT_EQ(rows->lookups, 0);
    EXPECT_EQ(debug->Count(), 0u);

    EXPECT_FALSE(system.Evaluate("nowhere", empty));
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::string>{"Evaluation for [nowhere] requested, condition data doesn't exist"});
}

// With A failing and B passing, all mode ends at A, while any mode has to go on to B. Swapping the
// order to B, A lets any mode finish after a single measurement.
TEST_F(ConditionSystemTest, ChildNamesCombineByAllOrAnyAndStopEarly) {
    Probe("A", false);
    Probe("B", true);
    ConditionData& parent = Group("parent", {"A", "B"});

    EXPECT_FALSE(system.Evaluate("parent", empty));
    EXPECT_EQ(library->measured, std::vector<std::string>{"A"}) << "B is not evaluated once A has failed";

    library->measured.clear();
    parent.passOnAnyChild = true;
    EXPECT_TRUE(system.Evaluate("parent", empty));
    EXPECT_EQ(library->measured, (std::vector<std::string>{"A", "B"}));

    // The first passing child ends the walk in any mode.
    library->measured.clear();
    parent.children = {"B", "A"};
    EXPECT_TRUE(system.Evaluate("parent", empty));
    EXPECT_EQ(library->measured, std::vector<std::string>{"B"});
}

// The group measures 1, which does not meet 5. A would have passed, so the empty list of
// measurements is the proof that the children were not reached.
TEST_F(ConditionSystemTest, FailedOwnComparisonSkipsTheChildren) {
    Probe("A", true);
    ConditionData& parent = Group("parent", {"A"});
    parent.comparison = 5;
    EXPECT_FALSE(system.Evaluate("parent", empty));
    EXPECT_TRUE(library->measured.empty());
}

TEST_F(ConditionSystemTest, ChildNamesAndNestedRowsAreJoinedByAnd) {
    Probe("yes", true);
    Probe("no", false);
    // Builds a row that is not in the table, so it can be reached only through its parent's
    // `conditions`, whereas "yes" and "no" are found by name.
    auto nested = [](const char* name, bool passes) {
        ConditionData row;
        row.name = name;
        row.type = "Probe";
        row.comparison = passes ? 1 : 0;
        return row;
    };
    struct Case {
        bool passOnAny;
        std::vector<std::string> children;
        std::vector<bool> nestedPasses;
        bool passes;
    };
    // Names and nested rows form two lists, each judged by passOnAny, and both results must hold.
    // So {"no"} with a passing nested row fails even in any mode, but an empty name list counts as
    // passed and leaves the decision to the nested rows.
    const Case cases[] = {
        {false, {}, {}, true},
        {false, {"yes"}, {true, true}, true},
        {false, {"yes"}, {true, false}, false},
        {false, {"no"}, {true}, false},
        // Any mode: at least one name and at least one nested row must pass.
        {true, {"no", "yes"}, {false, true}, true},
        {true, {"no", "yes"}, {false, false}, false},
        {true, {"no"}, {true}, false},
        {true, {}, {false, true}, true},
    };
    for (const Case& c : cases) {
        ConditionData row;
        row.name = "mixed";
        row.type = "Group";
        row.passOnAnyChild = c.passOnAny;
        row.children = c.children;
        // Names the rows nested0, nested1 and so on. The temporary string behind c_str() lives
        // until the end of the push_back statement, and by then the lambda has copied the text
        // into the row.
        for (std::size_t i = 0; i < c.nestedPasses.size(); ++i)
            row.conditions.push_back(nested(("nested" + std::to_string(i)).c_str(), c.nestedPasses[i]));
        EXPECT_EQ(system.Evaluate(row, empty), c.passes)
            << "any " << c.passOnAny << ", " << c.children.size() << " names, " << c.nestedPasses.size() << " rows";
    }
}

TEST_F(ConditionSystemTest, ListsStopAtTheFirstResultEqualToPassOnAny) {
    Probe("yes", true);
    Probe("no", false);
    const std::vector<std::string> none;
    EXPECT_TRUE(system.Evaluate(none, empty, false));
    // An empty list passes in any mode too, unlike std::any_of, which answers false for an empty
    // range. A row without children relies on this.
    EXPECT_TRUE(system.Evaluate(none, empty, true));
    EXPECT_TRUE(system.Evaluate(std::vector<std::string>{"yes", "yes"}, empty, false));
    EXPECT_FALSE(system.Evaluate(std::vector<std::string>{"no", "no"}, empty, true));

    library->measured.clear();
    EXPECT_FALSE(system.Evaluate(std::vector<std::string>{"yes", "no", "yes"}, empty, false));
    // "yes" and "no" are measured; the failure of "no" settles all mode, so the third name is left
    // alone.
    EXPECT_EQ(library->measured.size(), 2u);

    // A missing first name counts as failed; the second passes for the list.
    EXPECT_TRUE(system.Evaluate(std::vector<std::string>{"missing", "yes"}, empty, true));
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::string>{"Evaluation for [missing] requested, condition data doesn't exist"});

    const std::vector<ConditionData> noRows;
    EXPECT_TRUE(system.Evaluate(noRows, empty, true));
}

// 5 wins pass against the row's own 3. Once the remote variable says 10, the same 5 fail and 10
// pass, so the variable is read at evaluation time and a change takes effect on the next call.
TEST_F(ConditionSystemTest, ComparisonOverrideReadsTheRemoteVariableWithTheRowsComparisonAsDefault) {
    ConditionData& row = rows->Add("wins");
    row.type = "ContextValue";
    row.contextKey = "wins";
    row.comparisonType = "GreaterThanOrEqual";
    row.comparison = 3;
    row.comparisonOverride = "winsNeeded";

    const Context five{{"wins", 5}};
    EXPECT_TRUE(system.Evaluate("wins", five)) << "variable absent: the row's own 3 applies";
    fetcher->variables["winsNeeded"] = 10;
    EXPECT_FALSE(system.Evaluate("wins", five));
    EXPECT_TRUE(system.Evaluate("wins", Context{{"wins", 10}}));
}

// A row of an unregistered type is still compared, with a measure of 0: it fails the default
// comparison but passes a comparison of 0. The error is logged on both evaluations, hence two
// equal lines.
TEST_F(ConditionSystemTest, UnknownTypeMeasuresZero) {
    ConditionData& odd = rows->Add("odd");
    odd.type = "NoSuchType";
    EXPECT_FALSE(system.Evaluate("odd", empty));
    odd.comparison = 0;
    EXPECT_TRUE(system.Evaluate("odd", empty));
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::string>(
                  2, "Condition type [NoSuchType] not found! Behavior will be incorrect, please investigate"));
}

// "lots" cannot be read as a number, and the system lets the ConversionError through instead of
// treating the condition as failed.
TEST_F(ConditionSystemTest, UnconvertibleContextValueReachesTheCaller) {
    ConditionData& row = rows->Add("share");
    row.type = "ContextDouble";
    row.contextKey = "share";
    EXPECT_THROW(system.Evaluate("share", Context{{"share", "lots"}}), Tarnwick::ConversionError);
}

// Rows whose children lead back to themselves.
TEST_F(ConditionSystemTest, CycleThroughChildrenFailsWithAnErrorShowingTheLoop) {
    Group("A", {"B"});
    Group("B", {"C"});
    Group("C", {"A"});
    Group("self", {"self"});

    // The path in the message starts at the name first asked for, so the same loop reads A > B > C
    // > A from A and B > C > A > B from B. One error is logged per outer call.
    EXPECT_FALSE(system.Evaluate("A", empty));
    EXPECT_FALSE(system.Evaluate("B", empty));
    EXPECT_FALSE(system.Evaluate("self", empty));
    EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{
                                "Condition [A] leads back to itself through its children (A > B > C > A); it fails",
                                "Condition [B] leads back to itself through its children (B > C > A > B); it fails",
                                "Condition [self] leads back to itself through its children (self > self); it fails",
                            }));
}

TEST_F(ConditionSystemTest, OnlyTheRepeatedEvaluationFails) {
    // In any mode the loop's branch fails and another child may still carry the row.
    Group("A", {"A", "ok"}).passOnAnyChild = true;
    Probe("ok", true);
    EXPECT_TRUE(system.Evaluate("A", empty));
    EXPECT_EQ(ErrorTexts().size(), 1u);

    // A nested row that names its own parent loops as well.
    ConditionData& outer = Group("outer", {});
    ConditionData inner;
    inner.name = "inner";
    inner.type = "Group";
    inner.children = {"outer"};
    // Copies `inner` into the row, so its children must be set before this line.
    outer.conditions = {inner};
    EXPECT_FALSE(system.Evaluate("outer", empty));
    EXPECT_EQ(ErrorTexts().size(), 2u);
}

// D is measured once under B and twice under C, three times in total: results are not reused, and
// a name that has finished evaluating may be entered again.
TEST_F(ConditionSystemTest, SharedChildrenAreNoCycle) {
    // A diamond: both branches reach D, which is evaluated twice but never inside itself.
    Group("A", {"B", "C"});
    Group("B", {"D"});
    Group("C", {"D", "D"});
    Probe("D", true);
    EXPECT_TRUE(system.Evaluate("A", empty));
    EXPECT_EQ(library->measured.size(), 3u);
    EXPECT_TRUE(debug->Errors().empty());
}

// Here the loop runs through the measuring step: A's type calls the system for B, whose child is
// A. It is caught only if names still being evaluated are remembered across nested Evaluate calls.
// The inner failure makes B fail, so A measures 0 and fails too.
TEST_F(ConditionSystemTest, CycleThroughAConditionTypeThatEvaluatesAgainIsCaught) {
    ConditionData& a = rows->Add("A");
    a.type = "Reenter";
    a.measure = "B";
    Group("B", {"A"});
    EXPECT_FALSE(system.Evaluate("A", empty));
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{
                                "Condition [A] leads back to itself through its children (A > B > A); it fails"});
}

TEST_F(ConditionSystemTest, FailedEvaluationLeavesNoNameBehind) {
    // The conversion error ends the evaluation of A and B half-way; a later evaluation of them is not
    // taken for a loop.
    Group("A", {"B"});
    ConditionData& b = rows->Add("B");
    b.type = "ContextDouble";
    b.contextKey = "x";
    b.comparison = 0;
    EXPECT_THROW(system.Evaluate("A", Context{{"x", "text"}}), Tarnwick::ConversionError);
    // With x absent, B measures 0 and meets its comparison of 0, so A passes. If the exception had
    // left A or B marked as being evaluated, this call would report a loop instead.
    EXPECT_TRUE(system.Evaluate("A", empty));
    EXPECT_TRUE(debug->Errors().empty());
}

// A null data source and a null fetcher are each refused with std::invalid_argument at
// construction, before any row is evaluated.
TEST_F(ConditionSystemTest, ConstructorsNeedEveryService) {
    EXPECT_THROW(ConditionSystem(nullptr, debug, library, fetcher), std::invalid_argument);
    EXPECT_THROW(ConditionSystem(rows, debug, library, nullptr), std::invalid_argument);
}

}  // namespace
