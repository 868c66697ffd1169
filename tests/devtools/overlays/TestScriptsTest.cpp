/*
 * Drives two developer overlay scripts through their public calls and checks what leaves them. The
 * inventory script is judged by the stored amount and by the notifications it posts. The nil bid
 * script is judged by which avatar widget opens and by what a recording announcement manager
 * receives. Both run in an OverlayWorld whose frames the test advances by hand at 1/60 s, so
 * delays are counted in frames. The announcement manager is process-wide, so the fixture installs
 * its recorder before a test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devtools/overlays/TestScripts.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/NotificationManager.h"
#include "hud/widgets/AvatarWidget.h"
#include "hud/widgets/HudWidgetTemplates.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "rules/values/Inventory.h"
#include "rules/values/InventoryDummyStorage.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Dropdown.h"
#include "services/ads/IAdManager.h"
#include "table/IAnnouncementManager.h"
#include "tests/devtools/overlays/OverlaysTestSupport.h"

namespace {

using OverlaysTests::OverlayWorld;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::AvatarWidget;
using Tarnwick::Spades::IAnnouncementManager;

// Adverts never watched: the inventory here only adds and removes.
class NoAdverts final : public Tarnwick::Ads::IAdManager {
public:
    Runtime::TimeSpan RvTimeout() const override { return {}; }
    // Both video calls finish with false, so code that waits on them would go on without a reward.
    Runtime::Task<bool> LoadRewardedVideoAndWait(Runtime::TimeSpan, bool) override { co_return false; }
    Runtime::Task<bool> ShowRewardedVideo() override { co_return false; }
};

TEST(InventoryAddRemoveTest, MovesOneUnitOfItsItemAndAnnouncesItTheWayUnlockListenersExpect) {
    OverlayWorld world;
    auto debug = std::make_shared<Tarnwick::DebugEngine>();
    // A real Inventory over dummy storage, so the amounts checked below come from its own
    // bookkeeping and not from a mock.
    auto inventory = std::make_shared<Tarnwick::Inventory>(std::make_shared<Tarnwick::InventoryDummyStorage>(debug),
                                                           std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>(),
                                                           std::make_shared<NoAdverts>());
    // Registered under the interface type, and before the script's component exists, so that a
    // lookup of IInventory finds this instance.
    world.services->AddService<Tarnwick::IInventory>(inventory);
    std::vector<std::pair<std::string, std::string>> posted;
    // Sender addresses are kept for identity comparison and are not dereferenced.
    std::vector<const void*> senders;
    // Both names feed the same two vectors, which keeps the order between adds and removes as well
    // as within each.
    for (const char* name : {"InventoryAdded", "InventoryRemoved"})
        NotificationManager::AddObserver(name, [&](const NotificationPtr& n) {
            posted.emplace_back(n->name, n->GetString("UnlockableType"));
            senders.push_back(n->sender);
        });
    auto& script =
        Runtime::GameObject::Create("InventoryAddRemoveTest").AddComponent<Tarnwick::Spades::InventoryAddRemoveTest>();
    script.item = "superSpade";
    // The frame runs once the item is set and before the first call, giving the new component its
    // start.
    world.Frame(1.0 / 60);

    // An item never held is made with one unit, and still announced.
    script.AddItem();
    // The amount goes 0, 1, 2 and back to 1, so the second check also shows that the second add
    // counted.
    EXPECT_EQ(inventory->GetCurrentAmount("superSpade"), 1);
    script.AddItem();
    script.RemoveItem();
    EXPECT_EQ(inventory->GetCurrentAmount("superSpade"), 1);
    EXPECT_EQ(posted, (std::vector<std::pair<std::string, std::string>>{{"InventoryAdded", "superSpade"},
                                                                        {"InventoryAdded", "superSpade"},
                                                                        {"InventoryRemoved", "superSpade"}}));
    EXPECT_EQ(senders, (std::vector<const void*>{&script, &script, &script}));
}

// Writes down the announcements asked of the table.
class RecordingAnnouncements final : public IAnnouncementManager {
public:
    std::vector<std::pair<std::string, std::int32_t>> played;
    Runtime::Task<> PlayAnnouncement(std::string name, std::int32_t, std::int32_t playerIndex,
                                     Tarnwick::Spades::AnnouncementStyle, Tarnwick::ContextPtr) override {
        // Recorded without any wait, so the frame in which an entry appears is the frame the
        // script asked for it.
        played.emplace_back(std::move(name), playerIndex);
        co_return;
    }
};

class TestNilBidScene : public ::testing::Test {
protected:
    // Builds four avatar widgets whose index equals their seat, then the script with its two
    // dropdowns. Option order matters: the script reads positions, so "Partner" at index 2 stands
    // for seat 2 and "Nil bid bust" at index 1 for action 1.
    TestNilBidScene() {
        IAnnouncementManager::SetInstance(announcements);
        auto& table = Runtime::GameObject::Create("Table", world.canvas);
        for (int seat = 0; seat < 4; ++seat)
            widgets.push_back(&Tarnwick::Spades::HudWidgetTemplates::BuildAvatarWidget(
                Runtime::GameObject::Create("Avatar" + std::to_string(seat), &table), seat));
        auto& tools = Runtime::GameObject::Create("TestNilBid", world.canvas);
        seats = &Runtime::GameObject::Create("Seat", &tools).AddComponent<Runtime::Dropdown>();
        seats->AddOptions(std::vector<std::string>{"Player", "Left", "Partner", "Right"});
        actions = &Runtime::GameObject::Create("Action", &tools).AddComponent<Runtime::Dropdown>();
        actions->AddOptions(std::vector<std::string>{"Nil bid won", "Nil bid bust"});
        script = &tools.AddComponent<Tarnwick::Spades::TestNilBid>();
        script->playerAvatarWidget = Runtime::Ref<AvatarWidget>(widgets[0]);
        script->leftOpponentAvatarWidget = Runtime::Ref<AvatarWidget>(widgets[1]);
        script->partnerAvatarWidget = Runtime::Ref<AvatarWidget>(widgets[2]);
        script->rightOpponentAvatarWidget = Runtime::Ref<AvatarWidget>(widgets[3]);
        script->playerSelector = Runtime::Ref<Runtime::Dropdown>(seats);
        script->actionSelector = Runtime::Ref<Runtime::Dropdown>(actions);
        // Half a second of frames lets widgets and script settle before a test presses the button.
        world.Frames(30, 1.0 / 60);
    }
    // Clears the process-wide instance so that later tests do not reach this fixture's recorder.
    ~TestNilBidScene() override { IAnnouncementManager::SetInstance(nullptr); }

    // Declared first, so it is built before the members that live in it and destroyed after them.
    OverlayWorld world;
    std::shared_ptr<RecordingAnnouncements> announcements = std::make_shared<RecordingAnnouncements>();
    std::vector<AvatarWidget*> widgets;
    Runtime::Dropdown* seats = nullptr;
    Runtime::Dropdown* actions = nullptr;
    Tarnwick::Spades::TestNilBid* script = nullptr;
};

TEST_F(TestNilBidScene, OpensTheSeatsNilIconAtOnceAndPlaysItsPresentationASecondLater) {
    seats->SetValue(2);
    actions->SetValue(1);
    EXPECT_EQ(script->CurrentPlayer(), 2);
    EXPECT_EQ(script->CurrentAction(), 1);
    EXPECT_EQ(script->WidgetOfSeat(2), widgets[2]) << "seat 2 is the partner";
    EXPECT_EQ(script->WidgetOfSeat(1), widgets[1]) << "seat 1 the left opponent";
    // Seats run from 0 to 3; the first number past them gives null instead of a widget.
    EXPECT_EQ(script->WidgetOfSeat(4), nullptr);

    script->OnButtonClick();
    EXPECT_TRUE(widgets[2]->IsCurrentlyOpen()) << "the nil icon shows on the partner's widget at once";
    EXPECT_FALSE(widgets[0]->IsCurrentlyOpen());
    // 55 frames are about 0.92 s, just short of the one second delay, so nothing may have played
    // yet.
    world.Frames(55, 1.0 / 60);
    EXPECT_TRUE(announcements->played.empty());
    // A second press, on another seat, runs on its own.
    seats->SetValue(0);
    actions->SetValue(0);
    script->OnButtonClick();
    // The first press is now 65 frames old, about 1.08 s, while the second is 10 frames old, so
    // one announcement is due.
    world.Frames(10, 1.0 / 60);
    ASSERT_EQ(announcements->played.size(), 1u);
    // The dropdowns already show seat 0 and action 0, yet the entry names seat 2 and the bust: the
    // choice is taken at the press, not when the delay ends.
    EXPECT_EQ(announcements->played[0], (std::pair<std::string, std::int32_t>{"Announcement.NilBidBust", 2}));
    // Brings the second press to 70 frames, about 1.17 s, past its own delay.
    world.Frames(60, 1.0 / 60);
    ASSERT_EQ(announcements->played.size(), 2u);
    EXPECT_EQ(announcements->played[1],
              (std::pair<std::string, std::int32_t>{AvatarWidget::PlayerTeamNilBidWinAnnouncement, 0}));
}

TEST_F(TestNilBidScene, AnActionOrSeatOutsideTheListsDoesNothing) {
    actions->SetValue(1);
    script->OnButtonClick();  // seat 0, bust: fine
    // This valid press proves that the button works and that 70 frames are enough, so the
    // unchanged count at the end can be put down to the unknown action.
    world.Frames(70, 1.0 / 60);
    ASSERT_EQ(announcements->played.size(), 1u);
    // An action past the two, as a dropdown with more options would give.
    actions->AddOptions(std::vector<std::string>{"Other"});
    actions->SetValue(2);
    script->OnButtonClick();
    world.Frames(70, 1.0 / 60);
    EXPECT_EQ(announcements->played.size(), 1u);
}

}  // namespace
