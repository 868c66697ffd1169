/*
 * Exercises the notification bus, mostly through one journal into which observers and a fake
 * objective system write, so a single list shows who was called and in which order. An ordinary
 * post goes to global listeners, then sets a crash key, then raises the data event and last
 * reaches the observers of that name. Before SetStatic supplies a bus, registrations and posts are
 * queued and replayed when it arrives. A separate awaitable channel runs its listeners one after
 * another and needs no shared bus. Owners are held weakly, so several tests remove, destroy or
 * lose one during delivery.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/DebugEngine.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/CrashReporter.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "support/ScopedServices.h"

namespace {
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::ObjectiveInstance;
using Runtime::CrashReporter;

// Records the data events it is given. The rest of the interface is not the bus's business.
class RecordingObjectives final : public Tarnwick::IObjectiveSystem {
public:
    // Points at the fixture's journal, set in SetUp; null means that data events are not written
    // down.
    std::vector<std::string>* journal = nullptr;
    bool throwOnDataEvent = false;
    std::vector<std::string> awaitableEvents;
    Runtime::TaskCompletionSource<> awaitableGate;
    bool gateAwaitable = false;

    void DataEvent(std::string_view eventName, const ContextPtr& context) override {
        // The crash key is read at the moment of the call, which proves that the bus sets it
        // before raising the data event. The entry is written before the optional throw, so a
        // failing event still shows in the journal.
        if (journal) journal->push_back("data:" + std::string(eventName) + " key=" +
                                        CrashReporter::GetCustomKey("LastPostedNotification").value_or(""));
        if (throwOnDataEvent) throw std::runtime_error("objectives broke");
        // What the real system writes for a matching trigger; later recipients must see it.
        if (context) context->Set("event", std::string(eventName));
    }
    Runtime::Task<> DataEventAwaitable(std::string eventName, ContextPtr) override {
        awaitableEvents.push_back(eventName);
        return gateAwaitable ? awaitableGate.GetTask() : Runtime::CompletedTask();
    }

    // Being noreturn, it lets overrides with a return type end here without a return statement; an
    // unexpected call surfaces as a logic_error.
    [[noreturn]] static void Unused() { throw std::logic_error("not used by the bus"); }
    std::shared_ptr<ObjectiveInstance> RegisterObjective(const Tarnwick::IObjectiveProvider&, const Tarnwick::TriggerData&,
                                                         std::string_view) override { Unused(); }
    std::shared_ptr<ObjectiveInstance> RegisterObjective(const Tarnwick::IObjectiveProvider&, std::string_view,
                                                         std::string_view) override { Unused(); }
    std::shared_ptr<ObjectiveInstance> RegisterAwaitableObjective(const Tarnwick::IObjectiveProvider&,
                                                                  const Tarnwick::TriggerData&, std::string_view) override {
        Unused();
    }
    std::shared_ptr<ObjectiveInstance> RegisterAwaitableObjective(const Tarnwick::IObjectiveProvider&, std::string_view,
                                                                  std::string_view) override { Unused(); }
    std::int32_t GetLimitedTimesTriggered(const Tarnwick::TriggerData&) override { Unused(); }
    void RegisterObjective(std::shared_ptr<ObjectiveInstance>) override { Unused(); }
    void UnregisterObjective(const std::shared_ptr<ObjectiveInstance>&) override { Unused(); }
    void RegisterProvider(std::shared_ptr<Tarnwick::IObjectiveProvider>, std::function<void()>) override { Unused(); }
    void UnregisterProvider(std::string_view) override { Unused(); }
    std::vector<std::shared_ptr<ObjectiveInstance>> GetAllRegistered(const Tarnwick::IObjectiveProvider*) override {
        Unused();
    }
    Runtime::Task<> LoadFromStorage() override { Unused(); }
};

struct Observer {
    std::string label;
};

// Gives each test a fresh service container, log engine, fake objective system and two owners, but
// no shared bus: a test calls StartBus when it wants one, and until then ordinary posts and
// registrations are queued. Callbacks write to members of the fixture, so the process state has to
// be reset before those members go.
class NotificationBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tarnwick::ProcessState::ResetForTests();
        Tarnwick::DebugManager::SetForceDebug(true);  // plain lines are kept only in debug mode
        CrashReporter::ResetForTests();
        services.container->AddService<IDebug>(debug);
        // The awaitable channel can run without a bus, in which case the objective system comes
        // from this registration and not from MakeBus.
        services.container->AddService<Tarnwick::IObjectiveSystem>(objectives);
        objectives->journal = &journal;
    }
    void TearDown() override {
        Tarnwick::ProcessState::ResetForTests();
        CrashReporter::ResetForTests();
    }

    std::shared_ptr<NotificationManager> MakeBus() { return std::make_shared<NotificationManager>(debug, objectives); }
    // Installing the bus also replays whatever was queued before, so a test has to register early
    // observers before calling this and late ones after.
    std::shared_ptr<NotificationManager> StartBus() {
        auto bus = MakeBus();
        NotificationManager::SetStatic(bus);
        return bus;
    }
    // A callback that writes "label:name" to the journal.
    NotificationManager::ObserverCallback Record(std::string label) {
        // Captures the fixture by pointer and the label by value, so the callback must not be
        // called once the fixture is gone.
        return [this, label](const NotificationPtr& n) { journal.push_back(label + ":" + n->name); };
    }
    std::vector<std::string> Messages(std::string_view category) {
        std::vector<std::string> out;
        for (const auto& entry : debug->GetLastKnownLogs(category)) out.push_back(entry.message);
        return out;
    }

    TestSupport::ScopedServices services;
    TestSupport::CapturedPlatformLog console;
    std::shared_ptr<Tarnwick::DebugEngine> debug = std::make_shared<Tarnwick::DebugEngine>();
    std::shared_ptr<RecordingObjectives> objectives = std::make_shared<RecordingObjectives>();
    std::vector<std::string> journal;
    std::shared_ptr<Observer> alice = std::make_shared<Observer>(Observer{"alice"});
    std::shared_ptr<Observer> bob = std::make_shared<Observer>(Observer{"bob"});
};

using Strings = std::vector<std::string>;

TEST_F(NotificationBusTest, EarlyObserversReceiveEarlyPostsAtSetStaticInOrder) {
    NotificationManager::AddObserver("RoundStart", alice, Record("alice"));
    NotificationManager::Post("RoundStart");
    NotificationManager::AddObserver(bob, Record("global"));
    NotificationManager::Post(nullptr, "");  // queued unchecked, reported at the hand-over
    NotificationManager::Post(nullptr, "TrickWon", MakeContext());
    NotificationManager::AddObserver("", alice, Record("nameless"));
    EXPECT_TRUE(journal.empty());

    StartBus();

    // Every early observer hears every early post, whichever came first.
    EXPECT_EQ(journal, (Strings{"global:RoundStart", "data:RoundStart key=RoundStart", "alice:RoundStart",
                                "global:TrickWon", "data:TrickWon key=TrickWon"}));
    // The AddObserver complaint comes first although the nameless post was made earlier, since the
    // hand-over registers the queued observers before it delivers the queued posts.
    EXPECT_EQ(Messages("Notification"),
              (Strings{"Null name specified for notification in AddObserver.", "[Error] Null name sent to PostNotification."}));

    journal.clear();
    NotificationManager::Post("RoundStart");
    EXPECT_EQ(journal, (Strings{"global:RoundStart", "data:RoundStart key=RoundStart", "alice:RoundStart"}));
}

TEST_F(NotificationBusTest, RemovalBeforeSetStaticTakesEffectOnTheQueue) {
    NotificationManager::AddObserver("RoundStart", alice, Record("alice-round"));
    NotificationManager::AddObserver("TrickWon", alice, Record("alice-trick"));
    NotificationManager::AddObserver(alice, Record("alice-global"));
    NotificationManager::AddObserver("RoundStart", bob, Record("bob-round"));
    NotificationManager::Post("RoundStart");
    NotificationManager::Post("TrickWon");

    // Like a removal after start-up: the global listener goes too, other names and owners stay.
    NotificationManager::RemoveObserver(alice, "RoundStart");
    StartBus();
    // The two posts were queued before the removal and are still delivered; only Alice's
    // RoundStart observer and her global listener are missing.
    EXPECT_EQ(journal, (Strings{"data:RoundStart key=RoundStart", "bob-round:RoundStart", "data:TrickWon key=TrickWon",
                                "alice-trick:TrickWon"}));

    // Returns to the state without a bus, so the second half goes through the queue again.
    Tarnwick::ProcessState::ResetForTests();
    journal.clear();
    NotificationManager::AddObserver("RoundStart", alice, Record("alice"));
    NotificationManager::AddObserver("TrickWon", alice, Record("alice"));
    NotificationManager::RemoveObserver(alice);
    NotificationManager::Post("RoundStart");
    NotificationManager::Post("TrickWon");
    StartBus();
    EXPECT_EQ(journal, (Strings{"data:RoundStart key=RoundStart", "data:TrickWon key=TrickWon"}));
}

TEST_F(NotificationBusTest, DeliveryOrderAndTheSharedContext) {
    StartBus();
    // A known earlier value shows when the key changes: the global listener still sees before, the
    // data event already sees BidMade.
    CrashReporter::SetCustomKey("LastPostedNotification", "before");
    // The fake objective system adds event to the context during the data event, so finding it
    // here shows that named observers come later and share that context.
    NotificationManager::AddObserver("BidMade", alice, [this](const NotificationPtr& n) {
        journal.push_back("named sees event=" + n->GetString("event"));
    });
    NotificationManager::AddObserver(bob, [this](const NotificationPtr& n) {
        journal.push_back("global:" + n->name + " key=" +
                          CrashReporter::GetCustomKey("LastPostedNotification").value_or(""));
    });

    auto context = MakeContext({{"bid", 4}});
    int sender = 0;
    NotificationManager::Post(&sender, "BidMade", context);
    EXPECT_EQ(journal, (Strings{"global:BidMade key=before", "data:BidMade key=BidMade", "named sees event=BidMade"}));
    EXPECT_EQ(context->Get("event").ToString(), "BidMade") << "the very context posted is handed on";

    // No observers for the name: the global listener, the crash key and the data event still see it.
    journal.clear();
    NotificationManager::Post("Nobody");
    // The global listener sees BidMade, left over from the previous post, because the key is set
    // only after the global listeners have run.
    EXPECT_EQ(journal, (Strings{"global:Nobody key=BidMade", "data:Nobody key=Nobody"}));
    EXPECT_EQ(CrashReporter::GetCustomKey("LastPostedNotification"), "Nobody");
}

TEST_F(NotificationBusTest, ErrorsOfRecipientsAreLoggedAndDeliveryGoesOn) {
    auto bus = StartBus();
    objectives->throwOnDataEvent = true;
    NotificationManager::AddObserver("Deal", alice, [](const NotificationPtr&) { throw std::runtime_error("boom"); });
    NotificationManager::AddObserver("Deal", bob, Record("bob"));

    EXPECT_NO_THROW(NotificationManager::Post("Deal"));
    EXPECT_EQ(journal, (Strings{"data:Deal key=Deal", "bob:Deal"}));
    // An observer's error is logged under Notification, while one from the objective system
    // carries no category and ends up under All.
    EXPECT_EQ(Messages("Notification"), (Strings{"[Exception] boom"}));
    EXPECT_EQ(Messages("All"), (Strings{"[Exception] objectives broke"}));

    // Without an objective system each post reports that, and still reaches the observers.
    NotificationManager::SetStatic(std::make_shared<NotificationManager>(debug, nullptr));
    NotificationManager::AddObserver("Deal", bob, Record("bob"));
    journal.clear();
    NotificationManager::Post("Deal");
    EXPECT_EQ(journal, (Strings{"bob:Deal"}));
    // One entry is the objective system's earlier exception, the other the report about its
    // absence for this post.
    EXPECT_EQ(Messages("All").size(), 2u);
}

TEST_F(NotificationBusTest, ChangesDuringDeliveryApplyFromTheNextPass) {
    StartBus();
    // Alice removes Bob while a post is under way: Bob still gets this one, not the next.
    NotificationManager::AddObserver("Trick", alice, [this](const NotificationPtr& n) {
        journal.push_back("alice:" + n->name);
        // Removes by owner, so the late registration added for Bob goes as well, not only his
        // first.
        NotificationManager::RemoveObserver(bob);
    });
    NotificationManager::AddObserver("Trick", bob, Record("bob"));
    // A global listener adding an observer for the name being posted: the name's list is looked up
    // after the global listeners, so the newcomer gets this very post.
    bool added = false;
    NotificationManager::AddObserver(alice, [&](const NotificationPtr& n) {
        // Without the flag another late observer would be added on each post; the global listener
        // runs for the second one too.
        if (added) return;
        added = true;
        NotificationManager::AddObserver(n->name, bob, Record("late"));
    });

    NotificationManager::Post("Trick");
    // The list for the name was copied with three entries, Alice, Bob and late, before Alice's
    // callback removed two of them.
    EXPECT_EQ(journal, (Strings{"data:Trick key=Trick", "alice:Trick", "bob:Trick", "late:Trick"}));

    journal.clear();
    NotificationManager::Post("Trick");
    EXPECT_EQ(journal, (Strings{"data:Trick key=Trick", "alice:Trick"}));
}

TEST_F(NotificationBusTest, NestedPostsCompleteBeforeTheOuterOneGoesOn) {
    StartBus();
    NotificationManager::AddObserver("Outer", alice, [this](const NotificationPtr&) {
        journal.push_back("outer-1");
        // Post delivers synchronously, so the whole inner delivery, data event included, ends
        // before this callback returns and Bob's turn comes.
        NotificationManager::Post("Inner");
    });
    NotificationManager::AddObserver("Outer", bob, Record("outer-2"));
    NotificationManager::AddObserver("Inner", bob, Record("inner"));
    NotificationManager::Post("Outer");
    EXPECT_EQ(journal, (Strings{"data:Outer key=Outer", "outer-1", "data:Inner key=Inner", "inner:Inner",
                                "outer-2:Outer"}));
}

TEST_F(NotificationBusTest, RemovalMatchesOnlyTheVeryOwner) {
    StartBus();
    auto twice = Record("alice");
    NotificationManager::AddObserver("RoundStart", alice, twice);
    // The same callback registered twice for the same owner and name is two registrations and is
    // called twice per post.
    NotificationManager::AddObserver("RoundStart", alice, twice);
    NotificationManager::AddObserver("RoundEnd", alice, Record("alice"));
    NotificationManager::AddObserver(alice, Record("alice-global"));
    // A closure that works for Alice but was registered by Bob, and a free function.
    NotificationManager::AddObserver("RoundStart", bob, [this, a = alice](const NotificationPtr&) {
        journal.push_back("for " + a->label);
    });
    // A registration without an owner matches no removal by owner, as the calls below confirm.
    NotificationManager::AddObserver("RoundStart", Record("free"));

    NotificationManager::Post("RoundStart");
    EXPECT_EQ(journal, (Strings{"alice-global:RoundStart", "data:RoundStart key=RoundStart", "alice:RoundStart",
                                "alice:RoundStart", "for alice", "free:RoundStart"}));

    // One call takes both RoundStart registrations and the global listener, but leaves RoundEnd
    // for the last part.
    NotificationManager::RemoveObserver(alice, "RoundStart");
    NotificationManager::RemoveObserver(nullptr);  // none is nobody's owner
    journal.clear();
    NotificationManager::Post("RoundStart");
    NotificationManager::Post("RoundEnd");
    EXPECT_EQ(journal, (Strings{"data:RoundStart key=RoundStart", "for alice", "free:RoundStart", "data:RoundEnd key=RoundEnd",
                                "alice:RoundEnd"}));

    // By plain pointer, as an owner's destructor would.
    NotificationManager::RemoveObserver(alice.get());
    journal.clear();
    NotificationManager::Post("RoundEnd");
    EXPECT_EQ(journal, (Strings{"data:RoundEnd key=RoundEnd"}));
}

TEST_F(NotificationBusTest, ReplacingTheSharedInstanceDropsItsRegistrations) {
    auto first = StartBus();
    NotificationManager::AddObserver("Deal", alice, Record("alice"));
    auto second = StartBus();
    EXPECT_EQ(NotificationManager::SharedManager(), second);
    // The variable first keeps the old bus alive, yet the post goes to the new one only: one data
    // event and no call to Alice.
    NotificationManager::Post("Deal");
    EXPECT_EQ(journal, (Strings{"data:Deal key=Deal"}));
}

TEST_F(NotificationBusTest, AnOwnerThatIsGoneIsNeverCalledAndIsPruned) {
    StartBus();
    auto captured = std::make_shared<int>(0);
    NotificationManager::AddObserver("Deal", alice, [this, captured](const NotificationPtr&) { journal.push_back("alice"); });
    NotificationManager::AddObserver(alice, [this, captured](const NotificationPtr&) { journal.push_back("alice-global"); });
    // Drops the last strong reference to Alice; the bus learns of it only when it next tries to
    // deliver.
    alice.reset();
    // The local variable and one copy in each of the two closures make three.
    EXPECT_EQ(captured.use_count(), 3) << "nothing is released before the bus notices";
    NotificationManager::Post("Deal");
    EXPECT_EQ(journal, (Strings{"data:Deal key=Deal"}));
    EXPECT_EQ(captured.use_count(), 1) << "the gone owner's callbacks were dropped";

    // Bob goes while a post is under way, after the pass copied its list: he must not be called.
    auto carol = std::make_shared<Observer>(Observer{"carol"});
    // Carol is passed as a weak pointer and stays alive through the local variable, so her
    // callback does run.
    NotificationManager::AddObserver("Deal", std::weak_ptr<Observer>(carol), [this](const NotificationPtr&) {
        journal.push_back("carol");
        // The fixture held the only strong reference, so Bob is gone when his turn in the copied
        // list comes.
        bob.reset();
    });
    NotificationManager::AddObserver("Deal", bob, Record("bob"));
    // An owner that is already gone registers nothing.
    NotificationManager::AddObserver("Deal", std::weak_ptr<Observer>(), Record("expired"));
    journal.clear();
    NotificationManager::Post("Deal");
    EXPECT_EQ(journal, (Strings{"data:Deal key=Deal", "carol"}));
}

class ListeningComponent final : public Runtime::Component {};

TEST_F(NotificationBusTest, ADestroyedComponentTakesItsSubscriptionsWithIt) {
    Runtime::FrameLoop loop;
    loop.Scenes().CreateScene("Table");
    auto& object = Runtime::GameObject::Create("Seat");
    auto& component = object.AddComponent<ListeningComponent>();
    auto captured = std::make_shared<int>(0);

    // Queued before the bus exists, then handed over, and registered after: both kinds go.
    NotificationManager::AddObserver("Deal", component, [this, captured](const NotificationPtr&) { journal.push_back("queued"); });
    StartBus();
    NotificationManager::AddObserver(&component, [this, captured](const NotificationPtr&) { journal.push_back("global"); });
    NotificationManager::AddAwaitableListener(component, "Deal", [captured](NotificationPtr) { return Runtime::CompletedTask(); });
    NotificationManager::Post("Deal");
    EXPECT_EQ(journal, (Strings{"global", "data:Deal key=Deal", "queued"}));

    // No post and no frame lies between the destruction and the next check, so the three closures
    // holding captured must have been released within this call: two for observers and one for the
    // awaitable listener.
    Runtime::Destroy(component);
    EXPECT_EQ(captured.use_count(), 1) << "removed at destruction, not at the next post";
    journal.clear();
    NotificationManager::Post("Deal");
    EXPECT_EQ(journal, (Strings{"data:Deal key=Deal"}));
    loop.RunFrame();
}

TEST_F(NotificationBusTest, AwaitableListenersRunOneAfterAnother) {
    Runtime::TaskCompletionSource<> firstGate;
    // Returns a task that stays open until firstGate is set, which holds back the listeners
    // registered after it.
    NotificationManager::AddAwaitableListener(alice, "Reward", [&](NotificationPtr n) {
        journal.push_back("first:" + n->name);
        return firstGate.GetTask();
    });
    // The body has no co_await or co_return, so this is an ordinary function and the error is
    // thrown out of the call itself instead of arriving in a returned task.
    NotificationManager::AddAwaitableListener(bob, "Reward", [this](NotificationPtr) -> Runtime::Task<> {
        journal.push_back("second");
        throw std::runtime_error("second failed");
    });
    NotificationManager::AddAwaitableListener(bob, "Reward", [this](NotificationPtr) {
        journal.push_back("third");
        return Runtime::CompletedTask();
    });
    // The awaitable channel reaches neither global listeners nor observers nor the data event.
    NotificationManager::AddObserver(alice, Record("global"));
    NotificationManager::AddObserver("Reward", alice, Record("named"));
    // Set so that the task is also seen waiting for the data event, after all listeners are
    // through.
    objectives->gateAwaitable = true;

    // Works without a shared instance.
    auto withData = NotificationManager::PostAwaitableNotification(Tarnwick::Notification::Create("Reward", "coins", 5));
    EXPECT_EQ(journal, (Strings{"first:Reward"}));
    EXPECT_FALSE(withData.IsCompleted()) << "held at a listener that has not completed";

    // SetResult continues the chain inside this call: the second listener fails and is logged, the
    // third still runs, and no frame loop is involved.
    firstGate.SetResult();
    EXPECT_EQ(journal, (Strings{"first:Reward", "second", "third"}));
    EXPECT_EQ(Messages("Notification"), (Strings{"[Exception] second failed"}));
    EXPECT_EQ(objectives->awaitableEvents, (Strings{"Reward"}));
    EXPECT_FALSE(withData.IsCompleted()) << "then awaits the awaitable data event";
    objectives->awaitableGate.SetResult();
    EXPECT_TRUE(withData.IsCompletedSuccessfully());

    // Without data there is no data event.
    journal.clear();
    NotificationManager::RemoveAwaitableListener(alice, "Reward");
    auto withoutData = NotificationManager::PostAwaitableNotification(std::make_shared<Tarnwick::Notification>(nullptr, "Reward"));
    EXPECT_TRUE(withoutData.IsCompletedSuccessfully());
    EXPECT_EQ(journal, (Strings{"second", "third"}));
    EXPECT_EQ(objectives->awaitableEvents.size(), 1u);
    // Posting on the awaitable channel does not touch the crash key, which has been unset since
    // SetUp.
    EXPECT_EQ(CrashReporter::GetCustomKey("LastPostedNotification"), std::nullopt);

    NotificationManager::RemoveAllAwaitableListener(bob);
    journal.clear();
    EXPECT_TRUE(NotificationManager::PostAwaitableNotification(std::make_shared<Tarnwick::Notification>(nullptr, "Reward"))
                    .IsCompletedSuccessfully());
    EXPECT_TRUE(journal.empty());

    // A null notification gives a failed task and not an exception from the call.
    EXPECT_TRUE(NotificationManager::PostAwaitableNotification(nullptr).IsFaulted());
}

TEST_F(NotificationBusTest, AwaitableListenerWhoseOwnerIsGoneIsSkipped) {
    NotificationManager::AddAwaitableListener(alice, "Reward", [this](NotificationPtr) {
        journal.push_back("alice");
        // Releases Bob while the chain is running; his listener is checked for a living owner when
        // its turn comes and the post still succeeds.
        bob.reset();
        return Runtime::CompletedTask();
    });
    NotificationManager::AddAwaitableListener(bob, "Reward", [this](NotificationPtr) {
        journal.push_back("bob");
        return Runtime::CompletedTask();
    });
    EXPECT_TRUE(NotificationManager::PostAwaitableNotification(std::make_shared<Tarnwick::Notification>(nullptr, "Reward"))
                    .IsCompletedSuccessfully());
    EXPECT_EQ(journal, (Strings{"alice"}));
}

TEST_F(NotificationBusTest, LoopCheckerRefusesTheFourthNestedDelivery) {
    auto bus = StartBus();
    auto checker = std::make_shared<NotificationManager::LoopCheckerNotificationDeliveryDelegate>();
    bus->SetNotificationDeliveryDelegate(checker);
    int calls = 0;
    // Posts its own name again, which would recurse without end if the delegate did not stop it.
    NotificationManager::AddObserver("Echo", alice, [&](const NotificationPtr&) {
        ++calls;
        NotificationManager::Post("Echo");
    });

    NotificationManager::Post("Echo");
    // Deliveries one to three reach the observer; the post made from the third is the fourth level
    // and is refused with one error.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Messages("Notification"),
              (Strings{"[Error] event Echo has looped 4 times at Step 3, too many times! Likely infinite loop, exiting out"}));
    // Back at 0 once the nested deliveries have unwound, so the next outermost post again gets
    // three calls: 3 + 3 = 6.
    EXPECT_EQ(checker->Steps(), 0);

    // The count starts afresh with the next outermost post.
    NotificationManager::Post("Echo");
    EXPECT_EQ(calls, 6);
}

TEST_F(NotificationBusTest, VerboseLinesOnlyWhenDebugEnabled) {
    auto bus = StartBus();
    NotificationManager::AddObserver("Deal", alice, Record("quiet"));
    NotificationManager::Post("Quiet");
    EXPECT_TRUE(Messages("Notification").empty());

    // A switch of this bus, separate from the forced debug mode of SetUp: with that mode on and
    // this one off, the calls above stayed silent.
    bus->debugEnabled = true;
    NotificationManager::AddObserver("Deal", alice, Record("alice"));
    NotificationManager::AddObserver("Deal", Record("free"));
    NotificationManager::Post("Nobody");
    NotificationManager::RemoveObserver(bob, "Deal");
    NotificationManager::RemoveObserver(alice);
    // null stands for the free callback without owner. The line about Bob appears although he had
    // nothing registered, and the 2 counts both of Alice's registrations, the quiet one included.
    EXPECT_EQ(Messages("Notification"),
              (Strings{"AddObserver: Observer:Deal", "AddObserver: null:Deal", "[Warning] No event found: Nobody",
                       "removing observer: Observer for Deal", "Removing 2 listeners for event Deal"}));
}

}  // namespace
