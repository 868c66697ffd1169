#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/tutorial/powerups/ChangeBidPowerUpTutorial.h"
#include "content/tutorial/powerups/HotHandTutorial.h"
#include "content/tutorial/powerups/PointDoublerFtueLifecycleController.h"
#include "content/tutorial/powerups/PowerUpTutorialTemplates.h"
#include "content/tutorial/powerups/SuperSpadesTutorial.h"
#include "foundation/core/GameSystems.h"
#include "hud/powerups/PowerUpTemplates.h"
#include "hud/powerups/SuperSpadeButton.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "table/CardSelectController.h"
#include "table/powerups/HotHandButtonController.h"
#include "table/powerups/TimedButton.h"
#include "tests/table/bidding/BiddingTestSupport.h"
#include "tests/hud/powerups/ChangeBidTestSupport.h"
#include "tests/rules/values/FakeStatistics.h"
#include "ui/toasts/GenericToastPopup.h"

namespace {

using namespace ChangeBidTests;
using Tarnwick::Spades::Testing::FakeUIPointerManager;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The Change Bid world with the tutorials' templates, a Super Spade button where the table has it and a
// key-value store of its own. Card play starts free.
class TutorialWorld : public ChangeBidWorld {
public:
    TutorialWorld() {
        Tarnwick::Spades::PowerUpTutorialTemplates::Register(system->Templates());
        previousStore = Runtime::KeyValueStore::SetShared(store);
        pointers = std::dynamic_pointer_cast<FakeUIPointerManager>(
            Tarnwick::GameSystems::TryGet<Tarnwick::Spades::IUIPointerManager>());
    }
    ~TutorialWorld() { Runtime::KeyValueStore::SetShared(previousStore); }

    SuperSpadeButton& MakeSuperSpadeButton() {
        SuperSpadeButton* made = nullptr;
        {
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& buttonObject = Runtime::GameObject::Create(PowerUpTemplates::SuperSpadeButtonId, hud);
            buttonObject.GetTransform().SetAnchoredPosition({420, -235});
            made = &PowerUpTemplates::BuildSuperSpadeButton(buttonObject);
        }
        loop.RunFrames(1);
        Post("SuperSpadeButtonShow");
        Seconds(made->transitionInDuration + 0.1);
        return *made;
    }

    template <class T>
    T& MakeView(const char* id, Runtime::GameObject& parent) {
        Runtime::GameObject& view = system->Templates().Instantiate(id, &parent);
        loop.RunFrames(2);
        return *view.GetComponent<T>();
    }

