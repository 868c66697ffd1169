/*
 * Checks that image views follow the chosen avatar, card back or table. A view is made against
 * fake managers, the choice is changed through a manager, and the sprite of the view is read back.
 * The fakes raise their events inside the Set call, so no frame is needed between a change and its
 * check; frames are run only to let a Destroy take effect. The managers have to be registered
 * before a view is made, because it reads the current choice when it wakes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/GameSystems.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Image.h"
#include "tests/ui/UiServicesWorld.h"
#include "tests/ui/cosmetics/FakeCosmeticsManagers.h"
#include "ui/cosmetics/AvatarImageController.h"
#include "ui/cosmetics/CardBackImageController.h"
#include "ui/cosmetics/TableImageController.h"

namespace {

using namespace Tarnwick::Spades::UIHelpers;
using CosmeticsFakes::Item;
using AvatarType = Tarnwick::IAvatarManager::AvatarType;

// The three managers as fakes, each with two items of its kind, the first one current.
class CosmeticImageViewsTest : public ::testing::Test, public UiTest::UiServicesWorld {
protected:
    CosmeticImageViewsTest() {
        InstallServices(R"({ "assetType": "PopupViewAssets", "assets": {} })", "Popups.json");
        // "avatarBare" is listed without a picture, so a test can choose an avatar that exists but
        // has nothing to draw.
        avatars->kind.items = {Item("avatarFox"), Item("avatarOwl"), Item("avatarBare", false)};
        for (AvatarType type : {AvatarType::Player, AvatarType::LeftOpponent, AvatarType::Partner, AvatarType::RightOpponent})
            avatars->current[type] = "avatarFox";
        cards->kind.items = {Item("cardBackBlue"), Item("cardBackRed")};
        cards->current = "cardBackBlue";
        tables->kind.items = {Item("tableGreen"), Item("tableBlue")};
        tables->current = "tableGreen";
        // The fixture keeps its own pointers to the fakes, so a test can change the same objects
        // that the views reach through the services.
        services->AddService<Tarnwick::IAvatarManager>(avatars);
        services->AddService<Tarnwick::ICardAestheticsManager>(cards);
        services->AddService<Tarnwick::ITableAestheticsManager>(tables);
    }

    // A view on an object with its own image, its template values set before it wakes.
    template <class View, class Setup>
    View& Make(const std::string& name, Setup setup) {
        // Adding a component would otherwise wake it at once, before setup has run. The deferral
        // ends when this function returns, so the view wakes with its fields set and its image
        // already on the object.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& object = Runtime::GameObject::Create(name);
        object.AddComponent<Runtime::Image>();
        auto& view = object.AddComponent<View>();
        setup(view);
        return view;
    }
    AvatarImageController& Avatar(AvatarType type) {
        return Make<AvatarImageController>("Avatar", [type](AvatarImageController& view) { view.targetAvatarType = type; });
    }
    template <class View>
    View& Plain() {
        return Make<View>("View", [](View&) {});
    }

    std::shared_ptr<CosmeticsFakes::FakeAvatarManager> avatars = std::make_shared<CosmeticsFakes::FakeAvatarManager>();
    std::shared_ptr<CosmeticsFakes::FakeCardManager> cards = std::make_shared<CosmeticsFakes::FakeCardManager>();
    std::shared_ptr<CosmeticsFakes::FakeTableManager> tables = std::make_shared<CosmeticsFakes::FakeTableManager>();
};

TEST_F(CosmeticImageViewsTest, APartnerChangeReachesOnlyThePartnersViews) {
    auto& player = Avatar(AvatarType::Player);
    auto& partner = Avatar(AvatarType::Partner);
    auto& secondPartner = Avatar(AvatarType::Partner);
    auto& left = Avatar(AvatarType::LeftOpponent);
    const auto fox = avatars->kind.Find("avatarFox")->icon;
    EXPECT_EQ(partner.ShownSprite(), fox);

    // The event carries the seat along with the item. Both Partner views turn to the owl, while
    // the Player and LeftOpponent views keep the fox they read when they woke.
    avatars->SetAvatar(AvatarType::Partner, "avatarOwl");

    const auto owl = avatars->kind.Find("avatarOwl")->icon;
    EXPECT_EQ(partner.ShownSprite(), owl);
    EXPECT_EQ(secondPartner.ShownSprite(), owl);
    EXPECT_EQ(player.ShownSprite(), fox);
    EXPECT_EQ(left.ShownSprite(), fox);
}

TEST_F(CosmeticImageViewsTest, AnItemWithoutPictureHidesTheImageOrShowsTheFallback) {
    auto& plain = Avatar(AvatarType::Player);
    const auto drawn = CosmeticsFakes::Picture("drawnBack", Runtime::Color(1, 0, 0, 1));
    auto& withFallback = Make<CardBackImageController>("Card", [&drawn](CardBackImageController& view) {
        view.fallbackSprite = drawn;
    });

    avatars->SetAvatar(AvatarType::Player, "avatarBare");
    // The item has to be listed before SetCard, because the fake looks it up by name when it
    // raises the event. Otherwise the views would be sent null instead of an item without a
    // picture.
    cards->kind.items.push_back(Item("cardBackBare", false));
    cards->SetCard("cardBackBare");

    EXPECT_EQ(plain.ShownSprite(), nullptr);
    EXPECT_FALSE(plain.image->IsEnabled());
    EXPECT_EQ(withFallback.ShownSprite(), drawn);
    // An item without a picture must not leave a view stuck: the next item that has one replaces
    // the fallback here, and brings the hidden avatar back below.
    cards->SetCard("cardBackRed");
    EXPECT_EQ(withFallback.ShownSprite(), cards->kind.Find("cardBackRed")->icon);
    avatars->SetAvatar(AvatarType::Player, "avatarOwl");
    EXPECT_EQ(plain.ShownSprite(), avatars->kind.Find("avatarOwl")->icon);

    // A card turned face up switches its back off; a new back changes the picture, not that.
    withFallback.image->SetEnabled(false);
    // The current back is red at this point, so choosing blue is a real change and raises the
    // event. Choosing red again would test nothing.
    cards->SetCard("cardBackBlue");
    EXPECT_FALSE(withFallback.image->IsEnabled());
    EXPECT_EQ(withFallback.image->GetSprite(), cards->kind.Find("cardBackBlue")->icon);
}

TEST_F(CosmeticImageViewsTest, CardBackViewsFollowInSubscriptionOrderAndADestroyedOneHearsNothing) {
    std::vector<std::string> order;
    // Views subscribe when they wake, inside Plain, so the order of these statements is the order
    // of the subscriptions: this listener, the three views, then the last listener.
    auto first = cards->SubscribeCardAestheticsChanged([&order](const CosmeticsFakes::DisplayDataPtr&) { order.push_back("before"); });
    auto& a = Plain<CardBackImageController>();
    auto& b = Plain<CardBackImageController>();
    auto& gone = Plain<CardBackImageController>();
    // The plain reference must not be used once the object is destroyed. This Ref can still be
    // asked whether the object is alive.
    Runtime::Ref<Runtime::GameObject> goneObject(&gone.GetGameObject());
    auto last = cards->SubscribeCardAestheticsChanged([&order, &a, &b](const CosmeticsFakes::DisplayDataPtr& data) {
        // The views subscribed earlier already show the new back when a later listener hears of it.
        order.push_back(a.ShownSprite() == data->icon && b.ShownSprite() == data->icon ? "after, views changed" : "after");
    });
    EXPECT_EQ(a.ShownSprite(), cards->kind.Find("cardBackBlue")->icon);

    Runtime::Destroy(gone.GetGameObject());
    loop.RunFrames(1);
    ASSERT_FALSE(goneObject);
    // There were five subscribers: the two listeners and three views. The destroyed view has taken
    // its own subscription away, which leaves four.
    EXPECT_EQ(cards->changed.SubscriberCount(), 4u);
    cards->SetCard("cardBackRed");

    // A view notified after the last listener would leave plain "after" here, and a second event
    // would add more entries.
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after, views changed"}));
    EXPECT_EQ(b.ShownSprite(), cards->kind.Find("cardBackRed")->icon);
}

TEST_F(CosmeticImageViewsTest, ATemporaryTablePictureLastsUntilTheChosenTableChanges) {
    auto& table = Plain<TableImageController>();
    const auto deal = CosmeticsFakes::Picture("dailyDealTable", Runtime::Color(0.6f, 0.1f, 0.1f, 1));

    // The picture is set on this view only. The manager is not told, so its current table stays
    // the same and a view made later still shows the green one.
    table.ChangeBackgroundTemporarily(deal);
    EXPECT_EQ(table.ShownSprite(), deal);
    tables->SetTable("tableGreen");  // the same choice again: no change, the picture stays
    EXPECT_EQ(table.ShownSprite(), deal);
    EXPECT_EQ(tables->current, "tableGreen");
    EXPECT_EQ(Plain<TableImageController>().ShownSprite(), tables->kind.Find("tableGreen")->icon);

    // This is a different name, so the event is raised and the view gives up the temporary
    // picture.
    tables->SetTable("tableBlue");
    EXPECT_EQ(table.ShownSprite(), tables->kind.Find("tableBlue")->icon);
}

TEST_F(CosmeticImageViewsTest, WithoutManagersTheViewsShowTheirFallbackAndNeverFail) {
    // An empty container replaces the one the fixture filled. This has to happen before the views
    // are made, since they look for their manager when they wake.
    Tarnwick::GameSystems::SetContainer(std::make_shared<Tarnwick::ServiceLocatorContainer>());
    const auto drawn = CosmeticsFakes::Picture("drawnBack", Runtime::Color(1, 0, 0, 1));
    auto& card = Make<CardBackImageController>("Card", [&drawn](CardBackImageController& view) { view.fallbackSprite = drawn; });
    auto& avatar = Avatar(AvatarType::Partner);
    EXPECT_EQ(card.ShownSprite(), drawn);
    EXPECT_EQ(avatar.ShownSprite(), nullptr);
    // These views never subscribed to anything, and tearing one down must cope with that too.
    Runtime::Destroy(avatar.GetGameObject());
    loop.RunFrames(1);
}

}  // namespace
