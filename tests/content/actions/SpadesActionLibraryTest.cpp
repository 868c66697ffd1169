/*
 * Checks the names the action library registers and how it answers names it does not know. A table
 * lists each game action and whether it may be awaited, and the tests compare it with the
 * library's two maps, one for plain and one for awaitable actions. The remaining tests call
 * Execute and ExecuteAwaitable and read the outcome from the recorded error log. The debug service
 * is the one service the fixture registers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/SpadesActionLibrary.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/support/RecordingDebug.h"
#include "table/GameController.h"

namespace {

using Tarnwick::ActionLibrary;
using Tarnwick::SpadesActionLibrary;

// The registries, as the library's callers never see them.
class OpenLibrary : public SpadesActionLibrary {
public:
    using SpadesActionLibrary::SpadesActionLibrary;
    using SpadesActionLibrary::_actionByType;
    using SpadesActionLibrary::_awaitableActionByType;
};

// The flag tells whether the name must also be in the awaitable map; when it is false, the name
// must be absent there.
struct Registered {
    const char* name;
    bool awaitable;
};

// The popup, tooltip, game, deck and bid vocabulary of the data tables, and whether a row of the
// awaitable tables may name it.
const std::vector<Registered>& GameActions() {
    // Every name here must be in the plain map, including those whose plain form does nothing but
    // log. An action added to the library is not checked until it gets a row, and its flag must
    // match its registration.
    static const std::vector<Registered> actions{
        {"QueuePopup", true},
        {"PushSimpleConfirmPopup", true},
        {"PushSimpleTextConfirmPopup", true},
        {"Tooltip", false},
        {"PrepareCustomDeck", false},
        {"SaveGame", false},
        {"ScoreContextPlayerEvent", true},
        {"SetNextRoundCustomDeck", true},
        {"PushBoosterUnlockedPopup", true},
        {"ShowChangeBidWidget", false},
        {"ShowChangeBidPopup", true},
        {"ShowChangeBidAnimation", true},
        {"QueueSuperSpadesAttempt", false},
        {"ShowFtueBidTooltip", false},
        {"ShowFtueCardTooltip", false},
        {"SetExternalContextBool", true},
        {"SetExternalContextInt", true},
        {"EnableBlindNilBidding", true},
        {"SetMaxBidThisGamePlayer", false},
        {"TrickWon", false},
        {"TrickTrumped", false},
        {"ChangePlayerBid", false},
        {"LockPlayerCardsTutorial", false},
        {"UnlockPlayerCardsTutorial", false},
    };
    return actions;
}

class SpadesActionLibraryTest : public ::testing::Test {
protected:
    // Member initializers have already made the container and the log, so both can be used in this
    // body.
    SpadesActionLibraryTest() { container->AddService<IDebug>(debug); }

    std::vector<std::string> Errors() const { return debug->Texts(TestSupport::RecordingDebug::Level::Error); }

    std::shared_ptr<Tarnwick::ServiceLocatorContainer> container =
        std::make_shared<Tarnwick::ServiceLocatorContainer>();
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
};

// Looks up each row in both maps. A plain-only name ends its turn after the check that it is
// missing from the awaitable map; the others go on to compare the two entries.
TEST_F(SpadesActionLibraryTest, RegistersEveryGameActionOnceInEachMapItBelongsTo) {
    OpenLibrary library(container);
    for (const Registered& action : GameActions()) {
        SCOPED_TRACE(action.name);
        auto plain = library._actionByType.find(action.name);
        ASSERT_NE(plain, library._actionByType.end());
        ASSERT_NE(plain->second, nullptr);
        auto awaitable = library._awaitableActionByType.find(action.name);
        if (!action.awaitable) {
            EXPECT_EQ(awaitable, library._awaitableActionByType.end());
            continue;
        }
        ASSERT_NE(awaitable, library._awaitableActionByType.end());
        // One object serves both forms.
        EXPECT_EQ(dynamic_cast<Tarnwick::IAwaitableAction*>(plain->second.get()), awaitable->second.get());
    }
    // The generic vocabulary is still there.
    for (const char* generic : {"Log", "InventoryAdd", "GameEvent", "StatisticSetHighest", "GameNotification"})
        EXPECT_TRUE(library._actionByType.contains(generic)) << generic;
    EXPECT_TRUE(library._awaitableActionByType.contains("Delay"));
}

// Awaiting an unknown name does not throw: it logs one error and returns a run that is already
// complete. "queuePopup" is in the list because names are matched by case, so it differs from the
// registered "QueuePopup".
TEST_F(SpadesActionLibraryTest, PlainOnlyNamesAndOtherCasesAreUnknownWhenAwaited) {
    SpadesActionLibrary library(container);
    for (const char* name : {"Tooltip", "SaveGame", "TrickWon", "ShowChangeBidWidget", "queuePopup"}) {
        // The log is emptied for each name because the comparison below expects exactly one
        // message.
        debug->Clear();
        auto run = library.ExecuteAwaitable(name, 1, "anything", Tarnwick::MakeContext());
        EXPECT_TRUE(run.IsCompletedSuccessfully()) << name;
        EXPECT_EQ(Errors(), std::vector<std::string>{"action logic for [" + std::string(name) +
                                                     "] is not declared, could not perform this action"});
    }
    debug->Clear();
    // The plain form is case-sensitive too. The registered name starts with a capital S, so this
    // logs an error and the external context, which is reached statically and not through this
    // library, stays without the key.
    library.Execute("setExternalContextBool", 1, "neverSet", nullptr);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_FALSE(Tarnwick::Spades::GameController::externalContext()->Contains("neverSet"));
}

// The two messages differ in wording and are compared as whole texts in call order, so changing
// either text or the order of the calls breaks this test.
TEST_F(SpadesActionLibraryTest, AwaitableOnlyActionsOnlyLogWhenRunPlainly) {
    SpadesActionLibrary library(container);
    library.Execute("ShowChangeBidPopup", 0, "", nullptr);
    library.Execute("ShowChangeBidAnimation", 0, "", nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "this should never be called, this is an awaitable only action. Investigate",
                            "This should never be called as this is only an awaitable action! Investigate"}));
}

}  // namespace
