#include <gtest/gtest.h>

#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/SceneManager.h"
#include "ui/localization/LocalizationManager.h"

namespace {

using Tarnwick::Value;
using Tarnwick::Spades::LocalizationManager;
using Tarnwick::Spades::LocalizedString;

TEST(LocalizationManagerTest, FormatsNumberedPlaceholdersAndLeavesTheRest) {
    struct Case {
        const char* text;
        Tarnwick::Spades::LocParameters parameters;
        const char* expected;
    };
    const Case cases[] = {
        {"Win {0} of {1}", {Value(3), Value(std::string("5"))}, "Win 3 of 5"},
        {"{1}{0}{1}", {Value(std::string("a")), Value(std::string("b"))}, "bab"},
        {"missing {2} and {x} and {", {Value(1)}, "missing {2} and {x} and {"},
        {"no parameters {0}", {}, "no parameters {0}"},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalizationManager::Format(c.text, c.parameters), c.expected) << c.text;
}

TEST(LocalizationManagerTest, ResolvesThroughTheLiveManagerAndFallsBackToTheKey) {
    Runtime::FrameLoop loop;
    loop.Scenes().CreateScene("Test");
    EXPECT_EQ(LocalizationManager::Localize("Close"), "Close");

    auto& object = Runtime::GameObject::Create("Localization");
    auto& manager = object.AddComponent<LocalizationManager>();
    ASSERT_EQ(LocalizationManager::Instance(), &manager);
    int changes = 0;
    auto subscription = manager.OnLanguageChanged().Subscribe([&] { ++changes; });
    manager.SetTable("fr", {{"Close", "Fermer"}, {"rounds", "{0} manches"}});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(LocalizationManager::Localize("Close"), "Fermer");
    EXPECT_EQ(LocalizationManager::Localize("unknown_key"), "unknown_key");
    LocalizedString rounds{"rounds", {}};
    EXPECT_EQ(manager.GetLocalizedString(rounds, {Value(4)}), "4 manches");
    EXPECT_EQ(rounds.Arguments.size(), 1u);

    // A second manager gives way to the first.
    Runtime::Ref<Runtime::GameObject> second(&Runtime::GameObject::Create("Localization2"));
    second->AddComponent<LocalizationManager>();
    loop.RunFrames(1);
    EXPECT_EQ(LocalizationManager::Instance(), &manager);
    EXPECT_EQ(second.Get(), nullptr);

    Runtime::Destroy(object);
    loop.RunFrames(1);
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
}

}  // namespace
