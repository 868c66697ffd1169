/*
 * Pins down the JSON text that records, containers, tokens and contexts turn into and the values
 * read back from it. The records at the top get their member tables from macros; the synchronous
 * tests compare exact texts, so member order and omitted members matter. The asynchronous tests
 * run a FrameLoop by hand until a task ends and check on which thread the awaiting coroutine goes
 * on. Failures surface as JsonError, thrown directly by the synchronous calls and held in the task
 * by the asynchronous ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/core/JsonExtensions.h"
#include "runtime/core/FrameLoop.h"

namespace JsonExtensionsTestRecords {

enum class BackendEnvironment { Dev = 0, Live = 1 };

}  // namespace JsonExtensionsTestRecords

RUNTIME_ENUM_NAMES(JsonExtensionsTestRecords::BackendEnvironment, "Tarnwick.BackendEnvironment", Dev, Live)

namespace JsonExtensionsTestRecords {

struct DebugSettings {
    // Five differs from an int's own default, which lets the tests tell the two apart: a member
    // missing from the text reads as 0, not as 5.
    int launches = 5;
    bool verbose = true;
    std::optional<std::string> user = "guest";
    BackendEnvironment environment = BackendEnvironment::Dev;
    std::vector<std::string> categories{"default"};
    std::optional<std::vector<int>> levels;
};
RUNTIME_JSON_MEMBERS(DebugSettings, (launches, "launches"), (verbose, "verbose"), (user, "user"),
                     (environment, "environment"), (categories, "categories"), (levels, "levels"))

struct Badge {
    std::string id;
    int count = 0;
    bool operator==(const Badge&) const = default;
};
RUNTIME_JSON_MEMBERS(Badge, (id, "id"), (count, "count"))

// A record kept in a context: shown by its text form.
struct Seat {
    int index = 0;
    std::string ToString() const { return "Seat " + std::to_string(index); }
    bool operator==(const Seat&) const = default;
};

}  // namespace JsonExtensionsTestRecords

namespace {

using namespace JsonExtensionsTestRecords;
using Runtime::JsonError;
using Runtime::OrderedJson;
using Tarnwick::Context;

TEST(JsonExtensions, DefaultsAndNullsAreLeftOutAndMissingMembersReadAsDefaults) {
    DebugSettings settings;
    settings.launches = 0;
    settings.verbose = false;
    settings.user.reset();
    settings.categories.clear();
    // Zero, false, the unset optionals and Dev (value 0) are all left out, whereas an emptied
    // vector is a value of its own and stays as [].
    EXPECT_EQ(JsonExtensions::ToJson(settings), R"({"categories":[]})");

    settings.environment = BackendEnvironment::Live;
    settings.levels = std::vector<int>{};
    // Live has the value 1, so it is written, by name; an optional that holds an empty vector
    // counts as set.
    EXPECT_EQ(JsonExtensions::ToJson(settings), R"({"environment":"Live","categories":[],"levels":[]})");

    auto read = JsonExtensions::FromJson<DebugSettings>("{}");
    EXPECT_EQ(read.launches, 0);
    EXPECT_FALSE(read.verbose);
    EXPECT_FALSE(read.user.has_value());
    EXPECT_TRUE(read.categories.empty());
    EXPECT_FALSE(read.levels.has_value());
    EXPECT_EQ(JsonExtensions::FromJson<DebugSettings>(R"({"environment":"live"})").environment, BackendEnvironment::Live);
    EXPECT_EQ(JsonExtensions::FromJson<DebugSettings>(R"({"environment":1})").environment, BackendEnvironment::Live);
}

TEST(JsonExtensions, PrettyTextPutsOneEntryPerLine) {
    std::map<std::string, Badge> badges{{"first", {"a", 1}}, {"second", {"b", 0}}};
    EXPECT_EQ(JsonExtensions::ToJsonPretty(badges),
              "{\n"
              "  \"first\": {\n"
              "    \"id\": \"a\",\n"
              "    \"count\": 1\n"
              "  },\n"
              "  \"second\": {\n"
              "    \"id\": \"b\"\n"
              "  }\n"
              "}");
    EXPECT_EQ(JsonExtensions::ToJson(badges), R"({"first":{"id":"a","count":1},"second":{"id":"b"}})");
}

TEST(JsonExtensions, ReadsTheStoredShapes) {
    EXPECT_EQ(JsonExtensions::FromJson<std::vector<int>>("[3,1,2]"), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(JsonExtensions::FromJson<std::vector<std::string>>(R"(["a",""])"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(JsonExtensions::FromJson<std::set<std::string>>(R"(["b","a"])"), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ((JsonExtensions::FromJson<std::map<std::string, float>>(R"({"x":0.5,"y":2})")),
              (std::map<std::string, float>{{"x", 0.5f}, {"y", 2.0f}}));
    EXPECT_EQ((JsonExtensions::FromJson<std::map<std::string, std::string>>(R"({"k":"v"})")),
              (std::map<std::string, std::string>{{"k", "v"}}));
    EXPECT_EQ((JsonExtensions::FromJson<std::map<std::string, Badge>>(R"({"k":{"id":"x"}})")),
              (std::map<std::string, Badge>{{"k", {"x", 0}}}));
    auto token = JsonExtensions::FromJson<OrderedJson>(R"({"b":1,"a":[true,null]})");
    // A raw token keeps its member order, b before a, and the null in its array: leaving out
    // defaults applies to record members.
    EXPECT_EQ(JsonExtensions::ToJson(token), R"({"b":1,"a":[true,null]})");

    EXPECT_THROW(JsonExtensions::FromJson<std::vector<int>>("[1,2"), JsonError);
    EXPECT_THROW(JsonExtensions::FromJson<std::vector<int>>("not json"), JsonError);
    // The text "1" is not converted to the number 1, even though the document itself is well
    // formed.
    EXPECT_THROW(JsonExtensions::FromJson<std::vector<int>>(R"(["1"])"), JsonError);
}

TEST(JsonExtensions, ContextsAreWrittenAsObjectsOfTheirEntriesInOrder) {
    auto inner = Tarnwick::MakeContext({{"seat", 2}});
    auto seats = std::make_shared<Tarnwick::ContextArray>(Tarnwick::ContextArray{inner, nullptr});
    Context context{
        {"zeta", 1},
        {"name", "north"},
        {"ok", true},
        {"none", nullptr},
        {"ratio", 0.1f},
        {"big", std::int64_t{1} << 40},
        {"environment", BackendEnvironment::Live},
        {"when", Runtime::DateTime(2026, 1, 2, 3, 4, 5, Runtime::DateTimeKind::Utc)},
        {"seat", Seat{3}},
        {"inner", inner},
        {"seats", seats},
    };
    // Unlike a record, a context writes its null entry. The float 0.1f appears as 0.1 rather than
    // with the digits it would gain as a double, and a Seat, which has no member table, appears
    // through ToString.
    EXPECT_EQ(JsonExtensions::ToJson(context),
              R"({"zeta":1,"name":"north","ok":true,"none":null,"ratio":0.1,"big":1099511627776,)"
              R"("environment":"Live","when":"2026-01-02T03:04:05.0000000Z","seat":"Seat 3",)"
              R"("inner":{"seat":2},"seats":[{"seat":2},null]})");
    EXPECT_THAT(JsonExtensions::ToJsonPretty(context), ::testing::HasSubstr("\n  \"name\": \"north\",\n"));

    // A context that contains itself is an error, not endless recursion.
    auto loop = Tarnwick::MakeContext({{"a", 1}});
    loop->Set("self", loop);
    EXPECT_THROW(JsonExtensions::ToJson(*loop), JsonError);
    // Takes the context's reference to itself out again; the cycle would otherwise keep it alive.
    loop->Clear();
}

// Drives the loop until the task ends; the worker gets real time to run between frames.
template <class T>
void RunUntilDone(Runtime::FrameLoop& loop, const Runtime::Task<T>& task) {
    // A failed ASSERT_TRUE leaves this helper only, so the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(loop.RunUntil(
        [&] {
            if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return task.IsCompleted();
        },
        10000));
}

template <class T>
Runtime::Task<T> AwaitAndCheckThread(Runtime::Task<T> task, bool& resumedOnMain) {
    T result = co_await std::move(task);
    // Runs after the co_await, so it records the thread on which the awaited task resumed its
    // waiter. The flag is a reference and has to outlive the coroutine.
    resumedOnMain = Runtime::FrameLoop::IsMainThread();
    co_return result;
}

TEST(JsonExtensionsAsync, ResultsArriveOnTheMainThread) {
    Runtime::FrameLoop loop;
    auto settings = std::make_shared<DebugSettings>();
    settings->launches = 9;

    bool writtenOnMain = false;
    auto written = AwaitAndCheckThread(JsonExtensions::ToJsonAsync(settings), writtenOnMain);
    RunUntilDone(loop, written);
    // verbose and user still hold their initial values but are written, because omission goes by
    // the type's default and not by the member's initialiser.
    EXPECT_EQ(written.Result(), R"({"launches":9,"verbose":true,"user":"guest","categories":["default"]})");
    EXPECT_TRUE(writtenOnMain);

    bool readOnMain = false;
    auto read = AwaitAndCheckThread(JsonExtensions::FromJsonAsync<std::vector<Badge>>(R"([{"id":"x","count":2}])"),
                                    readOnMain);
    RunUntilDone(loop, read);
    EXPECT_EQ(read.Result(), (std::vector<Badge>{{"x", 2}}));
    EXPECT_TRUE(readOnMain);
}

TEST(JsonExtensionsAsync, MalformedTextFailsTheTaskWithTheParseError) {
    Runtime::FrameLoop loop;
    auto task = JsonExtensions::FromJsonAsync<DebugSettings>("{\"launches\":");
    RunUntilDone(loop, task);
    ASSERT_TRUE(task.IsFaulted());
    try {
        // Rethrowing gives access to the stored exception; one of another type would pass the
        // catch and fail the test.
        std::rethrow_exception(task.Exception());
    } catch (const JsonError& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("malformed JSON"));
    }
}

}  // namespace
