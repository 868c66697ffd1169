/*
 * Checks that the seat avatars, the card backs and the table top follow the cosmetics managers as
 * soon as a choice changes. The fixture fills fake managers with flat-coloured pictures, registers
 * them, and only then builds the table, four avatars and three cards. A test changes a choice
 * through a fake, then renders the screen and compares the pixel at a widget's centre with the
 * expected colour. Items without a picture cover the fallback to what is drawn by default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/core/GameSystems.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/render/DrawList.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/UiSystem.h"
#include "table/TableTemplates.h"
#include "table/cards/CardBacks.h"
#include "table/cards/CardController.h"
#include "table/layout/TableController.h"
#include "tests/hud/widgets/WidgetTestSupport.h"
#include "tests/ui/cosmetics/FakeCosmeticsManagers.h"
#include "ui/cosmetics/AvatarImageController.h"

namespace WidgetTests {
namespace {

using AvatarType = Tarnwick::IAvatarManager::AvatarType;
using CosmeticsFakes::Item;

// Compares each channel on its own and leaves alpha out. The default tolerance of 0.05 is about 13
// steps of 255.
bool Near(Runtime::Color a, Runtime::Color b, float tolerance = 0.05f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}
Runtime::Vector3 Centre(const Runtime::RectTransform& rect) {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre whatever the size of
    // the rectangle.
    const auto corners = rect.WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

// Flat colours further apart than the tolerance, so a single pixel tells which picture is shown.
constexpr Runtime::Color Fox{0.9f, 0.5f, 0.2f, 1};
constexpr Runtime::Color Owl{0.55f, 0.3f, 0.75f, 1};
constexpr Runtime::Color RedBack{0.75f, 0.1f, 0.15f, 1};
constexpr Runtime::Color BlueTable{0.1f, 0.3f, 0.6f, 1};

// The seat avatars, face-down card views and the table top over fake cosmetics managers: the table shows
// each choice the moment it is made.
class TableCosmeticsTest : public ::testing::Test, public WidgetWorld {
protected:
    TableCosmeticsTest() {
        // The flag tells whether the item has a picture. The bare items exist to test what is
        // shown when the chosen one has none.
        avatars->kind.items = {Item("avatarFox", true, Fox), Item("avatarOwl", true, Owl), Item("avatarBare", false)};
        for (AvatarType type : {AvatarType::Player, AvatarType::LeftOpponent, AvatarType::Partner, AvatarType::RightOpponent})
            avatars->current[type] = "avatarFox";
        cards->kind.items = {Item("cardBackRed", true, RedBack), Item("cardBackBare", false)};
        cards->current = "cardBackBare";
        tables->kind.items = {Item("tableBare", false), Item("tableBlue", true, BlueTable)};
        tables->current = "tableBare";
        // The managers are registered before anything that shows cosmetics is built, so the
        // widgets can find them from their first moment.
        services->AddService<Tarnwick::IAvatarManager>(avatars);
        services->AddService<Tarnwick::ICardAestheticsManager>(cards);
        services->AddService<Tarnwick::ITableAestheticsManager>(tables);

        auto& felt = Runtime::GameObject::Create("Felt", canvas);
        felt.GetTransform().StretchToParent();
        felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x3A));
        table = &TableController::BuildTableTop(felt);
        for (std::int32_t seat = 0; seat < 4; ++seat) seats[seat] = &MakeAvatar(seat);
        for (int index = 0; index < 3; ++index) {
            // Declared first in the loop body, so it covers the building of the card and ends with
            // each pass, before the next card begins.
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& card = Runtime::GameObject::Create("Card" + std::to_string(index), canvas);
            TableTemplates::BuildCardView(card);
            // Places the three cards at x -180, 0 and 180, so their centres can be sampled
            // separately.
            card.GetTransform().SetAnchoredPosition({-180.0f + 180 * index, -80});
            views[index] = card.GetComponent<CardController>();
        }
        loop.RunFrames(1);
    }

    Runtime::Color PixelAt(Runtime::Vector3 at) {
        // Runs a frame first, so a change made just before the call is in the draw list that gets
        // rendered. Each call renders the whole screen again.
        loop.RunFrames(1);
        const auto image = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList());
        return Runtime::Screenshot::PixelAt(*image, static_cast<int>(at.x), static_cast<int>(at.y));
    }
    Runtime::Vector3 AvatarAt(std::int32_t seat) const { return Centre(*seats[seat]->avatarRectTransform.Get()); }
    Runtime::Vector3 CardAt(int index) const { return Centre(views[index]->GetGameObject().GetTransform()); }

    // Shared with the service container. The tests keep their own pointers so that they can change
    // a choice directly through the fake.
    std::shared_ptr<CosmeticsFakes::FakeAvatarManager> avatars = std::make_shared<CosmeticsFakes::FakeAvatarManager>();
    std::shared_ptr<CosmeticsFakes::FakeCardManager> cards = std::make_shared<CosmeticsFakes::FakeCardManager>();
    std::shared_ptr<CosmeticsFakes::FakeTableManager> tables = std::make_shared<CosmeticsFakes::FakeTableManager>();
    TableController* table = nullptr;
    // Filled by the constructor and not owned here; the objects belong to the scene.
    AvatarWidget* seats[4] = {};
    CardController* views[3] = {};
};

TEST_F(TableCosmeticsTest, TheTableShowsEachChoiceAtOnce) {
    // Before: every seat the fox, the drawn back for a back without a picture, the felt under no table.
    for (std::int32_t seat = 0; seat < 4; ++seat) EXPECT_TRUE(Near(PixelAt(AvatarAt(seat)), Fox)) << seat;
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(views[index]->cardBack->GetSprite(), CardBacks::Get(CardBacks::DefaultId)) << index;
    // With no picture for the chosen table, the image is switched off and the felt behind it shows
    // at the sampled point.
    EXPECT_FALSE(table->tableImage->IsEnabled());
    EXPECT_TRUE(Near(PixelAt({60, 60, 0}), Runtime::Color::FromRgba8(0x1B, 0x5E, 0x3A)));

    // The three choices change on widgets that already exist. Nothing is rebuilt, so the new
    // pictures can arrive only through the managers' own signals or lookups.
    avatars->SetAvatar(AvatarType::Partner, "avatarOwl");
    cards->SetCard("cardBackRed");
    tables->SetTable("tableBlue");

    EXPECT_TRUE(Near(PixelAt(AvatarAt(2)), Owl));
    // Only the partner's choice changed, so the other three seats must keep the fox.
    for (std::int32_t seat : {0, 1, 3}) EXPECT_TRUE(Near(PixelAt(AvatarAt(seat)), Fox)) << seat;
    for (int index = 0; index < 3; ++index) EXPECT_TRUE(Near(PixelAt(CardAt(index)), RedBack)) << index;
    EXPECT_TRUE(Near(PixelAt({60, 60, 0}), BlueTable));
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/table_after_change.png");

    // A seat whose choice has no picture shows its drawn badge again, not a blank.
    avatars->SetAvatar(AvatarType::Partner, "avatarBare");
    // Sampled 45 below the centre, where the drawn badge shows its plain fill.
    const Runtime::Vector3 face = AvatarAt(2) + Runtime::Vector3{0, -45, 0};
    EXPECT_TRUE(Near(PixelAt(face), Runtime::Color::FromRgba8(0x15, 0x65, 0xC0)));
}

TEST_F(TableCosmeticsTest, ADailyDealsTablePictureStaysUntilTheChosenTableChanges) {
    tables->SetTable("tableBlue");
    // A colour unlike both the blue table and the felt, so the pixel below can only come from the
    // deal's picture.
    const auto deal = CosmeticsFakes::Picture("dealTable", Runtime::Color(0.5f, 0.1f, 0.1f, 1));
    table->ChangeBackgroundTemporarily(deal);
    EXPECT_TRUE(Near(PixelAt({60, 60, 0}), {0.5f, 0.1f, 0.1f, 1}));
    // The temporary picture changes what is seen and leaves the player's choice as it was.
    EXPECT_EQ(tables->current, "tableBlue");
    // Changing the choice also ends the temporary picture. The new table has none of its own, so a
    // deal picture left behind would keep the image enabled.
    tables->SetTable("tableBare");
    EXPECT_FALSE(table->tableImage->IsEnabled()) << "the chosen table has no picture: the felt shows";
}

}  // namespace
}  // namespace WidgetTests
