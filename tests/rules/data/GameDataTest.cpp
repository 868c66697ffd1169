/*
 * Checks the registry that files rows from configuration providers and answers reads by row type
 * and name. The fixture owns a frame loop, a recording logger and a registry built on that logger,
 * while a fake provider carries the rows and can be told to fail, throw or wait. Tests fill
 * providers, drive a load through the loop to its end, then compare reads, returned failures and
 * logged errors. Registry and test share the logger, so the error indexes and counts checked here
 * depend on which reads came before them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "GameDataTestSupport.h"
#include "foundation/core/GameSystems.h"
#include "foundation/support/ScopedServices.h"
#include "rules/data/ConditionData.h"
#include "rules/data/GameData.h"
#include "rules/data/ProgressTrackData.h"
#include "rules/data/TriggerData.h"
#include "rules/data/UnlockableCosmeticsParameters.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/TaskCompletionSource.h"

namespace {

using GameDataTestSupport::RecordingDebug;
using GameDataTestSupport::RunToEnd;
using Tarnwick::ConditionData;
using Tarnwick::DataDefinition;
using Tarnwick::DataDefinitionMap;
using Tarnwick::DataLoadError;
using Tarnwick::DataLoadFailure;
using Tarnwick::GameData;
using Tarnwick::GameDataLoadResult;
using Tarnwick::GameDataTypeError;
using Tarnwick::TriggerData;
using Tarnwick::Dovrekant::Application::Configuration::Providers::IConfigurationProvider;
using testing::ElementsAre;
using testing::HasSubstr;

// Builds the row mutable so that its name can be set, then returns it as a pointer to const. The
// conversion keeps the same object, so tests can compare pointers to prove that a read returned
// this very row.
template <class Row>
std::shared_ptr<const Row> MakeRow(std::string name) {
    auto row = std::make_shared<Row>();
    row->name = std::move(name);
    return row;
}

// Hands over whatever a test gives it, completes or fails as told, and counts the registry's questions.
class FakeProvider final : public IConfigurationProvider {
public:
    // The type is whatever the test claims; it is not compared with the rows added later, which
    // lets a test offer rows of the wrong class.
    explicit FakeProvider(std::type_index providedType) : type(providedType) {}

    std::type_index ConfigurationType() const override { return type; }
    bool Cacheable() const override { return false; }
    std::shared_ptr<const DataDefinitionMap> GetConfiguration() override {
        ++configurationCalls;
        return rows;
    }
    // The call is counted before any outcome is chosen, so a throwing start counts too. A throw
    // takes precedence over `failure`, and `failure` over `gate`; with none of them set the load
    // is complete at once.
    Runtime::Task<> LoadAsync() override {
        ++loadCalls;
        // This leaves the call itself, so the caller gets no task to await, unlike `failure`,
        // which arrives inside a returned task.
        if (throwOnLoad) throw std::runtime_error("provider broke before it started");
        if (failure) return Runtime::FromException<void>(failure);
        return gate ? gate->GetTask() : Runtime::CompletedTask();
    }

    // Returns the provider itself so that rows can be chained. It writes through `rows`, which
    // must therefore not have been set to null.
    FakeProvider& With(std::shared_ptr<const DataDefinition> row) {
        rows->insert_or_assign(row->name, std::move(row));
        return *this;
    }

    std::type_index type;
    // Starts as an empty map, not null; a test sets it to null to play a provider that has nothing
    // to hand over.
    std::shared_ptr<DataDefinitionMap> rows = std::make_shared<DataDefinitionMap>();
    // Setting this does not touch `rows`, so a provider can fail its load and still offer the rows
    // it has.
    std::exception_ptr failure;
    // Once emplaced, it keeps the load pending until the test calls SetResult on it.
    std::optional<Runtime::TaskCompletionSource<>> gate;
    bool throwOnLoad = false;
    int loadCalls = 0;
    int configurationCalls = 0;
};

class GameDataTest : public ::testing::Test {
protected:
    template <class Row>
    static std::shared_ptr<FakeProvider> Provider() {
        return std::make_shared<FakeProvider>(typeid(Row));
    }

    // Returns only when the load has ended. Provider failures are read from the result, while an
    // exception held by the load task itself would be rethrown here.
    GameDataLoadResult Load(std::vector<std::shared_ptr<IConfigurationProvider>> providers) {
        return RunToEnd(loop, gameData.Load(std::move(providers)));
    }

    // Keeps the order of the rows, so a comparison with ElementsAre also checks the order of
    // filing.
    std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<const DataDefinition>>& rows) {
        std::vector<std::string> names;
        for (const auto& row : rows) names.push_back(row->name);
        return names;
    }

    Runtime::FrameLoop loop;
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    // Declared after `debug` because members are initialised in declaration order and this
    // initialiser reads that pointer.
    GameData gameData{debug};
};

TEST_F(GameDataTest, LooksRowsUpByExactTypeAndName) {
    const auto trigger = MakeRow<TriggerData>("shared-name");
    auto triggers = Provider<TriggerData>();
    triggers->With(trigger);
    auto conditions = Provider<ConditionData>();
    conditions->With(MakeRow<ConditionData>("c1"));
    ASSERT_TRUE(Load({triggers, conditions}).Succeeded());

    // The registry hands out the provider's own objects.
    EXPECT_EQ(gameData.GetData<TriggerData>("shared-name"), trigger);
    std::shared_ptr<const TriggerData> found;
    EXPECT_TRUE(gameData.TryGetData<TriggerData>("shared-name", found));
    EXPECT_EQ(found, trigger);
    EXPECT_TRUE(debug->Errors().empty());

    // Names are case-sensitive; a name of another type, or of the base type, is not found.
    EXPECT_EQ(gameData.GetData<ConditionData>("shared-name"), nullptr);
    EXPECT_EQ(gameData.GetData<TriggerData>("Shared-Name"), nullptr);
    EXPECT_EQ(gameData.GetData<DataDefinition>("shared-name"), nullptr);
    // One error for each of the three failed reads above and none for the successful ones. It is
    // an ASSERT because the lines below index into the list.
    ASSERT_EQ(debug->Errors().size(), 3u);
    EXPECT_EQ(debug->Errors()[0].text, "No data found of name [shared-name] and type [ConditionData]");
    EXPECT_EQ(debug->Errors()[0].category, "GameData");
    EXPECT_EQ(debug->Errors()[1].text, "No data found of name [Shared-Name] and type [TriggerData]");

    // A nested row class is reported by its own name.
    EXPECT_EQ(gameData.GetData<Tarnwick::Spades::GameCosmetics::UnlockableCosmeticsParameters>("x"), nullptr);
    EXPECT_EQ(debug->Errors().back().text, "No data found of name [x] and type [Parameters]");
}

TEST_F(GameDataTest, TryGetDataIsSilentAndClearsItsOutput) {
    auto triggers = Provider<TriggerData>();
    triggers->With(MakeRow<TriggerData>("t"));
    Load({triggers});
    // Counted after the load, so that only lines written by the reads below can change the number.
    const std::size_t linesBefore = debug->Count();

    for (const char* name : {"", "missing"}) {
        // The output starts out non-null; otherwise the null check below would pass even if the
        // call never touched it.
        std::shared_ptr<const TriggerData> trigger = MakeRow<TriggerData>("stale");
        EXPECT_FALSE(gameData.TryGetData<TriggerData>(name, trigger)) << name;
        EXPECT_EQ(trigger, nullptr) << name;
    }
    std::shared_ptr<const ConditionData> condition;
    // The name exists, but only as a trigger, so asking for it as a condition fails just as
    // silently.
    EXPECT_FALSE(gameData.TryGetData<ConditionData>("t", condition));
    EXPECT_EQ(debug->Count(), linesBefore);
}

TEST_F(GameDataTest, HaveDataWithNameSkipsExcludedTypes) {
    auto triggers = Provider<TriggerData>();
    triggers->With(MakeRow<TriggerData>("only-a-trigger"));
    auto conditions = Provider<ConditionData>();
    conditions->With(MakeRow<ConditionData>("both")).With(MakeRow<ConditionData>("only-a-condition"));
    // Now "both" exists under two types: excluding triggers still leaves the condition to be
    // found, and only excluding both types hides it.
    triggers->With(MakeRow<TriggerData>("both"));
    Load({triggers, conditions});

    const std::vector<std::type_index> triggersOut{typeid(TriggerData)};
    const std::vector<std::type_index> allOut{typeid(TriggerData), typeid(ConditionData)};
    EXPECT_TRUE(gameData.HaveDataWithName("only-a-trigger"));
    EXPECT_FALSE(gameData.HaveDataWithName("only-a-trigger", triggersOut));
    EXPECT_TRUE(gameData.HaveDataWithName("both", triggersOut));
    EXPECT_FALSE(gameData.HaveDataWithName("both", allOut));
    EXPECT_FALSE(gameData.HaveDataWithName("nobody"));
}

TEST_F(GameDataTest, FilesInProviderOrderAndLaterProvidersReplaceInPlace) {
    auto first = Provider<TriggerData>();
    first->With(MakeRow<TriggerData>("a")).With(MakeRow<TriggerData>("b"));
    auto conditions = Provider<ConditionData>();
    conditions->With(MakeRow<ConditionData>("c"));
    // A second provider of the same type shares the name map: its "a" replaces the first one's at
    // the first one's place.
    auto second = Provider<TriggerData>();
    const auto replacement = MakeRow<TriggerData>("a");
    // "z" goes in ahead of the new "a" so that the order tells replacing from appending: had "a"
    // moved to the end, the triggers would read b, z, a.
    second->With(MakeRow<TriggerData>("z")).With(replacement);
    Load({first, conditions, second});

    EXPECT_EQ(gameData.GetData<TriggerData>("a"), replacement);
    // Rows come grouped by type, with types in the order they were first filed. "z" therefore
    // precedes "c", although its provider was loaded after the conditions.
    EXPECT_THAT(NamesOf(gameData.GetAll()), ElementsAre("a", "b", "z", "c"));
    std::vector<std::string> triggerNames;
    for (const auto& row : gameData.GetAllOfType<TriggerData>()) triggerNames.push_back(row->name);
    EXPECT_THAT(triggerNames, ElementsAre("a", "b", "z"));
    // A type that no provider filed gives an empty list, not an error.
    EXPECT_TRUE(gameData.GetAllOfType<Tarnwick::ProgressTrackData>().empty());
}

TEST_F(GameDataTest, ASecondLoadMergesAndKeepsWhatItDoesNotMention) {
    const auto oldRow = MakeRow<TriggerData>("kept");
    auto first = Provider<TriggerData>();
    first->With(oldRow).With(MakeRow<TriggerData>("replaced"));
    Load({first});

    const auto newRow = MakeRow<TriggerData>("replaced");
    auto second = Provider<TriggerData>();
    second->With(newRow);
    // Loads into the same registry again; rows of the first load stay unless a new row has their
    // type and name.
    Load({second});

    EXPECT_EQ(gameData.GetData<TriggerData>("kept"), oldRow);
    EXPECT_EQ(gameData.GetData<TriggerData>("replaced"), newRow);
    EXPECT_THAT(NamesOf(gameData.GetAll()), ElementsAre("kept", "replaced"));
}

TEST_F(GameDataTest, AProviderWithoutRowsIsLoggedAndTheOthersAreFiled) {
    auto broken = Provider<ConditionData>();
    // A null map, as opposed to an empty one, is what counts as an incorrect answer.
    broken->rows = nullptr;
    auto triggers = Provider<TriggerData>();
    triggers->With(MakeRow<TriggerData>("t"));
    const auto result = Load({broken, triggers});

    // Asked exactly once: a null answer is not followed by a second try.
    EXPECT_EQ(broken->configurationCalls, 1);
    EXPECT_EQ(triggers->configurationCalls, 1);
    EXPECT_NE(gameData.GetData<TriggerData>("t"), nullptr);
    EXPECT_TRUE(gameData.GetAllOfType<ConditionData>().empty());
    ASSERT_FALSE(debug->Errors().empty());
    EXPECT_EQ(debug->Errors()[0].text,
              "GameData asked to Load a ConfigurationProvider[FakeProvider] whose GetConfiguration() is returning "
              "something incorrect");
    // This message carries no category, unlike the failed reads, which are logged under
    // "GameData".
    EXPECT_EQ(debug->Errors()[0].category, "");
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].provider, "FakeProvider");
}

TEST_F(GameDataTest, RowsOfTheWrongClassRaiseATypeErrorOnEveryTypedRead) {
    auto liar = Provider<TriggerData>();
    liar->With(MakeRow<ConditionData>("not-a-trigger"));
    // The load accepts the mismatched row; the wrong class only shows when a typed read has to
    // convert it.
    Load({liar});

    std::shared_ptr<const TriggerData> out;
    EXPECT_THROW(gameData.GetData<TriggerData>("not-a-trigger"), GameDataTypeError);
    EXPECT_THROW(gameData.TryGetData<TriggerData>("not-a-trigger", out), GameDataTypeError);
    EXPECT_THROW(gameData.GetAllOfType<TriggerData>(), GameDataTypeError);
    // Untyped reads are unaffected.
    EXPECT_EQ(gameData.GetAll().size(), 1u);
}

// Every provider is started before any is awaited, and a failing one no longer costs the others their
// rows: each is filed, and every failure reaches the caller and the log.
TEST_F(GameDataTest, FailingProvidersAreReportedWhileEveryOtherProviderIsFiled) {
    auto slow = Provider<ConditionData>();
    // The first provider in the list is held open, so a registry that awaited each one before
    // starting the next would never reach the others.
    slow->gate.emplace();
    slow->With(MakeRow<ConditionData>("slow-row"));
    auto failing = Provider<TriggerData>();
    // What a table provider hands over after one bad table: the good tables' rows plus the failure.
    failing->With(MakeRow<TriggerData>("from-a-good-table"));
    failing->failure = std::make_exception_ptr(DataLoadError({{"", "GameData/Broken", 3, 2, "bad cell"}}));
    auto throwing = Provider<Tarnwick::ProgressTrackData>();
    throwing->throwOnLoad = true;
    auto healthy = Provider<TriggerData>();
    healthy->With(MakeRow<TriggerData>("healthy-row"));

    // Calls the registry directly instead of the fixture's Load, because the checks below need the
    // task while it is still pending.
    auto task = gameData.Load({slow, failing, throwing, healthy});
    EXPECT_EQ(healthy->loadCalls, 1) << "every provider starts before the first is awaited";
    loop.RunFrames(3);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(healthy->configurationCalls, 0) << "nothing is filed before every provider has ended";
    slow->gate->SetResult();
    const GameDataLoadResult result = RunToEnd(loop, task);

    EXPECT_FALSE(result.Succeeded());
    // Failures follow the order of the providers: first the one whose task failed, then the one
    // that threw. The slow and the healthy provider add none.
    ASSERT_EQ(result.failures.size(), 2u);
    EXPECT_EQ(result.failures[0].provider, "FakeProvider");
    EXPECT_EQ(result.failures[0].path, "GameData/Broken");
    EXPECT_EQ(result.failures[0].line, 3);
    EXPECT_EQ(result.failures[0].column, 2);
    // An ordinary exception is turned into a failure as well, with its text kept in the message.
    EXPECT_THAT(result.failures[1].message, HasSubstr("provider broke before it started"));

    EXPECT_NE(gameData.GetData<ConditionData>("slow-row"), nullptr);
    EXPECT_NE(gameData.GetData<TriggerData>("from-a-good-table"), nullptr);
    EXPECT_NE(gameData.GetData<TriggerData>("healthy-row"), nullptr);

    std::vector<std::string> errors;
    for (const auto& entry : debug->Errors())
        if (entry.category == "GameData") errors.push_back(entry.text);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("[GameData/Broken] (FakeProvider) line 3, column 2: bad cell"));
}

TEST_F(GameDataTest, TheParameterlessConstructorTakesTheLoggerFromTheLocator) {
    TestSupport::ScopedServices services;
    // Registered before the registry below is constructed, so that its constructor can find the
    // logger. The fixture's own registry plays no part here.
    services.container->AddService<IDebug>(debug);
    GameData located;
    EXPECT_EQ(located.GetData<TriggerData>("none"), nullptr);
    EXPECT_EQ(debug->Errors().back().text, "No data found of name [none] and type [TriggerData]");
}

}  // namespace
