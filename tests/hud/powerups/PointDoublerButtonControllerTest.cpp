/*
 * Tests the point doubler's offer from its first frame to its use, with its tutorial and reminder.
 * A test sets inventory, score and settings in a DoublerWorld, calls Make, which answers the
 * condition rows and wires the controller, and runs a frame so that the controller starts. From
 * there taps, posted notifications and frames of a manual clock drive it, and the requests it
 * posts, the state of its objects and the recorded statistics judge it. Services, model and bus
 * are global, so each world installs its own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/pointer/FakeUIPointerManager.h"
#include "foundation/core/Context.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "hud/powerups/PointDoublerButtonController.h"
#include "hud/powerups/PointDoublerMultiplierButtonBehavior.h"
#include "hud/powerups/PointDoublerStaticButtonBehavior.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"
#include "table/layout/LayersManager.h"
#include "table/model/UIHelper.h"
#include "table/powerups/TimedButtonController.h"
#include "table/powerups/TimedMultiplierButton.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/rules/objectives/ActionTestSupport.h"
#include "tests/runtime/core/LogCapture.h"
#include "ui/toasts/GenericToastPopup.h"
#include "ui/toasts/ToastTemplates.h"

namespace PointDoublerTests {
namespace {

using namespace Tarnwick::Spades;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;
using Controller = PointDoublerButtonController;

// Answers each condition row by name; a row it was not told of is false.
class NamedConditions final : public Tarnwick::IConditionSystem {
public:
    bool Evaluate(std::string_view name, const Tarnwick::Context&) override {
        const auto found = answers.find(name);
        return found != answers.end() && found->second;
    }
    // The overloads that take lists or condition data answer false whatever the map holds, so only
    // a lookup by a single name can turn a version or the unlock on.
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { return false; }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { return false; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override { return false; }

    // The transparent comparator std::less<> lets Evaluate look up a string_view without building
    // a string from it.
    std::map<std::string, bool, std::less<>> answers;
};

// The context is used unchecked, so this is only for requests that carry data.
template <class T>
T Read(const ContextPtr& context, const char* key) {
    return context->Get(key).ConvertTo<T>(key);
}

// The in-game model as far as the doubler reads it: the points of the player's team this round.
class RoundModel final : public IUIHelper {
public:
    TeamData playerTeamData() const override { return team; }
    TeamData team;
};

// The answers to the two version rows. They are independent of each other, so both or neither can
// be on; a test further down runs all four pairs.
struct Version {
    bool boost;
    bool multiplier;
};
constexpr Version BoostVersion{true, false};
constexpr Version MultiplierVersion{false, true};

// The point doubler's row as the round-over popup holds it, without the popup: the main button with its
// x2 badge, the countdown (5 s, default segments, no scale-in so that it starts filling at once) with its
// tap target, the next-round button, the score cells the tutorial lifts, the footer and a toast. Frames of
// 1/60 s; the bus's "PowerUpButtonPressed" requests are kept.
class DoublerWorld {
public:
    // The order matters: process state left by an earlier test is reset first, the container is
    // filled before it becomes the global one, and the new bus is installed before the observers
    // are added, as they would otherwise sit on the old bus.
    DoublerWorld() {
        Tarnwick::ProcessState::ResetForTests();
        services->AddService<Tarnwick::IInventory>(inventory);
        services->AddService<Tarnwick::Spades::IUIPointerManager>(
            std::make_shared<Tarnwick::Spades::Testing::FakeUIPointerManager>());
        services->AddService<Tarnwick::IStatistics>(statistics);
        services->AddService<Tarnwick::IConditionSystem>(conditions);
        services->AddService<IDebug>(debug);
        Tarnwick::GameSystems::SetContainer(services);
        // A gain by default, since a round without positive points gets no offer. A test that
        // wants another score sets it before Make.
        model->team.roundScore = 60;
        IUIHelper::SetInstance(model);
        NotificationManager::SetStatic(std::make_shared<NotificationManager>(debug, nullptr));
        loop.Scenes().CreateScene("Test");
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        canvas = &Runtime::GameObject::Create("Canvas");
        canvasHandle = canvas;
        canvas->AddComponent<Runtime::Canvas>();
        canvas->AddComponent<LayersManager>();
        // Two observers share the bus: this one keeps the data of the doubler's own requests, the
        // one below keeps the name of each post for Count.
        NotificationManager::AddObserver(Controller::PressedNotification, [this](const Tarnwick::NotificationPtr& n) {
            requests.push_back(n->data);
        });
        NotificationManager::AddObserver([this](const Tarnwick::NotificationPtr& n) { posted.push_back(n->name); });
    }
    // The objects are destroyed, and a frame is run to finish that, before the model, process
    // state and services they may use are taken away. The UIHelper exists only in the test that
    // creates one, and it lies outside the canvas, so it is looked up separately.
    ~DoublerWorld() {
        if (Runtime::GameObject* left = canvasHandle.Get()) Runtime::Destroy(*left);
        if (UIHelper* helper = UIHelper::Instance()) Runtime::Destroy(helper->GetGameObject());
        loop.RunFrames(1);
        IUIHelper::SetInstance(nullptr);
        Tarnwick::ProcessState::ResetForTests();
        Tarnwick::GameSystems::SetContainer(nullptr);
    }

    Controller& Make(Version version, bool unlocked = true) {
        // Assigning the whole map drops earlier answers. It happens before the controller wakes,
        // so the rows are already right when the version is chosen.
        conditions->answers = {{Controller::BoostVersionCondition, version.boost},
                               {Controller::MultiplierVersionCondition, version.multiplier},
                               {Controller::UnlockedCondition, unlocked}};
        // Lives to the end of Make, so no Awake runs until the fields below are wired. Start is
        // still to come, which is why the tests run a frame after Make.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& row = Runtime::GameObject::Create("PointDoubler", canvas);
        auto& made = row.AddComponent<Controller>();
        controller = &made;
        // Reads the world's settings at the moment of the call, through the captured world, so the
        // world has to outlive the controller.
        made.settingsSource = [this] { return settings; };

        button = &Button(row, "PointDoublerButton", {-150, 0});
        made._button = *button;
        made._rvIcon = Badge(button->GetGameObject());
        auto& badge = Runtime::GameObject::Create("StaticMultiplier", &row);
        made._staticMultiplierBadge = badge;

        auto& countdownObject = Runtime::GameObject::Create("Countdown", &row);
        countdownObject.GetTransform().SetSizeDelta({160, 160});
        auto& fill = countdownObject.AddComponent<Runtime::Image>();
        fill.SetType(Runtime::Image::Type::Filled);
        multiplierButton = &countdownObject.AddComponent<Runtime::Button>();
        auto& label = Runtime::GameObject::Create("Label", &countdownObject);
        timedController = &countdownObject.AddComponent<TimedButtonController>();
        // The fill image is shared: the timed controller and the countdown component below both
        // point at the one Image on this object.
        timedController->targetImage = fill;
        timedController->multiplierTransform = label;
        timedController->multiplierText = label.AddComponent<Runtime::Text>();
        countdown = &countdownObject.AddComponent<TimedMultiplierButton>();
        countdown->targetImage = fill;
        countdown->timedButtonController = *timedController;
        countdown->enableTransitions = false;
        made._multiplierButton = *multiplierButton;
        made._multiplierRvIcon = Badge(countdownObject);
        made._timedMultiplierButton = *countdown;

        // The next-round button, the footer, the score cell and the toast hang on the canvas and
        // not on the row, so they are still there when a test destroys the controller's object.
        nextRound = &Button(*canvas, "NextRound", {0, -300});
        made._nextRoundButton = *nextRound;
        footer = &Runtime::GameObject::Create("Footer", canvas);
        made._footer = *footer;
        roundCell = &Runtime::GameObject::Create("RoundPoints", canvas);
        made._playerScoreTickerContainer = *roundCell;
        toast = &ToastTemplates::CreateToast(*canvas);
        made._pointDoublerToastController = *toast;
        return made;
    }

    // Rounds to the nearest frame of the 1/60 s clock: 0.35 s gives 21 frames, 3.6 s gives 216.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
    void Post(const std::string& name, ContextPtr data = nullptr) {
        NotificationManager::Post(nullptr, name, std::move(data));
    }
    // at() throws when there is no such request, so a missing tap ends the test instead of reading
    // past the vector.
    float Multiplier(std::size_t request) const { return Read<float>(requests.at(request), Controller::MultiplierKey); }
    float TimeToAction(std::size_t request) const {
        return Read<float>(requests.at(request), Controller::TimeToActionKey);
    }
    // Also checks that the two badges agree, so a call can fail a test by itself; the value
    // returned is that of the main button's badge.
    bool RvIconsShown() const {
        const bool main = controller->_rvIcon->GetGameObject().ActiveSelf();
        const bool countdownBadge = controller->_multiplierRvIcon->GetGameObject().ActiveSelf();
        EXPECT_EQ(main, countdownBadge) << "the two badges follow the same amount";
        return main;
    }
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& entry : posted) count += entry == name;
        return count;
    }

    std::shared_ptr<Tarnwick::ServiceLocatorContainer> services = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    std::shared_ptr<ActionTests::FakeInventory> inventory = std::make_shared<ActionTests::FakeInventory>();
    std::shared_ptr<ActionTests::RecordingStatistics> statistics = std::make_shared<ActionTests::RecordingStatistics>();
    std::shared_ptr<NamedConditions> conditions = std::make_shared<NamedConditions>();
    std::shared_ptr<RoundModel> model = std::make_shared<RoundModel>();
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    Runtime::FrameLoop loop;
    Runtime::GameObject* canvas = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Controller* controller = nullptr;
    Runtime::Button* button = nullptr;
    Runtime::Button* multiplierButton = nullptr;
    Runtime::Button* nextRound = nullptr;
    TimedMultiplierButton* countdown = nullptr;
    TimedButtonController* timedController = nullptr;
    Runtime::GameObject* footer = nullptr;
    Runtime::GameObject* roundCell = nullptr;
    GenericToastPopup* toast = nullptr;
    // Has to be set before the notification that reads it; the tests set it before Make.
    Controller::Settings settings;
    std::vector<ContextPtr> requests;
    std::vector<std::string> posted;

private:
    static Runtime::Button& Button(Runtime::GameObject& parent, const char* name, Runtime::Vector2 position) {
        auto& object = Runtime::GameObject::Create(name, &parent);
        object.GetTransform().SetAnchoredPosition(position);
        object.GetTransform().SetSizeDelta({400, 140});
        auto& image = object.AddComponent<Runtime::Image>();
        auto& made = object.AddComponent<Runtime::Button>();
        made.SetTargetGraphic(&image);
        return made;
    }
    static Runtime::Image& Badge(Runtime::GameObject& parent) {
        return Runtime::GameObject::Create("RvIcon", &parent).AddComponent<Runtime::Image>();
    }
};

// --- The offer ---

// The boost version doubles at any moment; the seconds left on the countdown still go with the request.
TEST(PointDoublerButtonControllerTest, TheBoostVersionOffersTwoWhateverTheCountdownShows) {
    DoublerWorld world;
    world.inventory->amounts["pointDoubler"] = 1;
    world.Make(BoostVersion);
    // The controller picks its behaviour when it starts, so there is none to look at before this
    // frame.
    world.loop.RunFrames(1);
    ASSERT_NE(dynamic_cast<PointDoublerStaticButtonBehavior*>(world.controller->Behavior()), nullptr);
    world.Seconds(2);
    // The countdown is in its 2x segment at 2 s. Forcing it to 3 makes the difference visible: an
    // offer taken from the countdown would send 3, the boost version still sends 2.
    world.timedController->SetCurrentMultiplier(3);
    world.button->Click();
    world.multiplierButton->Click();
    EXPECT_EQ(world.requests.size(), 1u) << "the unseen countdown takes no tap";
    // At 3 s the countdown has reached 1.5x, and the second request must again carry 2.
    world.Seconds(1);
    world.button->Click();

    ASSERT_EQ(world.requests.size(), 2u);
    for (std::size_t request : {0u, 1u}) {
        const ContextPtr& sent = world.requests[request];
        EXPECT_EQ(Read<std::string>(sent, Controller::ItemTypeKey), "pointDoubler");
        EXPECT_EQ(Read<std::int64_t>(sent, Controller::ItemAmountKey), 1) << "what the player holds";
        EXPECT_EQ(Read<std::string>(sent, Controller::ExecuteNameKey), "ExecuteImmediatePointDoublerPowerUp");
        EXPECT_FLOAT_EQ(world.Multiplier(request), 2.0f);
    }
    // The request carries the seconds left: 5 - 2 = 3 here and 5 - 3 = 2 below. The tolerance of
    // 0.05 s is three frames, room enough for the one frame run before the wait.
    EXPECT_NEAR(world.TimeToAction(0), 3.0f, 0.05f) << "2 s into a 5 s countdown";
    EXPECT_NEAR(world.TimeToAction(1), 2.0f, 0.05f);
}

// Default segments over 5 s: 3x, 2x from 1.25 s, 1.5x from 2.5 s, 1x from 3.75 s.
TEST(PointDoublerButtonControllerTest, TheMultiplierVersionOffersTheSegmentTheCountdownHasReached) {
    struct Case {
        double seconds;
        float multiplier;
        float timeToAction;
    };
    // The three moments lie well inside their segments, away from the changes at 1.25, 2.5 and
    // 3.75 s. The last figure is what remains of 5 s, so 0.5 s gives 4.5.
    for (const Case& c : {Case{0.5, 3.0f, 4.5f}, Case{2, 2.0f, 3.0f}, Case{3, 1.5f, 2.0f}}) {
        SCOPED_TRACE(c.seconds);
        DoublerWorld world;
        world.Make(MultiplierVersion);
        world.loop.RunFrames(1);
        ASSERT_NE(dynamic_cast<PointDoublerMultiplierButtonBehavior*>(world.controller->Behavior()), nullptr);
        // The frame already run counts towards the time, so one is taken off: for 0.5 s, 29 frames
        // follow the first and make 30.
        world.Seconds(c.seconds - 1.0 / 60);
        world.multiplierButton->Click();
        ASSERT_EQ(world.requests.size(), 1u);
        EXPECT_FLOAT_EQ(world.Multiplier(0), c.multiplier);
        EXPECT_NEAR(world.TimeToAction(0), c.timeToAction, 0.05f);
    }
}

// The popup's countdown scales in before its fill starts: a tap the moment it appears offers its first
// segment, never a multiplier of nothing that would take the round's points away.
TEST(PointDoublerButtonControllerTest, ATapTheMomentTheCountdownAppearsOffersItsFirstSegment) {
    for (bool mainButton : {true, false}) {
        SCOPED_TRACE(mainButton ? "the main button" : "the countdown");
        DoublerWorld world;
        world.Make(MultiplierVersion);
        // Make switches the scale-in off. It has to be switched back on before the first frame,
        // because that frame starts the countdown.
        world.countdown->enableTransitions = true;
        world.loop.RunFrames(1);
        // Guards the case itself: if the fill had already begun, the taps below would prove
        // nothing about the scale-in.
        ASSERT_FALSE(world.countdown->IsFilling()) << "still scaling in";
        (mainButton ? world.button : world.multiplierButton)->Click();
        ASSERT_EQ(world.requests.size(), 1u);
        EXPECT_FLOAT_EQ(world.Multiplier(0), 3.0f);
        EXPECT_EQ(world.timedController->multiplierText->GetText(), "3x") << "what the player sees";
    }
}

// Default segments: x1 from 3.75 s. An offer of x1 gains nothing, so it goes, and no tap asks for it.
TEST(PointDoublerButtonControllerTest, AtOnceTheOfferGoesAndATapAsksForNothing) {
    DoublerWorld world;
    world.Make(MultiplierVersion);
    world.loop.RunFrames(1);
    // With the frame before it this is about 3.62 s, just short of the x1 segment at 3.75 s. The
    // 0.3 s below bring it to about 3.92 s, just past it.
    world.Seconds(3.6);
    EXPECT_FALSE(world.controller->IsWithdrawn());
    world.Seconds(0.3);
    EXPECT_TRUE(world.controller->IsWithdrawn());
    EXPECT_FALSE(world.button->Interactable());
    EXPECT_FALSE(world.multiplierButton->Interactable());
    world.button->Click();
    world.multiplierButton->Click();
    EXPECT_TRUE(world.requests.empty());
    // The buttons are dead at once, but their scale takes some frames to reach 0, so it is read
    // only after this wait.
    world.Seconds(0.4);
    EXPECT_FLOAT_EQ(world.button->GetTransform().LocalScale().x, 0);
    EXPECT_FLOAT_EQ(world.countdown->GetTransform().LocalScale().x, 0);
}

// A round of no points or of lost points is offered nothing, and the tutorial waits for a round that gains.
TEST(PointDoublerButtonControllerTest, ARoundWithoutPositivePointsIsOfferedNothing) {
    // Zero is the border case: a doubled zero gains nothing, so it is treated like a loss.
    for (std::int32_t points : {0, -40}) {
        for (Version version : {BoostVersion, MultiplierVersion}) {
            SCOPED_TRACE(testing::Message() << points << (version.multiplier ? " multiplier" : " boost"));
            DoublerWorld world;
            // Written before Make, so that the controller finds this score when it first decides
            // whether to show the offer.
            world.model->team.roundScore = points;
            world.Make(version);
            world.loop.RunFrames(1);
            EXPECT_FALSE(world.button->GetGameObject().ActiveSelf());
            EXPECT_FALSE(world.countdown->GetGameObject().ActiveSelf());
            world.button->Click();
            EXPECT_TRUE(world.requests.empty());
            // The tutorial would take the next-round button away until the doubler is used. With
            // no offer to use, starting it would leave the player with no way on.
            world.Post(Controller::OnboardNotification);
            EXPECT_FALSE(world.controller->IsPointDoublerTutorial());
            EXPECT_TRUE(world.nextRound->IsEnabled()) << "the player goes on";
        }
    }
}

// The tutorial holds the next round back until the doubler is used; once the offer has fallen to x1
// there is nothing to use, so the way on comes back.
TEST(PointDoublerButtonControllerTest, ATutorialWhoseOfferRunsDownGivesTheNextRoundButtonBack) {
    DoublerWorld world;
    // Locked, so nothing shows until the onboarding notification starts the tutorial and brings
    // the offer up.
    world.Make(MultiplierVersion, false);
    world.loop.RunFrames(1);
    world.Post(Controller::OnboardNotification);
    world.Seconds(0.5);
    ASSERT_FALSE(world.nextRound->IsEnabled());
    // Together with the half second above this makes 4 s since the tutorial began, past the 3.75 s
    // at which the offer falls to x1.
    world.Seconds(3.5);
    EXPECT_FALSE(world.controller->IsPointDoublerTutorial());
    EXPECT_EQ(world.controller->TutorialPointer(), nullptr);
    EXPECT_TRUE(world.nextRound->IsEnabled());
    // The button is enabled again at once, but it still has to scale back up from 0.
    world.Seconds(0.4);
    EXPECT_FLOAT_EQ(world.nextRound->GetTransform().LocalScale().x, 1);
}

// Only "boost off, multiplier on" shows the countdown; the offer shows only to players who have it unlocked.
TEST(PointDoublerButtonControllerTest, TheConditionRowsChooseTheVersionAndTheUnlockShowsIt) {
    struct Case {
        Version version;
        bool unlocked;
        bool multiplier;
    };
    // The fields are boost, multiplier, unlocked and the expected version. With both rows on,
    // boost wins; with both off, the boost layout is used as well. The last case shows that the
    // lock hides the offer without changing the version.
    for (const Case& c : {Case{{false, true}, true, true}, Case{{true, true}, true, false},
                          Case{{false, false}, true, false}, Case{{true, false}, true, false},
                          Case{{false, true}, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.version.boost << c.version.multiplier << c.unlocked);
        DoublerWorld world;
        Controller& controller = world.Make(c.version, c.unlocked);
        world.loop.RunFrames(1);
        // IsMultiplierVersion is the decision drawn from both rows, while the two checks below it
        // return each row's own answer. They part when both rows are on: the multiplier row is
        // true, the version is not.
        EXPECT_EQ(controller.IsMultiplierVersion(), c.multiplier);
        EXPECT_EQ(controller.IsPointDoublerBoost(), c.version.boost);
        EXPECT_EQ(controller.IsPointDoublerMultiplier(), c.version.multiplier);
        EXPECT_EQ(world.button->GetGameObject().ActiveSelf(), c.unlocked);
        // The boost version's countdown runs unseen and untouchable, for the request's "timeToAction".
        EXPECT_EQ(world.countdown->GetGameObject().ActiveSelf(), c.unlocked);
        // Make adds no CanvasGroup to the countdown, so the code under test has to provide one. It
        // hides the countdown by alpha and blocked raycasts and leaves the object active, as an
        // inactive one would stop counting.
        const auto* group = world.countdown->GetGameObject().GetComponent<Runtime::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_FLOAT_EQ(group->Alpha(), c.multiplier ? 1.0f : 0.0f);
        EXPECT_EQ(group->BlocksRaycasts(), c.multiplier);
        // The fixed badge stands in for the countdown's label, so it shows only where the
        // countdown is unseen and the offer is unlocked.
        EXPECT_EQ(controller._staticMultiplierBadge->ActiveSelf(), c.unlocked && !c.multiplier);
    }
}

// --- Badges ---

TEST(PointDoublerButtonControllerTest, BothVideoBadgesShowWithoutTheItemAndHideOnceItIsGranted) {
    // The inventory starts without the item, so using the doubler would cost a video and the
    // badges show.
    DoublerWorld world;
    world.Make(MultiplierVersion);
    world.loop.RunFrames(1);
    EXPECT_TRUE(world.RvIconsShown());

    world.inventory->amounts["pointDoubler"] = 1;
    // The inventory already holds the item at this point. The badges staying as they are shows
    // that the item type in the data decides whether the amount is read again.
    world.Post(Controller::InventoryUpdatedNotification, MakeContext({{"itemType", std::string("hotHand")}}));
    EXPECT_TRUE(world.RvIconsShown()) << "another item's update leaves the badges";
    world.Post(Controller::InventoryUpdatedNotification, MakeContext({{"itemType", std::string("pointDoubler")}}));
    EXPECT_FALSE(world.RvIconsShown());

    world.inventory->amounts["pointDoubler"] = 0;
    world.Post(Controller::InventoryUpdatedNotification, MakeContext({{"itemType", std::string("pointDoubler")}}));
    EXPECT_TRUE(world.RvIconsShown());
    // Posted with null data: the handler has to cope with it without reading an item type.
    world.Post(Controller::InventoryUpdatedNotification);
    EXPECT_TRUE(world.RvIconsShown()) << "an update without data is ignored";
}

// --- Using it ---

// Outside the tutorial the lightning plays, the main button scales away (and can no longer be tapped)
// and, in the multiplier version, the countdown scales out too.
TEST(PointDoublerButtonControllerTest, TheExecuteNotificationScalesTheOfferAway) {
    for (Version version : {BoostVersion, MultiplierVersion}) {
        SCOPED_TRACE(version.multiplier ? "multiplier" : "boost");
        DoublerWorld world;
        world.Make(version);
        // Half a second in, the countdown is still at 3x, so the offer is withdrawn by the
        // notification and not by running down.
        world.Seconds(0.5);
        world.Post(Controller::ExecuteNotification);
        EXPECT_FALSE(world.button->Interactable()) << "at once";
        EXPECT_FALSE(world.multiplierButton->Interactable());
        world.Seconds(0.4);
        EXPECT_FLOAT_EQ(world.button->GetTransform().LocalScale().x, 0);
        // The boost version's countdown is already unseen through its alpha, so its scale is left
        // at 1.
        EXPECT_FLOAT_EQ(world.countdown->GetTransform().LocalScale().x, version.multiplier ? 0.0f : 1.0f);
    }
}

// The doubled figures reach the model; the statistic counts every use, even one whose figures do not read.
TEST(PointDoublerButtonControllerTest, TheBoardsAnswerUpdatesTheModelAndCountsTheUse) {
    struct Case {
        const char* name;
        ContextPtr data;
        bool updated;
    };
    // A lambda and not one shared context, because contexts are held by pointer: removing or
    // replacing a key in one case would otherwise change the others too.
    const auto full = [] {
        return MakeContext({{"team", 0}, {"scoreAdded", 60}, {"remainingUses", 2}, {"result", 260}});
    };
    auto withoutUses = full();
    withoutUses->Remove("remainingUses");
    auto badResult = full();
    badResult->Set("result", std::string("lots"));
    for (const Case& c : {Case{"all four", full(), true}, Case{"no remainingUses", withoutUses, false},
                          Case{"a text result", badResult, false}, Case{"no data", nullptr, false}}) {
        SCOPED_TRACE(c.name);
        DoublerWorld world;
        RuntimeTest::LogCapture log;
        auto& model = Runtime::GameObject::Create("UIHelper").AddComponent<UIHelper>();
        // The starting total fits the answer: 200 plus the 60 added gives the 260 in the result.
        model.SetPlayerTeamTotalScore(200);
        world.Make(MultiplierVersion);
        world.loop.RunFrames(1);
        world.Post(Controller::UsedNotification, c.data);

        // Exactly one call is expected in all four cases, so the statistic must not depend on the
        // figures being read, nor on there being data at all.
        ASSERT_EQ(world.statistics->calls.size(), 1u);
        EXPECT_EQ(world.statistics->calls[0].statistic, "pointDoublerUsed");
        EXPECT_EQ(world.statistics->calls[0].amount, 1);
        const TeamData team = model.playerTeamData();
        // The update is all or nothing: when one figure is missing or of the wrong type, neither
        // boosted score is written and the total stays at 200.
        EXPECT_EQ(team.boostedRoundScore, c.updated ? team.roundScore + 60 : 0);
        EXPECT_EQ(team.boostedFinalScore, c.updated ? 260 : 0);
        EXPECT_EQ(team.totalScore, c.updated ? 260 : 200);
        EXPECT_EQ(!world.debug->Find("log", "scoreAdded: 60, team 0's resulting score: 260").empty(), c.updated);
    }
}

// --- Tutorial ---

// The next-round button goes, the score and the button are lifted above the overlay with a hand and the
// toast; the execute notification then takes the main button but leaves the countdown; the board's
// answer ends it all.
TEST(PointDoublerButtonControllerTest, TheTutorialLiftsTheOfferAndKeepsTheCountdownWhenExecuted) {
    DoublerWorld world;
    // The player has not unlocked the doubler, which is hidden until the tutorial shows it.
    world.Make(MultiplierVersion, false);
    world.loop.RunFrames(1);
    ASSERT_FALSE(world.button->GetGameObject().ActiveSelf());
    world.Post(Controller::OnboardNotification);
    EXPECT_TRUE(world.controller->IsPointDoublerTutorial());
    EXPECT_TRUE(world.button->GetGameObject().ActiveSelf());
    // Disabled at once, although it is still scaling out; otherwise a tap during those frames
    // could leave the tutorial behind.
    EXPECT_FALSE(world.nextRound->IsEnabled());
    EXPECT_EQ(world.controller->TutorialPointer(), nullptr) << "only once the next-round button is gone";

    // 21 frames, enough for the next-round button to reach scale 0. The lift, the hand and the
    // toast wait for that.
    world.Seconds(0.35);
    EXPECT_FLOAT_EQ(world.nextRound->GetTransform().LocalScale().x, 0);
    ASSERT_NE(world.controller->TutorialPointer(), nullptr);
    EXPECT_EQ(LayersManager::Instance()->DisplacedCount(), 2u) << "the score panel and the button";
    auto* lifted = world.button->GetGameObject().GetComponent<Runtime::Canvas>();
    ASSERT_NE(lifted, nullptr);
    // The button gets a canvas of its own when it is lifted, and its sorting order is what puts it
    // above the overlay.
    EXPECT_EQ(lifted->SortingOrder(), Controller::ButtonSortingOrder);
    EXPECT_TRUE(world.toast->IsShown());
    EXPECT_EQ(world.Count("TutorialOverlayIsEnabled"), 1);

    // Execution alone does not end the tutorial; that waits for the used notification further
    // down.
    world.Post(Controller::ExecuteNotification);
    world.Seconds(0.4);
    EXPECT_FLOAT_EQ(world.button->GetTransform().LocalScale().x, 0);
    EXPECT_FLOAT_EQ(world.countdown->GetTransform().LocalScale().x, 1) << "the countdown stays in the tutorial";

    // Sent without data on purpose or not, it has to end the tutorial: the pointer goes, both
    // lifted parts return and the overlay is switched off exactly once.
    world.Post(Controller::UsedNotification);
    EXPECT_FALSE(world.controller->IsPointDoublerTutorial());
    EXPECT_EQ(world.controller->TutorialPointer(), nullptr);
    EXPECT_EQ(LayersManager::Instance()->DisplacedCount(), 0u);
    EXPECT_EQ(world.Count("TutorialOverlayIsDisabled"), 1);
    // The toast leaves by a transition, so it is checked half a second later and not together with
    // the rest.
    world.Seconds(0.5);
    EXPECT_FALSE(world.toast->IsShown());
}

// --- Reminder ---

TEST(PointDoublerButtonControllerTest, TheReminderHandComesAfterItsDelayOnlyForTheBoostVersion) {
    struct Case {
        const char* name;
        VorlundVariables::BoostType version;
        bool active;
        bool shown;
    };
    using VorlundVariables::BoostType;
    // The fields are the version in the settings, whether the reminder is active, and whether a
    // hand is expected. Only the first case has both conditions met.
    for (const Case& c : {Case{"boost, on", BoostType::Boost, true, true},
                          Case{"multiplier, on", BoostType::Multiplier, true, false},
                          Case{"boost, off", BoostType::Boost, false, false}}) {
        SCOPED_TRACE(c.name);
        DoublerWorld world;
        // The third value is the delay in seconds. The condition rows stay on the boost version in
        // each case, so it is the version in these settings that decides about the reminder.
        world.settings = {c.version, c.active, 2};
        world.Make(BoostVersion);
        world.loop.RunFrames(1);
        world.Post(Controller::ReminderNotification);
        // 1.9 s is just short of the 2 s delay and 0.2 s more takes it to 2.1 s, so the hand is
        // looked for on both sides of the moment it is due.
        world.Seconds(1.9);
        EXPECT_EQ(world.controller->ReminderPointer(), nullptr);
        world.Seconds(0.2);
        // An ASSERT, because the block below uses the pointer and would otherwise go through null.
        ASSERT_EQ(world.controller->ReminderPointer() != nullptr, c.shown);
        if (c.shown) {
            // The hand hangs under the footer, not under the button's row, which matters to the
            // test of a destroyed row at the end.
            EXPECT_EQ(world.controller->ReminderPointer()->PointerTransform()->Parent(), &world.footer->GetTransform());
            world.Post(Controller::UsedNotification);
            EXPECT_EQ(world.controller->ReminderPointer(), nullptr) << "using the doubler dismisses it";
        }
    }
}

// Two ways of stopping a waiting reminder: a tap drops it for good, a second notification drops it
// and starts the wait again. A last step posts a reminder during the tutorial.
TEST(PointDoublerButtonControllerTest, ATapCancelsThePendingReminderAndASecondReminderRestartsTheDelay) {
    DoublerWorld world;
    world.settings = {VorlundVariables::BoostType::Boost, true, 2};
    world.Make(BoostVersion);
    world.loop.RunFrames(1);

    world.Post(Controller::ReminderNotification);
    world.Seconds(1);
    world.button->Click();
    // 3 s after the notification, well past the 2 s delay, so a reminder that had survived the tap
    // would be showing by now.
    world.Seconds(2);
    EXPECT_EQ(world.controller->ReminderPointer(), nullptr) << "tapped during the delay";

    world.Post(Controller::ReminderNotification);
    world.Seconds(1.5);
    world.Post(Controller::ReminderNotification);
    world.Seconds(1);
    EXPECT_EQ(world.controller->ReminderPointer(), nullptr) << "2.5 s after the first, 1 s after the second";
    // 2.1 s after the second notification, so the restarted delay has now run out.
    world.Seconds(1.1);
    EXPECT_NE(world.controller->ReminderPointer(), nullptr);

    // In the tutorial a reminder is ignored.
    world.Post(Controller::OnboardNotification);
    // The tutorial has its own hand; the reminder must not disturb it, and the tutorial has to be
    // still running afterwards.
    world.Post(Controller::ReminderNotification);
    EXPECT_TRUE(world.controller->IsPointDoublerTutorial());
}

// Covers both things that could outlive the controller: the delayed reminder already waiting and
// its subscriptions on the bus.
TEST(PointDoublerButtonControllerTest, ADestroyedButtonShowsNoReminderAndLeavesNoObserver) {
    DoublerWorld world;
    world.settings = {VorlundVariables::BoostType::Boost, true, 1};
    world.Make(BoostVersion);
    world.loop.RunFrames(1);
    world.Post(Controller::ReminderNotification);
    // Destroys the row only. The canvas and the footer stay, so the footer can still be asked
    // whether a hand was put on it.
    Runtime::Destroy(world.controller->GetGameObject());
    // Longer than the 1 s delay set above, so a reminder still pending would have fired.
    world.Seconds(1.5);
    // Each notification the controller is known to react to is posted, with data naming the
    // doubler so that the item filter would let it through. A subscription left behind would count
    // a use or touch destroyed objects.
    for (const char* name : {Controller::UsedNotification, Controller::ReminderNotification,
                             Controller::OnboardNotification, Controller::ExecuteNotification,
                             Controller::InventoryUpdatedNotification})
        world.Post(name, MakeContext({{"itemType", std::string("pointDoubler")}}));
    EXPECT_TRUE(world.statistics->calls.empty());
    EXPECT_EQ(world.footer->GetTransform().ChildCount(), 0);
}

}  // namespace
}  // namespace PointDoublerTests
