/*
 * Drives the inventory through adds, removals, loads and rewarded videos, and compares what it
 * holds with the events it reports and the text that reaches the store. The fixture wires a real
 * Inventory and InventoryPrefsStorage to an in-memory key-value store, a scripted ad manager and
 * an objective system that records events. Loads and videos are tasks, so the tests run a frame
 * loop until they end. Restarts are played by building a new storage and inventory over the same
 * store. The last test covers the dummy storage by itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/values/Inventory.h"
#include "rules/values/InventoryDummyStorage.h"
#include "rules/values/InventoryPrefsStorage.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/TimeSpan.h"
#include "services/ads/IAdManager.h"

namespace InventoryTests {

using Tarnwick::Context;
using Tarnwick::InventoryItem;
using Items = std::vector<InventoryItem>;

// The ad manager as the inventory sees it: how the next load ends and how the video ends, as the test
// sets them, and what the inventory asked for. A manager that never becomes ready ends the load
// cancelled, as the game's does when its time runs out.
class ScriptedAdManager final : public Tarnwick::Ads::IAdManager {
public:
    enum class Load { Loaded, NoVideo, NeverReady };
    struct Request {
        Runtime::TimeSpan timeout;
        bool showLoadingWidget = false;
        friend bool operator==(const Request&, const Request&) = default;
    };
    // An arbitrary value that the tests look for in the recorded requests, to show that the
    // inventory passes on RvTimeout.
    static constexpr Runtime::TimeSpan Timeout = Runtime::TimeSpan::FromTicks(7 * Runtime::TimeSpan::TicksPerSecond);

    Load load = Load::NeverReady;
    bool watchedToEnd = true;
    std::vector<Request> loads;
    int shows = 0;

    Runtime::TimeSpan RvTimeout() const override { return Timeout; }
    Runtime::Task<bool> LoadRewardedVideoAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget) override {
        // Recorded before the outcome is decided, so a load that ends cancelled is counted as
        // well.
        loads.push_back({timeout, showLoadingWidget});
        // The function is a coroutine because of its co_return, so this exception ends up in the
        // returned task and is not thrown at the caller.
        if (load == Load::NeverReady) throw Runtime::OperationCanceledError();
        co_return load == Load::Loaded;
    }
    Runtime::Task<bool> ShowRewardedVideo() override {
        // Counts videos started, including those closed before their end.
        ++shows;
        co_return watchedToEnd;
    }
};

// Writes down every data event with a copy of its context.
class RecordingObjectives final : public Tarnwick::IObjectiveSystem {
public:
    struct Event {
        std::string name;
        Context context;
    };
    std::vector<Event> events;

    void DataEvent(std::string_view name, const Tarnwick::ContextPtr& context) override {
        // The context is copied because the caller may change or drop its own after the call; a
        // null one is recorded as empty.
        events.push_back({std::string(name), context ? *context : Context{}});
    }
    Runtime::Task<> DataEventAwaitable(std::string name, Tarnwick::ContextPtr context) override {
        // Both ways of reporting feed the same list, so the tests see one sequence of events
        // whichever the inventory uses.
        DataEvent(name, context);
        co_return;
    }

    // Being noreturn, it lets the overrides below leave out a return value; a call to one of them
    // ends in an exception and so can't pass unnoticed.
    [[noreturn]] static void Unused() { throw std::logic_error("not used by the inventory"); }
    std::shared_ptr<Tarnwick::ObjectiveInstance> RegisterObjective(const Tarnwick::IObjectiveProvider&,
                                                                   const Tarnwick::TriggerData&, std::string_view) override {
        Unused();
    }
    std::shared_ptr<Tarnwick::ObjectiveInstance> RegisterObjective(const Tarnwick::IObjectiveProvider&, std::string_view,
                                                                   std::string_view) override {
        Unused();
    }
    std::shared_ptr<Tarnwick::ObjectiveInstance> RegisterAwaitableObjective(const Tarnwick::IObjectiveProvider&,
                                                                            const Tarnwick::TriggerData&,
                                                                            std::string_view) override {
        Unused();
    }
    std::shared_ptr<Tarnwick::ObjectiveInstance> RegisterAwaitableObjective(const Tarnwick::IObjectiveProvider&,
                                                                            std::string_view, std::string_view) override {
        Unused();
    }
    std::int32_t GetLimitedTimesTriggered(const Tarnwick::TriggerData&) override { Unused(); }
    void RegisterObjective(std::shared_ptr<Tarnwick::ObjectiveInstance>) override { Unused(); }
    void UnregisterObjective(const std::shared_ptr<Tarnwick::ObjectiveInstance>&) override { Unused(); }
    void RegisterProvider(std::shared_ptr<Tarnwick::IObjectiveProvider>, std::function<void()>) override { Unused(); }
    void UnregisterProvider(std::string_view) override { Unused(); }
    std::vector<std::shared_ptr<Tarnwick::ObjectiveInstance>> GetAllRegistered(const Tarnwick::IObjectiveProvider*) override {
        Unused();
    }
    Runtime::Task<> LoadFromStorage() override { Unused(); }
};

std::int64_t Long(const Context& context, std::string_view key) {
    std::int64_t value = 0;
    // A failed EXPECT doesn't stop the test, so a missing or unsuitable value is reported with its
    // key and 0 is returned.
    EXPECT_TRUE(context.TryGetAs(key, value)) << "no " << key;
    return value;
}

class InventoryTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration and _previousStore comes last, so the
    // swap happens when store exists but also after storage and inventory were built. Declared
    // above store, it would pass on a pointer that isn't built yet.
    InventoryTest() : _previousStore(Runtime::KeyValueStore::SetShared(store)) {
        Tarnwick::ProcessState::ResetForTests();
        // Installed after the reset, so that the reset can't discard it. It gets the same
        // recording objectives as the inventory, and whatever it reports there joins the same
        // list.
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(debug, objectives));
    }
    ~InventoryTest() override {
        // The reset runs while the test's store is still the shared one; the earlier store comes
        // back only after it.
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(_previousStore);
    }

    // Gives up without a word when the frames run out, so a caller that depends on the end of the
    // task has to check it afterwards.
    void RunUntilDone(const Runtime::Task<>& task, int maxFrames = 1000) {
        // Parsing runs on a worker: it gets real time between frames.
        loop.RunUntil(
            [&] {
                if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::microseconds(200));
                return task.IsCompleted();
            },
            maxFrames);
    }
    // Stores the text, then loads it into the storage and the inventory.
    void LoadStored(std::string text) {
        store->SetString("localInventory", std::move(text));
        auto load = inventory->LoadFromStorage("Local Only");
        RunUntilDone(load);
        // Leaves just this helper when it fails, not the calling test, which runs on with the
        // failure recorded.
        ASSERT_TRUE(load.IsCompletedSuccessfully());
        // Drops the events of the load, so that tests can count from the first change they make
        // themselves.
        objectives->events.clear();
    }
    // The inventory's lists as the storage's map, to compare the two.
    Tarnwick::InventoryItemsByType Memory() {
        Tarnwick::InventoryItemsByType byType;
        // Groups by type and keeps the order within each list. A type without entries gets no key,
        // so a comparison with the storage also fails if the storage holds an empty list for it.
        for (const auto& item : inventory->GetAll()) byType[item.type].push_back(item);
        return byType;
    }
    std::string StoredText() {
        // Pending changes reach the store through this save; without it the text read below could
        // be older than the inventory. One test calls StoredText for this effect alone.
        Tarnwick::PrefsManager::InternalSave();
        return store->GetString("localInventory", "<none>");
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& event : objectives->events) names.push_back(event.name);
        return names;
    }

    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<RecordingObjectives> objectives = std::make_shared<RecordingObjectives>();
    std::shared_ptr<Tarnwick::InventoryPrefsStorage> storage = std::make_shared<Tarnwick::InventoryPrefsStorage>();
    std::shared_ptr<ScriptedAdManager> ads = std::make_shared<ScriptedAdManager>();
    // Declared after storage, objectives and ads because its initializer uses all three.
    std::shared_ptr<Tarnwick::Inventory> inventory = std::make_shared<Tarnwick::Inventory>(storage, objectives, ads);

private:
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
};

TEST_F(InventoryTest, AddAndRemoveReportEachChangeToTheObjectivesAndTheBus) {
    LoadStored("{}");

    EXPECT_EQ(inventory->Add("hotHand", 100), (InventoryItem{"hotHand", 100}));
    EXPECT_EQ(inventory->Add("hotHand", 50), (InventoryItem{"hotHand", 150}));
    // With 150 held, removing 200 fails as a whole: the result carries -1, the amount stays and no
    // event is sent. The four calls therefore give six events, two for each of the three that
    // succeed.
    EXPECT_EQ(inventory->Remove("hotHand", 200), (InventoryItem{"Not Enough Of hotHand", -1}));
    EXPECT_EQ(inventory->Remove("hotHand", 150), (InventoryItem{"hotHand", 0}));

    EXPECT_EQ(EventNames(), (std::vector<std::string>{"InventoryAdded", "InventoryUpdated", "InventoryAdded",
                                                      "InventoryUpdated", "InventoryRemoved", "InventoryUpdated"}));
    // With two events to a change, index 2 opens the second add and index 4 the removal. The
    // amount is the size of the change, positive for a removal too, and itemAmount is the total
    // after it: 50 and 150, then 150 and 0.
    const auto& secondAdd = objectives->events[2].context;
    EXPECT_EQ(Long(secondAdd, "amount"), 50);
    EXPECT_EQ(Long(secondAdd, "itemAmount"), 150);
    EXPECT_EQ(secondAdd.Get("itemType").AsStringView(), "hotHand");
    // Asks for the held type itself, since a reader of the event may depend on getting a 64-bit
    // number.
    EXPECT_TRUE(secondAdd.Get("amount").Is<std::int64_t>());
    const auto& removal = objectives->events[4].context;
    EXPECT_EQ(Long(removal, "amount"), 150);
    EXPECT_EQ(Long(removal, "itemAmount"), 0);
    // Removing everything leaves an entry with amount 0 in the list, so the type still counts as
    // contained.
    EXPECT_TRUE(inventory->IsItemContain("hotHand"));
    EXPECT_EQ(inventory->GetAllOfType("hotHand"), (Items{{"hotHand", 0}}));
}

TEST_F(InventoryTest, ReadsOfATypeNeverAdded) {
    // The order of these reads matters: the type is unknown at first and counts as contained by
    // the last check, though nothing was added, so a read in between has registered it.
    EXPECT_FALSE(inventory->IsItemContain("coins"));
    EXPECT_TRUE(inventory->GetAllOfType("coins").empty());
    EXPECT_EQ(inventory->GetCurrentAmount("coins"), 0);
    EXPECT_TRUE(inventory->IsItemContain("coins"));
    // Starts at -1 so that the 0 checked below must have been written by CanAdd.
    std::int64_t overflow = -1;
    EXPECT_TRUE(inventory->CanAdd("coins", INT64_MAX, overflow));
    EXPECT_EQ(overflow, 0);
}

TEST_F(InventoryTest, NegativeAmountsAreRejectedAndChangeNothing) {
    LoadStored(R"({"coins":[{"type":"coins","amount":10}]})");
    const std::string before = StoredText();

    EXPECT_THROW(inventory->Add("coins", -5), std::invalid_argument);
    EXPECT_THROW(inventory->Remove("coins", -5), std::invalid_argument);
    // The query answers false where the two changes throw.
    EXPECT_FALSE(inventory->CanAfford("coins", -5));

    EXPECT_EQ(inventory->GetCurrentAmount("coins"), 10);
    EXPECT_TRUE(objectives->events.empty());
    EXPECT_EQ(StoredText(), before);
}

// A list of two entries, as older stored inventories hold them.
constexpr const char* SpreadList = R"({"hotHand":[{"type":"hotHand","amount":30},{"type":"hotHand","amount":40}]})";

struct RemoveCase {
    std::int64_t amount;
    // An empty list can stand for failure because a successful removal keeps its entries, even
    // when all of them drop to 0.
    Items after;  // empty: the removal fails
    friend void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.amount; }
};

class InventoryRemoveTest : public InventoryTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(InventoryRemoveTest, RemoveSucceedsExactlyWhenCanAffordSaysSoAndStorageMirrorsIt) {
    const auto& c = GetParam();
    LoadStored(SpreadList);
    EXPECT_EQ(inventory->GetCurrentAmount("hotHand"), 70);
    // Asked before the removal, which changes the amounts that the answer depends on.
    const bool affordable = inventory->CanAfford("hotHand", c.amount);

    const InventoryItem result = inventory->Remove("hotHand", c.amount);

    EXPECT_EQ(affordable, result.amount != -1);
    EXPECT_EQ(affordable, !c.after.empty());
    EXPECT_EQ(inventory->GetAllOfType("hotHand"), c.after.empty() ? (Items{{"hotHand", 30}, {"hotHand", 40}}) : c.after);
    // The storage learns of changes entry by entry, so this comparison would show a removal booked
    // to the wrong position in the list even if the total were right.
    EXPECT_EQ(storage->Items(), Memory());

    // And the next run reads back exactly the same lists.
    StoredText();
    auto reloaded = std::make_shared<Tarnwick::InventoryPrefsStorage>();
    // Replaces the inventory but leaves the old storage in its member, so that the lists read back
    // can be compared with those held before the restart.
    inventory = std::make_shared<Tarnwick::Inventory>(reloaded, objectives, ads);
    auto load = inventory->LoadFromStorage("Local Only");
    RunUntilDone(load);
    EXPECT_EQ(reloaded->Items(), storage->Items());
    EXPECT_EQ(Memory(), storage->Items());
}

// The first entry that covers the whole amount pays alone: 35 skips the 30 and takes 40 down to 5,
// while 30 empties the first entry. If no entry is large enough, they are drained in order: 50
// takes 30 from the first and 20 from the second, leaving 0 and 20. The total of 70 can still be
// removed and leaves two zeros, but 71 fails and changes nothing.
INSTANTIATE_TEST_SUITE_P(Amounts, InventoryRemoveTest,
                         ::testing::Values(RemoveCase{0, {{"hotHand", 30}, {"hotHand", 40}}},
                                           RemoveCase{30, {{"hotHand", 0}, {"hotHand", 40}}},
                                           RemoveCase{35, {{"hotHand", 30}, {"hotHand", 5}}},
                                           RemoveCase{50, {{"hotHand", 0}, {"hotHand", 20}}},
                                           RemoveCase{70, {{"hotHand", 0}, {"hotHand", 0}}},
                                           RemoveCase{71, {}}));

TEST_F(InventoryTest, RemovingFromATypeWithoutEntries) {
    EXPECT_FALSE(inventory->CanAfford("coins", 1));
    EXPECT_EQ(inventory->Remove("coins", 1), (InventoryItem{"Not Enough Of coins", -1}));
    EXPECT_TRUE(objectives->events.empty());
    // Zero is affordable even without an entry, and removing it succeeds with amount 0 instead of
    // the -1 of a failure.
    EXPECT_TRUE(inventory->CanAfford("coins", 0));
    EXPECT_EQ(inventory->Remove("coins", 0), (InventoryItem{"coins", 0}));
}

TEST_F(InventoryTest, ChangesBeforeTheLoadAreKeptAndNeverOverwriteTheStoredInventory) {
    const std::string stored = R"({"coins":[{"type":"coins","amount":10}],"hotHand":[{"type":"hotHand","amount":2}]})";
    store->SetString("localInventory", stored);
    inventory->Add("coins", 5);
    inventory->Add("gems", 1);
    // Writing now would replace the stored text with the two early additions and lose hotHand, so
    // the store must be unchanged until the load has merged them.
    EXPECT_EQ(StoredText(), stored);

    auto load = inventory->LoadFromStorage("Local Only");
    RunUntilDone(load);

    ASSERT_TRUE(load.IsCompletedSuccessfully());
    // The stored 10 and the early 5 add up; gems comes from the early change alone and hotHand
    // from the store alone.
    EXPECT_EQ(inventory->GetCurrentAmount("coins"), 15);
    EXPECT_EQ(inventory->GetCurrentAmount("gems"), 1);
    EXPECT_EQ(inventory->GetCurrentAmount("hotHand"), 2);
    EXPECT_EQ(StoredText(),
              R"({"coins":[{"type":"coins","amount":15}],"gems":[{"type":"gems","amount":1}],"hotHand":[{"type":"hotHand","amount":2}]})");
}

// The whole inventory is written by its first change, so an unreadable one is kept aside before the
// game goes on without it; the next start reads what this one wrote, and the copy stays.
TEST_F(InventoryTest, AnUnreadableStoredInventoryIsKeptAsideAndTheGameGoesOnWithoutIt) {
    // The storages below are built without a logger, so their error is picked up through the
    // service container.
    services.container->AddService<IDebug>(debug);
    // Ranges from broken syntax to valid JSON of the wrong shape, a number beyond the range of a
    // double, text after a complete document and an entry that isn't text at all.
    const Runtime::KeyValue damages[] = {
        std::string("{broken"),
        std::string(""),
        std::string("[]"),
        std::string(R"({"coins":[{"type":"coins","amount":"ten"}]})"),
        std::string(R"({"coins":[{"type":"coins","amount":1e400}]})"),
        std::string(R"({"coins":[{"type":"coins","amount":10}]} trailing)"),
        std::int32_t{10},
    };
    for (const Runtime::KeyValue& damage : damages) {
        SCOPED_TRACE(std::holds_alternative<std::string>(damage) ? std::get<std::string>(damage) : "a number");
        // Clears the copy kept by the previous case along with its entry; the log is emptied too,
        // so that exactly one error can be expected.
        store->DeleteAll();
        store->Set("localInventory", damage);
        debug->lines.clear();
        auto firstStorage = std::make_shared<Tarnwick::InventoryPrefsStorage>();
        Tarnwick::Inventory first(firstStorage, objectives, ads);
        first.Add("gems", 2);  // before the load: held back, then kept

        auto load = first.LoadFromStorage("Local Only");
        RunUntilDone(load);
        ASSERT_TRUE(load.IsCompletedSuccessfully());
        EXPECT_EQ(first.GetAll(), (Items{{"gems", 2}}));
        // Compares whole values including their type, so the stored number must be kept as a
        // number and not as text.
        EXPECT_EQ(store->Find("localInventory.unreadable"), damage) << "kept as it was";
        ASSERT_EQ(debug->Texts("error").size(), 1u);
        EXPECT_NE(debug->Texts("error")[0].find("[localInventory.unreadable]"), std::string::npos);
        EXPECT_EQ(debug->Errors()[0].category, "Inventory");

        // The first change after the load writes the whole inventory, which brings the gems held
        // back earlier into the stored text as well.
        first.Add("coins", 5);
        EXPECT_EQ(StoredText(), R"({"coins":[{"type":"coins","amount":5}],"gems":[{"type":"gems","amount":2}]})");
        EXPECT_EQ(store->Find("localInventory.unreadable"), damage);

        auto secondStorage = std::make_shared<Tarnwick::InventoryPrefsStorage>();
        Tarnwick::Inventory second(secondStorage, objectives, ads);
        auto reload = second.LoadFromStorage("Local Only");
        RunUntilDone(reload);
        ASSERT_TRUE(reload.IsCompletedSuccessfully());
        EXPECT_EQ(second.GetCurrentAmount("coins"), 5);
        EXPECT_EQ(second.GetCurrentAmount("gems"), 2);
        // The log wasn't cleared before the second start, so a count of one means that the reload
        // reported nothing new.
        EXPECT_EQ(debug->Texts("error").size(), 1u);
    }

    // Loaded again in the same run over a damaged entry, the inventory keeps what it had.
    store->DeleteAll();
    LoadStored(R"({"coins":[{"type":"coins","amount":10}]})");
    store->SetString("localInventory", "{broken again");
    auto load = inventory->LoadFromStorage("Local Only");
    RunUntilDone(load);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(inventory->GetCurrentAmount("coins"), 10);
    EXPECT_EQ(store->GetString("localInventory.unreadable"), "{broken again");
}

// One outcome of a rewarded video: how the load ends, whether the player watches to the end, and
// whether the item is granted. The name becomes part of the test's name, where GoogleTest accepts
// letters and digits.
struct RewardedVideoCase {
    const char* name;
    ScriptedAdManager::Load load;
    bool watchedToEnd;
    bool granted;
    friend void PrintTo(const RewardedVideoCase& c, std::ostream* os) { *os << c.name; }
};

class InventoryRewardedVideoTest : public InventoryTest, public ::testing::WithParamInterface<RewardedVideoCase> {};

TEST_P(InventoryRewardedVideoTest, WatchRvToAddGrantsOnlyForAVideoWatchedToItsEnd) {
    const auto& c = GetParam();
    LoadStored("{}");
    ads->load = c.load;
    ads->watchedToEnd = c.watchedToEnd;

    auto watch = inventory->WatchRvToAdd("hotHand", 3);
    RunUntilDone(watch, 1000);

    EXPECT_EQ(ads->loads, (std::vector<ScriptedAdManager::Request>{{ScriptedAdManager::Timeout, true}}))
        << "one load, given the manager's own time-out, with the loading widget";
    // Running out of time counts as a cancellation, not as success without a reward; a load that
    // ends without a video does complete successfully.
    if (c.load == ScriptedAdManager::Load::NeverReady) {
        EXPECT_TRUE(watch.IsCanceled());  // the ad manager never became ready within the time-out
        EXPECT_TRUE(watch.Exception());
    } else {
        EXPECT_TRUE(watch.IsCompletedSuccessfully());
    }
    EXPECT_EQ(inventory->GetCurrentAmount("hotHand"), c.granted ? 3 : 0);
    EXPECT_EQ(EventNames(), c.granted ? (std::vector<std::string>{"InventoryAdded", "InventoryUpdated"})
                                      : std::vector<std::string>{});
    // A video is started once after a successful load, even if it is then closed early, and not at
    // all otherwise.
    EXPECT_EQ(ads->shows, c.load == ScriptedAdManager::Load::Loaded ? 1 : 0);
}

// The two rows without a video still set watchedToEnd, so it must be the failed load that prevents
// the grant.
INSTANTIATE_TEST_SUITE_P(Outcomes, InventoryRewardedVideoTest,
                         ::testing::Values(RewardedVideoCase{"Watched", ScriptedAdManager::Load::Loaded, true, true},
                                           RewardedVideoCase{"ClosedEarly", ScriptedAdManager::Load::Loaded, false, false},
                                           RewardedVideoCase{"NoVideoInTime", ScriptedAdManager::Load::NoVideo, true, false},
                                           RewardedVideoCase{"AdsNeverReady", ScriptedAdManager::Load::NeverReady, true,
                                                             false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(InventoryTest, WatchRvToAddFinishesHalfASecondAfterTheVideo) {
    ads->load = ScriptedAdManager::Load::Loaded;
    auto watch = inventory->WatchRvToAdd("hotHand", 1);
    EXPECT_EQ(inventory->GetCurrentAmount("hotHand"), 1);  // granted at once, the pause follows
    // Frames last a sixtieth of a second here: 24 make 0.4 s, and the 12 below bring the total to
    // 36, or 0.6 s. The half second falls at frame 30, well clear of both checks.
    loop.RunFrames(24);                                    // 0.4 s
    EXPECT_FALSE(watch.IsCompleted());
    loop.RunFrames(12);
    EXPECT_TRUE(watch.IsCompletedSuccessfully());
}

TEST_F(InventoryTest, ANegativeRewardIsRefusedBeforeAnyVideo) {
    // A video is available, so the empty request list below can only come from the refusal. The
    // error is found in the returned task without running a frame.
    ads->load = ScriptedAdManager::Load::Loaded;
    auto watch = inventory->WatchRvToAdd("hotHand", -1);
    EXPECT_TRUE(watch.IsFaulted());
    EXPECT_TRUE(watch.Exception());
    EXPECT_TRUE(ads->loads.empty());
    EXPECT_EQ(ads->shows, 0);
}

TEST(InventoryDummyStorageTest, LogsWhatItPretendsToDo) {
    auto debug = std::make_shared<TestSupport::RecordingDebug>();
    Tarnwick::InventoryDummyStorage storage(debug);
    // The arguments are the type, the index in its list, the change and the player; the first line
    // expected below shows where each of them goes.
    storage.ItemChange("coins", 1, -5, "Local Only");
    storage.SaveAll();
    auto load = storage.Load("Local Only");
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(load.Result().empty());
    std::vector<std::string> written;
    // Joins category and text so that one comparison covers both, along with the order and number
    // of the lines.
    for (const auto& line : debug->lines) written.push_back(line.category + ": " + line.text);
    EXPECT_EQ(written, (std::vector<std::string>{
                                "InventoryDummyStorage: [coins] at index [1] for Player [Local Only] change: -5",
                                "InventoryDummyStorage: Pretend Saving Inventory! but not actually, cause we're just an empty dummy",
                                "InventoryDummyStorage: Dummy Inventory Storage loaded nothing! but it was successful ;)"}));
}

}  // namespace InventoryTests