    std::shared_ptr<FakeUIPointerManager> pointers;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
};

// The Super Spade tutorial holds card play back, lifts the button, points at it and slides its toast in
// until the Super Spade is used; then everything is put back and the view goes with its toast's slide.
TEST(SuperSpadesTutorial, HoldsCardPlayAndPointsAtTheButtonUntilTheSuperSpadeIsUsed) {
    TutorialWorld world;
    SuperSpadeButton& button = world.MakeSuperSpadeButton();
    auto& tutorial = world.MakeView<SuperSpadesTutorial>(PowerUpTutorialTemplates::SuperSpadeId, button.GetGameObject());
    Runtime::Ref<Runtime::GameObject> view(&tutorial.GetGameObject());
    world.Seconds(0.5);

    EXPECT_TRUE(CardSelectController::IsLocked());
    EXPECT_EQ(world.pointers->PointersSpawned(), 1);
    EXPECT_TRUE(world.pointers->overlayShown);
    EXPECT_TRUE(Contains(world.pointers->lifted, button.GetGameObject().Name()));
    ASSERT_TRUE(tutorial._toastPopupController);
    EXPECT_TRUE(tutorial._toastPopupController->IsShown());
    EXPECT_EQ(tutorial._toastPopupController->BodyTextElement()->GetText(),
              world.Localize(PowerUpTutorialTemplates::SuperSpadeTextKey));

    world.Post("SuperSpadeUsed");
    EXPECT_FALSE(CardSelectController::IsLocked());
    EXPECT_EQ(world.pointers->PointersSpawned(), 0);
    EXPECT_TRUE(Contains(world.pointers->putBack, button.GetGameObject().Name()));
    world.Seconds(0.5);
    EXPECT_FALSE(view.Get());
    // A second use is the button's own business: the lock is not released twice.
    world.Post("SuperSpadeUsed");
    EXPECT_TRUE(world.debug->Of(TestSupport::RecordingDebug::Level::Warning).empty());
}

// The tutorial's owner going ends it as cleanly as a use: no hold on card play, no pointer, no lift left.
TEST(SuperSpadesTutorial, EndsCleanlyWhenItsButtonLeavesOrGoes) {
    const struct {
        const char* name;
        void (*take)(TutorialWorld&, SuperSpadeButton&);
        bool buttonLeft;  // a destroyed button has nothing to be put back
    } cases[] = {
        {"button slides out", [](TutorialWorld& w, SuperSpadeButton&) { w.Post("SuperSpadeButtonHide"); }, true},
        {"button destroyed", [](TutorialWorld&, SuperSpadeButton& b) { Runtime::Destroy(b.GetGameObject()); }, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TutorialWorld world;
        SuperSpadeButton& button = world.MakeSuperSpadeButton();
        auto& tutorial = world.MakeView<SuperSpadesTutorial>(PowerUpTutorialTemplates::SuperSpadeId, button.GetGameObject());
        Runtime::Ref<Runtime::GameObject> view(&tutorial.GetGameObject());
        ASSERT_TRUE(CardSelectController::IsLocked());

        each.take(world, button);
        world.Seconds(0.6);
        EXPECT_FALSE(CardSelectController::IsLocked());
        EXPECT_EQ(world.pointers->PointersSpawned(), 0);
        if (each.buttonLeft) {
            EXPECT_EQ(world.pointers->lifted.size(), world.pointers->putBack.size());
        }
        EXPECT_FALSE(view.Get());
    }
}

// The Change Bid tutorial waits for the widget to finish sliding in, then lifts it and points at it; it
// never holds card play back, and the player's hand is lifted over the dim with it so that the last card
// can still be played. The bid change puts everything back and tells the table.
TEST(ChangeBidPowerUpTutorial, PointsAtTheWidgetOnceItHasSlidInAndEndsOnTheBidChange) {
    TutorialWorld world;
    auto& widget = world.MakeWidget();
    auto& hand = Runtime::GameObject::Create("PlayerHand", world.hud);
    auto& tutorial = world.MakeView<ChangeBidPowerUpTutorial>(PowerUpTutorialTemplates::ChangeBidId, widget.GetGameObject());
    tutorial._playerHand = &hand;
    Runtime::Ref<Runtime::GameObject> view(&tutorial.GetGameObject());
    world.Seconds(0.5);
    EXPECT_EQ(world.pointers->spawned, 0) << "the widget is still off screen";
    EXPECT_FALSE(tutorial._toastPopupController->IsShown());

    world.Post("ChangeBidButtonShow", MakeContext({{"powerUpAdMode", true}}));
    world.Seconds(ChangeBidWidgetController::ShowSeconds + 0.2);
    EXPECT_EQ(world.pointers->PointersSpawned(), 1);
    EXPECT_TRUE(Contains(world.pointers->lifted, widget.GetGameObject().Name()));
    EXPECT_TRUE(Contains(world.pointers->lifted, "PlayerHand"));
    EXPECT_TRUE(tutorial._toastPopupController->IsShown());
    EXPECT_EQ(tutorial._toastPopupController->BodyTextElement()->GetText(),
              world.Localize(ChangeBidTemplates::TutorialKey));
    EXPECT_FALSE(CardSelectController::IsLocked());

    world.Post("PlayerRequestChangedBid");
    EXPECT_EQ(world.pointers->PointersSpawned(), 0);
    EXPECT_TRUE(Contains(world.pointers->putBack, widget.GetGameObject().Name()));
    EXPECT_TRUE(Contains(world.pointers->putBack, "PlayerHand"));
    EXPECT_EQ(world.Posted("UnlockPlayerCardsChangeBidTutorial").size(), 1u);
    world.Seconds(0.5);
    EXPECT_FALSE(view.Get());
}

// Used, or taken away with its widget, before its highlight ran: the view ends without ever pointing
// or lifting.
TEST(ChangeBidPowerUpTutorial, EndsWithoutAPointerWhenUsedOrTakenAwayBeforeTheWidgetIsIn) {
    for (const bool widgetGoes : {false, true}) {
        SCOPED_TRACE(widgetGoes ? "widget destroyed" : "bid changed");
        TutorialWorld world;
        auto& widget = world.MakeWidget();
        world.Post("ChangeBidButtonShow", MakeContext({{"powerUpAdMode", true}}));
        auto& tutorial =
            world.MakeView<ChangeBidPowerUpTutorial>(PowerUpTutorialTemplates::ChangeBidId, widget.GetGameObject());
        Runtime::Ref<Runtime::GameObject> view(&tutorial.GetGameObject());
        world.Seconds(0.3);
        ASSERT_FALSE(widget.IsShowAnimationCompleted());

        if (widgetGoes)
            Runtime::Destroy(widget.GetGameObject());
        else
            world.Post("PlayerRequestChangedBid");
        world.Seconds(ChangeBidWidgetController::ShowSeconds + 0.5);
        EXPECT_FALSE(view.Get());
        EXPECT_EQ(world.pointers->spawned, 0);
        EXPECT_TRUE(world.pointers->lifted.empty());
        EXPECT_TRUE(world.pointers->putBack.empty());
    }
}

// The Point Doubler's first-use flag: queued by "SetHandForPointDoubler" only with the level unlock on,
// never once the Point Doubler has been used, and kept queued through other popups and a round-over
// notification while the round-over popup is not the standard popup shown.
TEST(PointDoublerFtueLifecycleController, QueuesOnlyWithTheLevelUnlockAndKeepsTheFlagUntilTheRoundOverPopup) {
    const struct {
        const char* name;
        bool useLevelUnlock;
        std::int64_t used;
        int queuedAfterSetHand;
    } cases[] = {
        {"level unlock off", false, 0, 0},
        {"level unlock on", true, 0, 1},
        {"already used", true, 1, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TutorialWorld world;
        auto statistics = std::make_shared<TestDoubles::FakeStatistics>();
        statistics->values["pointDoublerUsed"] = each.used;
        world.services->AddService<Tarnwick::IStatistics>(statistics);
        Runtime::Ref<Runtime::GameObject> object(&Runtime::GameObject::Create("PointDoublerFtue"));
        {
            Runtime::SceneManager::AwakeDeferral deferral;
            object->AddComponent<PointDoublerFtueLifecycleController>().useLevelUnlockSource = [&] {
                return each.useLevelUnlock;
            };
        }
        world.loop.RunFrames(1);

        world.Post("SetHandForPointDoubler");
        EXPECT_EQ(world.store->GetInt("pointDoublerFtueQueued", 0), each.queuedAfterSetHand);

        world.Post("PopupOpened", MakeContext({{"popupName", std::string("Popup.Other")}}));
        world.Post("PopupOpened", MakeContext({{"popupName", std::string("Popup.RoundOverPopup")}}));
        world.loop.RunFrames(1);
        EXPECT_EQ(world.store->GetInt("pointDoublerFtueQueued", 0), each.queuedAfterSetHand);
        EXPECT_TRUE(object.Get());
        const bool warned = world.debug->Has(TestSupport::RecordingDebug::Level::Warning,
                                             "Round Over Popup is: , cannot show point doubler ftue",
                                             "PointDoublerFtueLifecycleController");
        EXPECT_EQ(warned, each.queuedAfterSetHand == 1);
        if (object.Get()) Runtime::Destroy(*object);
        world.loop.RunFrames(1);
    }
}

}  // namespace

namespace HotHandTutorialTests {
namespace {

using BiddingTests::BiddingWorld;
using Tarnwick::MakeContext;
using Tarnwick::Spades::CardSelectController;
using Tarnwick::Spades::CardSelectControllerLock;
using Tarnwick::Spades::CarouselBidPopup;
using Tarnwick::Spades::HotHandButtonController;
using Tarnwick::Spades::HotHandTutorial;
using Tarnwick::Spades::PowerUpTutorialTemplates;
using Tarnwick::Spades::Testing::FakeUIPointerManager;

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The bidding screen open with the Hot Hand offered (for `offerSeconds`), a pointer manager that records
// what is lifted, and the tutorial view made as its controller makes it; frames of 1/60 s.
class HotHandTutorialWorld {
public:
    explicit HotHandTutorialWorld(float offerSeconds = 4) {
        world.InstallTexts();
        world.services->AddService<Tarnwick::Spades::IUIPointerManager>(pointers);
        world.settings.hotHandButtonDuration = offerSeconds;
        screen = &world.MakeScreen();
        screen->canHotHandSource = [](const Tarnwick::Context&) { return true; };
        world.Open(*screen, MakeContext({{"minimum", 1}, {"maximum", 13}, {"suggestedBid", 4}}));
        button = screen->hotHandTimedButton->GetGameObject().GetComponentInChildren<HotHandButtonController>(true);
        EXPECT_NE(button, nullptr);
        auto& object = Runtime::GameObject::Create(PowerUpTutorialTemplates::HotHandId);
        view = &object;
        tutorial = &PowerUpTutorialTemplates::BuildHotHand(object);
        tutorial->InjectDependencies(button, screen);
    }
    ~HotHandTutorialWorld() {
        if (Runtime::GameObject* left = view.Get()) Runtime::Destroy(*left);
        world.Frames(1);
    }
    void Seconds(double s) { world.Frames(static_cast<int>(s * 60 + 0.5)); }
    static std::uint32_t TutorialHolds() {
        return CardSelectController::CanPlayLock()[CardSelectControllerLock::ActiveTutorial];
    }

    BiddingWorld world;
    std::shared_ptr<FakeUIPointerManager> pointers = std::make_shared<FakeUIPointerManager>();
    CarouselBidPopup* screen = nullptr;
    HotHandButtonController* button = nullptr;
    Runtime::Ref<Runtime::GameObject> view;
    HotHandTutorial* tutorial = nullptr;
};

// After its delay the tutorial holds card play back, shows the Hot Hand's toast, lifts the toast and the
// button and points at the button; using the Hot Hand, or the offer ending unused (run out, the screen
// closed), puts everything back and ends the view.
TEST(HotHandTutorial, PointsAtTheOfferUntilItIsUsedOrEndsAndThenPutsEverythingBack) {
    const struct {
        const char* name;
        float offerSeconds;
        void (*end)(HotHandTutorialWorld&);
    } cases[] = {
        {"Hot Hand used", 4, [](HotHandTutorialWorld&) { Tarnwick::NotificationManager::Post("HotHandUsed"); }},
        {"offer ran out", 1.5f, [](HotHandTutorialWorld& w) { w.Seconds(1.5); }},
        {"screen closed", 4, [](HotHandTutorialWorld& w) { w.screen->Close().Forget(); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        HotHandTutorialWorld w(each.offerSeconds);
        w.Seconds(0.2);
        EXPECT_EQ(w.pointers->spawned, 0) << "not before its delay";
        EXPECT_EQ(HotHandTutorialWorld::TutorialHolds(), 0u);

        w.Seconds(0.2);
        ASSERT_TRUE(w.tutorial->IsHighlighted());
        EXPECT_EQ(HotHandTutorialWorld::TutorialHolds(), 1u);
        EXPECT_EQ(w.pointers->PointersSpawned(), 1);
        EXPECT_TRUE(w.pointers->overlayShown);
        ASSERT_NE(w.tutorial->Pointer(), nullptr);
        EXPECT_EQ(w.pointers->lifted.size(), 2u) << "the toast and the button; no table, so no hand";
        EXPECT_TRUE(Contains(w.pointers->lifted, w.button->GetGameObject().Name()));
        const auto toasts =
            w.screen->GetGameObject().GetComponentsInChildren<Tarnwick::Spades::GenericToastPopup>(true);
        const bool toastShown = std::any_of(toasts.begin(), toasts.end(), [&w](auto* toast) {
            return toast->BodyTextElement() &&
                   toast->BodyTextElement()->GetText() ==
                       Tarnwick::Spades::LocalizationManager::Localize(HotHandTutorial::ToastLocKey);
        });
        EXPECT_TRUE(toastShown);

        each.end(w);
        w.Seconds(0.1);
        EXPECT_EQ(HotHandTutorialWorld::TutorialHolds(), 0u);
        EXPECT_EQ(w.pointers->PointersSpawned(), 0);
        EXPECT_FALSE(w.pointers->overlayShown);
        EXPECT_EQ(Sorted(w.pointers->putBack), Sorted(w.pointers->lifted));
        EXPECT_FALSE(w.view.Get());
    }
}

// Taken away before its delay, the tutorial never points, lifts or holds card play.
TEST(HotHandTutorial, DestroyedBeforeItsDelayItNeverPoints) {
    HotHandTutorialWorld w;
    w.Seconds(0.1);
    Runtime::Destroy(*w.view);
    w.Seconds(0.5);
    EXPECT_EQ(w.pointers->spawned, 0);
    EXPECT_TRUE(w.pointers->lifted.empty());
    EXPECT_FALSE(CardSelectController::IsLocked());
}

}  // namespace
}  // namespace HotHandTutorialTests
