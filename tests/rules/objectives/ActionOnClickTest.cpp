/*
 * Checks that an ActionOnClick component receives the clicks of the button on its own object,
 * stops listening once destroyed, and does not depend on which of the two components was added
 * first.
 */
#include <gtest/gtest.h>

#include "rules/objectives/ActionOnClick.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"

namespace {

class CountingClick final : public Tarnwick::ActionOnClick {
public:
    int clicks = 0;

protected:
    void HandleClick() override { ++clicks; }
};

class ActionOnClickTest : public ::testing::Test {
protected:
    // The scene is created before a test adds objects.
    ActionOnClickTest() { loop.Scenes().CreateScene("Test"); }
    Runtime::FrameLoop loop;
};

TEST_F(ActionOnClickTest, ClicksOfTheButtonOnItsObjectReachHandleClickWhileItLives) {
    auto& object = Runtime::GameObject::Create("button");
    auto& button = object.AddComponent<Runtime::Button>();
    auto& action = object.AddComponent<CountingClick>();
    int otherListener = 0;
    // A second listener on the same button shows that the button keeps working after the action is
    // gone.
    button.OnClick().Subscribe(object, [&] { ++otherListener; });

    button.Click();
    button.Click();
    EXPECT_EQ(action.clicks, 2);
    EXPECT_EQ(otherListener, 2);

    button.SetInteractable(false);
    button.Click();
    EXPECT_EQ(action.clicks, 2) << "a button that is not interactable is not clicked";
    button.SetInteractable(true);

    // Only the component is destroyed, and its reference is not read afterwards; the other
    // listener and the subscriber count give the evidence.
    Runtime::Destroy(action);
    button.Click();
    EXPECT_EQ(otherListener, 3);
    EXPECT_EQ(button.OnClick().SubscriberCount(), 1u) << "the destroyed action no longer listens";
}

TEST_F(ActionOnClickTest, ATemplateMayAddTheButtonAfterTheAction) {
    Runtime::TemplateRegistry templates;
    templates.Register("ClaimButton", [](Runtime::GameObject& root) {
        // The action is added while the object has no button yet, so it cannot rely on finding one
        // at that moment.
        root.AddComponent<CountingClick>();
        root.AddComponent<Runtime::Button>();
    });
    auto& object = templates.Instantiate("ClaimButton");
    object.GetComponent<Runtime::Button>()->Click();
    EXPECT_EQ(object.GetComponent<CountingClick>()->clicks, 1);
}

}  // namespace
