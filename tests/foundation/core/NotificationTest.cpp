/*
 * Checks how a notification's payload is built from alternating keys and values, how its getters
 * read it back with different strictness, and how event callbacks are invoked so that exceptions
 * are contained. The fixture resets process-wide state around each test and registers a real log
 * engine in the service container, so errors reported by the code under test can be read back by
 * channel. The reading tests wrap a hand-made context in a notification, and the building tests go
 * through the variadic factory. The last test also takes the container away, which moves error
 * reporting from the log engine to the captured console.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/core/DebugEngine.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/EventExtensions.h"
#include "foundation/core/Notification.h"
#include "foundation/core/ProcessState.h"
#include "support/ScopedServices.h"

namespace {
using Tarnwick::ConversionError;
using Tarnwick::MakeContext;
using Tarnwick::Notification;

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tarnwick::ProcessState::ResetForTests();
        // Registered as the logging service, so what the tested code reports can be read from
        // `debug` and counted.
        services.container->AddService<IDebug>(debug);
    }
    void TearDown() override { Tarnwick::ProcessState::ResetForTests(); }

    // Passing null for `data` gives a notification without a payload, which the getters treat
    // differently from a payload lacking the key.
    Notification With(Tarnwick::ContextPtr data) { return Notification(nullptr, "Test", std::move(data)); }

    TestSupport::ScopedServices services;
    TestSupport::CapturedPlatformLog console;
    std::shared_ptr<Tarnwick::DebugEngine> debug = std::make_shared<Tarnwick::DebugEngine>();
};

TEST_F(NotificationTest, ParametersPairKeysWithValuesInOrder) {
    auto notification = Notification::Create("BidMade", "seat", 2, "bid", std::string("nil"), "blind", true);
    EXPECT_EQ(notification->name, "BidMade");
    EXPECT_EQ(notification->sender, nullptr);
    ASSERT_TRUE(notification->data);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *notification->data) keys.push_back(key);
    // Alphabetical order would be bid, blind, seat, so this equality holds only if the context
    // keeps insertion order.
    EXPECT_EQ(keys, (std::vector<std::string>{"seat", "bid", "blind"}));
    EXPECT_EQ(notification->GetInt("seat"), 2);
    EXPECT_EQ(notification->GetString("bid"), "nil");
    EXPECT_TRUE(notification->GetBool("blind"));
    // No arguments is a valid even count and gives an empty context, whereas an odd count gives
    // null.
    EXPECT_EQ(Notification::Parameters()->Size(), 0u);
}

TEST_F(NotificationTest, ParametersRejectMalformedArguments) {
    EXPECT_EQ(Notification::Parameters("a", 1, "b"), nullptr);
    auto logged = debug->GetLastKnownLogs("All");
    // The log is counted before the next odd-sized call, so the single entry belongs to the call
    // above.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, "[Error] NotificationManager Error: Parameters requires an even number of arguments!");
    EXPECT_EQ(Notification::Create("Odd", "a")->data, nullptr);

    // The count is even here, so the refusal comes from the first key being an integer instead of
    // a string.
    EXPECT_THROW(Notification::Parameters(1, "one"), std::invalid_argument);
    try {
        Notification::Create("Twice", "amount", 1, "amount", 2);
        FAIL() << "a repeated key must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("amount"), std::string::npos) << e.what();
    }
}

TEST_F(NotificationTest, NumericGettersConvertWithTheGameRule) {
    // One value for each conversion case: numeric text, null, two halves, a bool, a number beyond
    // 32 bits and text that is no number.
    auto data = MakeContext({{"text", "12"},
                             {"none", nullptr},
                             {"half", 2.5},
                             {"halfUp", 3.5f},
                             {"flag", true},
                             {"big", std::int64_t{1} << 40},
                             {"word", "x"}});
    auto n = With(data);
    EXPECT_EQ(n.GetInt("text"), 12);
    EXPECT_EQ(n.GetInt("none"), 0);
    EXPECT_EQ(n.GetLong("none"), 0);
    EXPECT_EQ(n.GetFloat("none"), 0.0f);
    // 2.5 goes down to 2 and 3.5 up to 4, both to the even neighbour; rounding halves upwards
    // would give 3 for the first.
    EXPECT_EQ(n.GetInt("half"), 2) << "halves round to even";
    EXPECT_EQ(n.GetInt("halfUp"), 4);
    EXPECT_EQ(n.GetInt("flag"), 1);
    EXPECT_EQ(n.GetLong("big"), std::int64_t{1} << 40);
    EXPECT_EQ(n.GetFloat("text"), 12.0f);
    // 2^40 is 1099511627776, above the 32-bit maximum of 2147483647, so the read throws instead of
    // truncating; GetLong above returns it whole.
    EXPECT_THROW(n.GetInt("big"), ConversionError) << "out of range for 32 bits";
    try {
        n.GetLong("word");
        FAIL();
    } catch (const ConversionError& e) {
        // The text carries the key, the wanted type and the offending value, so a change to the
        // wording breaks this test.
        EXPECT_STREQ(e.what(), "TryGetAs key [word] expected [int64] got a [x]");
    }
}

TEST_F(NotificationTest, StrictGettersWantTheirOwnType) {
    struct Player {
        virtual ~Player() = default;
    };
    struct Partner : Player {};
    auto partner = std::make_shared<Partner>();
    auto n = With(MakeContext({{"count", 1}, {"name", "Ada"}, {"none", nullptr}, {"flag", false}, {"player", partner}}));

    EXPECT_FALSE(n.GetBool("flag"));
    EXPECT_THROW(n.GetBool("count"), ConversionError);
    EXPECT_EQ(n.GetString("none"), "");
    EXPECT_THROW(n.GetString("count"), ConversionError);
    EXPECT_EQ(n.Get<int>("count"), 1);
    EXPECT_THROW(n.Get<std::int64_t>("count"), ConversionError) << "no widening for the exact read";
    // The value went in as a pointer to `Partner` and is read through its base, so the exact read
    // still accepts a derived object.
    EXPECT_EQ(n.Get<std::shared_ptr<Player>>("player"), partner);

    // Missing data or keys are errors of the caller, for every getter.
    EXPECT_THROW(n.GetInt("absent"), std::out_of_range);
    EXPECT_THROW(n.Get<std::string>("absent"), std::out_of_range);
    // A missing payload is reported as a logic_error. std::out_of_range derives from that class,
    // so this check accepts either type.
    EXPECT_THROW(With(nullptr).GetString("name"), std::logic_error);
}

TEST_F(NotificationTest, TryGetSwallowsMismatches) {
    auto n = With(MakeContext({{"text", "12"}, {"count", 7}, {"none", nullptr}}));
    int number = -1;
    // Unlike GetInt, TryGet does not parse text: "12" is a mismatch here. The failure also
    // overwrites the output, turning -1 into 0, so a caller cannot rely on a preset default
    // surviving.
    EXPECT_FALSE(n.TryGet("text", number));
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(n.TryGet("count", number));
    EXPECT_EQ(number, 7);
    EXPECT_FALSE(n.TryGet("absent", number));
    EXPECT_FALSE(n.TryGet("none", number)) << "none is no number";

    std::string text = "old";
    // Null counts as a successful read for types that can express emptiness, and it replaces the
    // old content; for an int it is a failure.
    EXPECT_TRUE(n.TryGet("none", text)) << "none is an empty text";
    EXPECT_EQ(text, "");
    auto object = std::make_shared<int>(3);
    EXPECT_TRUE(n.TryGet("none", object));
    EXPECT_EQ(object, nullptr);

    EXPECT_THROW(With(nullptr).TryGet("count", number), std::logic_error);
}

TEST_F(NotificationTest, SafeInvokeCallsEverySubscriberDespiteErrors) {
    Runtime::Event<int, std::string> event;
    std::vector<std::string> calls;
    // The throwing handler subscribes first and records its call before throwing, so the second
    // entry proves the invocation went on past the exception.
    auto first = event.Subscribe([&](int n, std::string s) {
        calls.push_back("first " + std::to_string(n) + s);
        throw std::runtime_error("first failed");
    });
    auto second = event.Subscribe([&](int n, std::string s) { calls.push_back("second " + std::to_string(n) + s); });

    EXPECT_NO_THROW(Tarnwick::Extensions::EventExtensions::SafeInvoke(event, 4, std::string("x")));
    EXPECT_EQ(calls, (std::vector<std::string>{"first 4x", "second 4x"}));
    auto logged = debug->GetLastKnownLogs("All");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, "[Exception] first failed");

    std::function<void()> none;
    // Calling an empty std::function directly would throw std::bad_function_call, so SafeInvoke
    // has to handle this case itself.
    EXPECT_NO_THROW(Tarnwick::Extensions::EventExtensions::SafeInvoke(none));
    std::function<void()> failing = [] { throw std::runtime_error("single failed"); };
    Tarnwick::Extensions::EventExtensions::SafeInvoke(failing);
    // One entry from the event plus one from `failing` makes two, which also shows that the empty
    // callback logged nothing.
    EXPECT_EQ(debug->GetLastKnownLogs("All").size(), 2u);

    // Before start-up has registered a logger the error still reaches the console.
    Tarnwick::GameSystems::SetContainer(nullptr);
    Tarnwick::Extensions::EventExtensions::SafeInvoke(failing);
    EXPECT_TRUE(console.Contains("single failed"));
}

}  // namespace
