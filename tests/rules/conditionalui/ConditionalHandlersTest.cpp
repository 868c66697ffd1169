/*
 * Checks how conditional handlers find the context they evaluate and what they do with the result.
 * Each handler is set up on an inactive object and evaluates when that object is activated. It
 * uses the context of a popup above it, follows a popup that has none yet, or falls back to the
 * table's game context. FakeConditions records each evaluation by name, so a test can count
 * evaluations as well as see their effect. Popup showings and posted notifications then trigger
 * further evaluations, and destroyed handlers must cause none.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/conditionalui/ConditionalButtons.h"
#include "rules/conditionalui/ConditionalCallbacks.h"
#include "rules/conditionalui/ConditionalChildren.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "table/IUIHelper.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/foundation/support/ScopedServices.h"
#include "ui/popups/IPopupContextSource.h"

namespace {

using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;
using Tarnwick::Dovrekant::AbstractConditionalHandler;
using Tarnwick::Dovrekant::ConditionalButtons;
using Tarnwick::Dovrekant::ConditionalCallbacks;
using Tarnwick::Dovrekant::ConditionalChildren;

// "IsReady" passes for a context whose "ready" is true; "Always" always does; every other name fails.
class FakeConditions final : public Tarnwick::IConditionSystem {
public:
    // Grows by one for each evaluation by name, whatever the result, so comparing its size before
    // and after an action shows whether a handler reacted.
    std::vector<std::string> evaluated;

    // A context without "ready" fails "IsReady" just as one with false does, which is why an empty
    // context switches things off.
    bool Evaluate(std::string_view conditionName, const Tarnwick::Context& context) override {
        evaluated.emplace_back(conditionName);
        if (conditionName == "Always") return true;
        bool ready = false;
        return conditionName == "IsReady" && context.TryGetAs("ready", ready) && ready;
    }
    // The other overloads throw, so a handler that stopped evaluating by a single name would make
    // the tests fail rather than pass unnoticed.
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { throw std::logic_error("unused"); }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { throw std::logic_error("unused"); }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override {
        throw std::logic_error("unused");
    }
};

// The least popup: shown with a context, it tells its listeners.
class FakePopup final : public Runtime::Component, public Tarnwick::IPopupContextSource {
public:
    // Null until the first Show; the handlers tell a popup not shown yet from one already shown by
    // this.
    ContextPtr CurrentContext() const override { return _current; }
    Runtime::Event<const ContextPtr&>& OnContextSet() override { return _contextSet; }

    // The context is stored before the event goes out, so a listener that asks CurrentContext gets
    // the new one.
    void Show(ContextPtr context) {
        _current = std::move(context);
        _contextSet.Invoke(_current);
    }

private:
    ContextPtr _current;
    Runtime::Event<const ContextPtr&> _contextSet;
};

class TableModel final : public Tarnwick::Spades::IUIHelper {
public:
    // Null unless a test sets it, which stands for a table without a game context.
    ContextPtr gameContext;
    Tarnwick::Spades::TeamData playerTeamData() const override { return {}; }
    ContextPtr GameContext() const override { return gameContext; }
};

// Makes a new context on each call, so comparing pointers shows which context a handler kept and
// not just an equal one.
ContextPtr Ready(bool ready) { return MakeContext({{"ready", ready}}); }

class ConditionalHandlersTest : public ::testing::Test {
protected:
    // Sets up the scene and services that handlers need before one can be enabled. The process
    // state is reset and a new notification manager installed, so observers from an earlier test
    // are not called in this one.
    ConditionalHandlersTest() {
        loop.Scenes().CreateScene("Test");
        services.container->AddService<Tarnwick::IConditionSystem>(conditions);
        services.container->AddService<IDebug>(debug);
        Tarnwick::ProcessState::ResetForTests();
        NotificationManager::SetStatic(
            std::make_shared<NotificationManager>(debug, std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>()));
    }
    // A test may have installed a table model as the global instance; clearing it keeps the model
    // out of the next test's fallback.
    ~ConditionalHandlersTest() override {
        Tarnwick::ProcessState::ResetForTests();
        Tarnwick::Spades::IUIHelper::SetInstance(nullptr);
    }

    // canvas > popup > content: the usual place of a popup's parts. The content starts inactive so
    // that a test sets a handler's fields before it is first enabled, as a screen's builder does.
    void BuildPopup() {
        // A second call builds another tree and points the three fields at it; the first tree
        // stays until something destroys it.
        canvas = &Runtime::GameObject::Create("Canvas");
        auto& popupObject = Runtime::GameObject::Create("Popup.Test", canvas);
        popup = &popupObject.AddComponent<FakePopup>();
        content = &Runtime::GameObject::Create("Content", &popupObject);
        content->SetActive(false);
    }

    // Call after BuildPopup, since it adds to `content`. Nothing is evaluated yet: set the
    // remaining fields on the returned handler, then activate `content`.
    template <class Handler>
    Handler& AddHandler(std::string condition) {
        auto& handler = content->AddComponent<Handler>();
        handler.condition = std::move(condition);
        return handler;
    }

    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<FakeConditions> conditions = std::make_shared<FakeConditions>();
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    // These three stay null until BuildPopup; the objects belong to the scene, not to the fixture.
    Runtime::GameObject* canvas = nullptr;
    FakePopup* popup = nullptr;
    Runtime::GameObject* content = nullptr;
};

TEST_F(ConditionalHandlersTest, ChildrenFollowThePopupsContextFromTheFirstShowingOn) {
    BuildPopup();
    auto& badge = Runtime::GameObject::Create("Badge", content);
    auto& label = Runtime::GameObject::Create("Label", content);
    auto& handler = AddHandler<ConditionalChildren>("IsReady");
    handler.children = {&badge, &label};
    // Enables the handler, which evaluates once. No context has a "ready" yet, so the condition
    // fails and both children are switched off.
    content->SetActive(true);

    // Before the popup is shown: the (empty) game context decides.
    ASSERT_EQ(conditions->evaluated.size(), 1u);
    EXPECT_FALSE(badge.ActiveSelf());
    EXPECT_FALSE(label.ActiveSelf());
    EXPECT_TRUE(handler.IsFollowingPopup());
    EXPECT_TRUE(debug->Has("log", "Condition IsReady on Content evaluated to False",
                           AbstractConditionalHandler::LogCategory));

    const ContextPtr shown = Ready(true);
    popup->Show(shown);
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_TRUE(label.ActiveSelf());
    // The very same context object, not a copy.
    EXPECT_EQ(handler.conditionContext, shown);

    popup->Show(Ready(false));
    EXPECT_FALSE(badge.ActiveSelf());

    // Disabled, it still follows the popup's showings.
    handler.SetEnabled(false);
    popup->Show(Ready(true));
    EXPECT_TRUE(badge.ActiveSelf());

    // Enabled again: the kept context, no new search.
    const auto before = conditions->evaluated.size();
    handler.SetEnabled(true);
    // Exactly one more evaluation, with the context kept from the last showing, which passed.
    EXPECT_EQ(conditions->evaluated.size(), before + 1);
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_TRUE(handler.IsFollowingPopup());

    // Destroyed, and gone at the end of the frame: the popup's later showings reach nothing.
    Runtime::Destroy(handler);
    // Destruction takes effect at the end of a frame, so the subscription can be checked only
    // after one has run.
    loop.RunFrames(1);
    const auto atDestruction = conditions->evaluated.size();
    popup->Show(Ready(false));
    EXPECT_EQ(conditions->evaluated.size(), atDestruction);
    // Still on from the last evaluation; a handler that had reacted to the false context would
    // have switched it off.
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_EQ(popup->OnContextSet().SubscriberCount(), 0u);
}

TEST_F(ConditionalHandlersTest, APopupAlreadyShownGivesItsContextAndIsNotFollowed) {
    BuildPopup();
    popup->Show(Ready(true));
    auto& button = Runtime::GameObject::Create("Play", content).AddComponent<Runtime::Button>();
    auto& handler = AddHandler<ConditionalButtons>("IsReady");
    handler.buttons = {&button};
    // The popup has its context by now, so the handler takes it directly and does not subscribe.
    content->SetActive(true);

    EXPECT_TRUE(button.Interactable());
    EXPECT_EQ(handler.conditionContext, popup->CurrentContext());
    EXPECT_FALSE(handler.IsFollowingPopup());
    popup->Show(Ready(false));
    EXPECT_TRUE(button.Interactable()) << "only a popup without a context yet is followed";
}

TEST_F(ConditionalHandlersTest, EnablingAgainBeforeTheFirstShowingFollowsThePopupOnce) {
    BuildPopup();
    auto& handler = AddHandler<ConditionalCallbacks>("IsReady");
    std::vector<bool> results;
    // The listener is tied to the canvas, which stays alive for the whole test.
    handler.onConditionEvaluated.Subscribe(*canvas, [&](bool value) { results.push_back(value); });
    content->SetActive(true);
    // A handler whose kept context was cleared searches again when enabled and finds the same popup
    // still without a context: it must not end up subscribed twice.
    handler.conditionContext = nullptr;
    // Switching off and on makes the handler search a second time, after the first search already
    // subscribed it to the popup.
    handler.SetEnabled(false);
    handler.SetEnabled(true);
    // Drops the results of the two times it was enabled, so that what follows comes from the
    // showing alone.
    results.clear();

    popup->Show(Ready(true));
    // A double subscription would give two entries here.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(popup->OnContextSet().SubscriberCount(), 1u);
}

TEST_F(ConditionalHandlersTest, WithoutAPopupTheGameContextOfTheTableDecides) {
    auto model = std::make_shared<TableModel>();
    model->gameContext = Ready(true);
    Tarnwick::Spades::IUIHelper::SetInstance(model);

    struct Case {
        bool activeIfTrue;
        const char* condition;
        bool interactable;
    };
    // The object is active when the condition's result equals `activeIfTrue`. With "none", which
    // fails, and `activeIfTrue` false, the two agree and the button can be used.
    for (const Case c : {Case{true, "IsReady", true}, Case{false, "IsReady", false}, Case{true, "none", false},
                         Case{false, "none", true}}) {
        SCOPED_TRACE(std::string(c.condition) + (c.activeIfTrue ? " active if true" : " active if false"));
        auto& root = Runtime::GameObject::Create("Screen");
        // Inactive until all the fields are set, since activating it triggers the first
        // evaluation.
        root.SetActive(false);
        auto& button = Runtime::GameObject::Create("Collect", &root).AddComponent<Runtime::Button>();
        auto& child = Runtime::GameObject::Create("Glow", &root);
        auto& buttons = root.AddComponent<ConditionalButtons>();
        buttons.condition = c.condition;
        buttons.activeIfTrue = c.activeIfTrue;
        buttons.buttons = {&button};
        auto& children = root.AddComponent<ConditionalChildren>();
        children.condition = c.condition;
        children.activeIfTrue = c.activeIfTrue;
        children.children = {&child};
        root.SetActive(true);

        // The button and the child follow the same rule, so one expected value serves both.
        EXPECT_EQ(button.Interactable(), c.interactable);
        EXPECT_EQ(child.ActiveSelf(), c.interactable);
        EXPECT_EQ(buttons.conditionContext, model->gameContext);
        Runtime::Destroy(root);
    }

    // No game context either: a new empty one.
    model->gameContext = nullptr;
    auto& root = Runtime::GameObject::Create("Screen");
    root.SetActive(false);
    auto& handler = root.AddComponent<ConditionalCallbacks>();
    handler.condition = "Always";
    root.SetActive(true);
    // The handler makes a context of its own, so the condition still has something to be evaluated
    // against.
    ASSERT_NE(handler.conditionContext, nullptr);
    EXPECT_TRUE(handler.conditionContext->Empty());
}

// Events named in the list cause an evaluation with the context they carry, while the context
// found on enabling stays the handler's own. "CardPlayed" is not in the list and has no effect.
TEST_F(ConditionalHandlersTest, ListedNotificationsEvaluateTheirOwnContextWhileEnabled) {
    BuildPopup();
    popup->Show(Ready(false));
    auto& handler = AddHandler<ConditionalCallbacks>("IsReady");
    handler.checkOnEvents = {"RoundStart", "BidMade"};
    std::vector<bool> results;
    handler.onConditionEvaluated.Subscribe(*canvas, [&](bool value) { results.push_back(value); });
    content->SetActive(true);
    const ContextPtr kept = handler.conditionContext;

    NotificationManager::Post(nullptr, "RoundStart", Ready(true));
    NotificationManager::Post(nullptr, "BidMade", Ready(false));
    NotificationManager::Post(nullptr, "CardPlayed", Ready(true));
    NotificationManager::Post("RoundStart");  // no context: evaluated with an empty one
    // In order: the evaluation on enabling, "RoundStart" with true, "BidMade" with false, and
    // "RoundStart" without a context.
    EXPECT_EQ(results, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(handler.conditionContext, kept) << "a notification's context is not kept";

    handler.SetEnabled(false);
    results.clear();
    NotificationManager::Post(nullptr, "RoundStart", Ready(true));
    EXPECT_TRUE(results.empty()) << "no observers while disabled";

    handler.SetEnabled(true);
    NotificationManager::Post(nullptr, "BidMade", Ready(true));
    // The first false comes from the kept context on enabling, so the observers are back and the
    // earlier notifications left no trace.
    EXPECT_EQ(results, (std::vector<bool>{false, true}));

    // Destroyed while its observers are active, so this also checks that they are taken away with
    // it.
    Runtime::Destroy(handler);
    loop.RunFrames(1);
    const auto atDestruction = conditions->evaluated.size();
    NotificationManager::Post(nullptr, "RoundStart", Ready(true));
    EXPECT_EQ(conditions->evaluated.size(), atDestruction);
}

TEST_F(ConditionalHandlersTest, ThePopupMayBeOnTheHandlersOwnObjectButNeverOnTheRoot) {
    BuildPopup();
    popup->Show(Ready(true));
    auto& popupObject = popup->GetGameObject();
    // Switched off so that the handler can get its condition before it is first enabled.
    popupObject.SetActive(false);
    auto& own = popupObject.AddComponent<ConditionalCallbacks>();
    own.condition = "IsReady";
    popupObject.SetActive(true);
    EXPECT_EQ(own.conditionContext, popup->CurrentContext());

    // A popup object at the root of the scene is not looked at: the game context is used instead.
    auto& rootPopupObject = Runtime::GameObject::Create("Popup.Root");
    rootPopupObject.SetActive(false);
    auto& rootPopup = rootPopupObject.AddComponent<FakePopup>();
    rootPopup.Show(Ready(true));
    auto& atRoot = rootPopupObject.AddComponent<ConditionalCallbacks>();
    rootPopupObject.SetActive(true);
    // No table model is set in this test, so the handler must have fallen back to a context other
    // than the root popup's.
    EXPECT_NE(atRoot.conditionContext, rootPopup.CurrentContext());
}

// Covers two orders of destruction: a popup that goes while a handler follows it, and a child that
// goes before its handler first evaluates.
TEST_F(ConditionalHandlersTest, APopupDestroyedFirstLeavesItsHandlersSafe) {
    BuildPopup();
    // Placed on the canvas outside the popup, so it outlives the popup and can be used again
    // below.
    auto& child = Runtime::GameObject::Create("Child", canvas);
    auto& handler = AddHandler<ConditionalChildren>("IsReady");
    handler.children = {&child};
    // Subscribes the handler, as the popup has no context yet, and switches the child off because
    // "IsReady" fails.
    content->SetActive(true);

    // The handler's own object goes with the popup: both are destroyed in one go.
    Runtime::Destroy(popup->GetGameObject());
    loop.RunFrames(2);
    EXPECT_FALSE(child.IsDestroyed());

    // A handler whose child went first skips it.
    BuildPopup();
    auto& gone = Runtime::GameObject::Create("Gone", canvas);
    auto& second = AddHandler<ConditionalChildren>("Always");
    second.children = {&gone, &child};
    // Destroyed before the first evaluation, so the handler meets a dead entry at the front of its
    // list.
    Runtime::Destroy(gone);
    content->SetActive(true);
    // The first handler had switched this child off, so being on proves that the second one went
    // on past the destroyed entry.
    EXPECT_TRUE(child.ActiveSelf());
}

}  // namespace
