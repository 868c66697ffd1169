/*
 * Checks the trophy pictures drawn for twelve months in four sets, first on their textures and
 * then as they appear in a rendered frame. The helpers pick a point on the plaque that shows plain
 * colour, unpack the pixel there and compare it with the month's colour within a tolerance. Other
 * tests cover bad input: months outside the year throw, while unknown sets and unusable documents
 * log one error and fall back to gold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dailydeal/TrophyPictures.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/UiSystem.h"
#include "tests/ui/UiServicesWorld.h"

namespace {

using Tarnwick::TrophiesCollectionDisplayData;
using Tarnwick::TrophyDisplayData;
using Tarnwick::TrophyPictures;

// Where the plaque (the medal's face) shows only the month's colour, beside the number; drawn pixels,
// row 0 at the top.
struct Spot {
    int x, y;
};
// Both points miss the box searched for the number in the first test. For a cup, x 54 lies left of
// its columns 76 to 116; for the other shape, row 92 lies above its rows 110 to 138.
Spot ColourSpot(TrophyPictures::Shape shape) { return shape == TrophyPictures::Shape::Cup ? Spot{54, 168} : Spot{96, 92}; }

Runtime::Color PixelOf(const Runtime::Texture& texture, int x, int y) {
    const std::uint32_t p = texture.PixelAt(x, y);
    // Red sits in the lowest byte and alpha in the highest: 0xFF33241E unpacks to red 0x1E, green
    // 0x24, blue 0x33 and alpha 0xFF.
    return Runtime::Color::FromRgba8(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, p >> 24);
}
// Each channel has to be within the tolerance on its own. The default 0.02 lets a channel be off
// by 5 steps of 255 (0.0196) but not by 6 (0.0235).
bool Near(const Runtime::Color& a, const Runtime::Color& b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

const TrophyPictures::Style& StyleOf(const std::string& id) {
    for (const auto& style : TrophyPictures::All())
        if (style.id == id) return style;
    // Throwing fails the test at once, where a fallback style would check the wrong spot.
    throw std::logic_error("no style " + id);
}

TEST(TrophyPictures, EveryMonthOfEverySetHasItsOwnPicture) {
    const TrophiesCollectionDisplayData& collection = TrophyPictures::Collection();
    // Pairs each set's id with the collection member that has to hold the same pictures.
    const std::pair<const char*, const TrophyDisplayData*> sets[] = {
        {TrophyPictures::BronzeId, &collection.threeTrophyMonthImage1},
        {TrophyPictures::SilverId, &collection.threeTrophyMonthImage2},
        {TrophyPictures::GoldId, &collection.threeTrophyMonthImage3},
        {TrophyPictures::OneTrophyId, &collection.oneTrophyMonthImage}};
    // Keyed by the full pixel content, so two pictures clash only when every pixel is equal;
    // insert then reports false.
    std::set<std::vector<std::uint32_t>> everyPicture;
    for (const auto& [id, set] : sets) {
        SCOPED_TRACE(id);
        const TrophyDisplayData& byId = TrophyPictures::Get(id);
        const auto& style = StyleOf(id);
        for (int month = 1; month <= TrophyDisplayData::MonthCount; ++month) {
            SCOPED_TRACE(month);
            const auto& picture = set->ForMonth(month);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture, byId.ForMonth(month)) << "drawn once, the collection shares the set";
            // Months count from 1 and the list from 0: month 1 is entry 0 and month 12 is entry
            // 11.
            EXPECT_EQ(picture, set->All()[static_cast<std::size_t>(month - 1)]);
            const Runtime::Texture& texture = *picture->GetTexture();
            // The sizes are asserted before any pixel is read, since the fixed coordinates below
            // rely on them.
            ASSERT_EQ(texture.Width(), TrophyPictures::PixelSize);
            ASSERT_EQ(texture.Height(), TrophyPictures::PixelSize);
            EXPECT_TRUE(everyPicture.insert(texture.Pixels()).second) << "the same picture as another month or set";

            // The month's colour on its plaque, the metal's edge round it, the corners left clear.
            const Spot spot = ColourSpot(style.shape);
            EXPECT_TRUE(Near(PixelOf(texture, spot.x, spot.y), TrophyPictures::MonthColor(month)))
                << PixelOf(texture, spot.x, spot.y).ToHex();
            EXPECT_EQ(PixelOf(texture, 2, 2).a, 0.0f);
            // The third pixel from the right and bottom edges, mirroring (2, 2) at the top left.
            EXPECT_EQ(PixelOf(texture, TrophyPictures::PixelSize - 3, TrophyPictures::PixelSize - 3).a, 0.0f);
            // The number: white strokes in the middle of the plaque.
            const int numberY = style.shape == TrophyPictures::Shape::Cup ? 168 : 124;
            // The box is 41 by 29 pixels, 1189 in all. Asking for just over 40 white ones leaves
            // room for a thin single digit while still catching an empty plaque.
            int white = 0;
            for (int y = numberY - 14; y <= numberY + 14; ++y)
                for (int x = 76; x <= 116; ++x)
                    if (Near(PixelOf(texture, x, y), Runtime::Color::White(), 0.03f)) ++white;
            EXPECT_GT(white, 40) << "no number drawn";
        }
    }
    // Four sets of twelve months.
    EXPECT_EQ(everyPicture.size(), 48u);
}

TEST(TrophyPictures, MonthColoursDifferAndMonthsOutsideTheYearAreRefused) {
    // Starting b after a visits each of the 66 pairs once. Two colours count as different when at
    // least one channel is more than 0.1 apart.
    for (int a = 1; a <= 12; ++a)
        for (int b = a + 1; b <= 12; ++b)
            EXPECT_FALSE(Near(TrophyPictures::MonthColor(a), TrophyPictures::MonthColor(b), 0.1f)) << a << " " << b;
    const TrophyDisplayData& gold = TrophyPictures::Get(TrophyPictures::GoldId);
    // 0 and 13 are the nearest values on either side of the valid range 1 to 12.
    for (int month : {0, 13, -1}) {
        EXPECT_THROW(gold.ForMonth(month), std::out_of_range) << month;
        EXPECT_THROW(TrophyPictures::MonthColor(month), std::out_of_range) << month;
    }
}

TEST(TrophyPictures, AnUnknownSetIsLoggedAndShowsGold) {
    UiTest::UiServicesWorld world;
    const TrophyDisplayData& unknown = TrophyPictures::Get("TrophySet.Platinum");
    ASSERT_EQ(world.Errors().size(), 1u);
    EXPECT_NE(world.Errors()[0].find("TrophySet.Platinum"), std::string::npos) << world.Errors()[0];
    EXPECT_EQ(unknown.ForMonth(5), TrophyPictures::Get(TrophyPictures::GoldId).ForMonth(5));
}

TEST(TrophyPictures, ACatalogueDocumentNamesItsSet) {
    UiTest::UiServicesWorld world;
    const auto document = nlohmann::ordered_json::parse(R"({ "trophySet": "TrophySet.Silver" })");
    // Compares addresses: the document has to lead to the shared set itself, not to an equal copy.
    EXPECT_EQ(&TrophyPictures::FromDocument(document, "Trophies.json"), &TrophyPictures::Get(TrophyPictures::SilverId));
    EXPECT_TRUE(world.Errors().empty());

    const TrophyDisplayData& gold = TrophyPictures::Get(TrophyPictures::GoldId);
    // An unknown set name, an object without the expected key, and a document that is not an
    // object; each has to give gold and one error naming the document.
    for (const char* text : {R"({ "trophySet": "TrophySet.Tin" })", R"({ "set": "TrophySet.Silver" })", "[1]"}) {
        SCOPED_TRACE(text);
        // Emptied for each document, so that the count of one below belongs to this document
        // alone.
        world.ClearLog();
        EXPECT_EQ(&TrophyPictures::FromDocument(nlohmann::ordered_json::parse(text), "Trophies.json"), &gold);
        ASSERT_EQ(world.Errors().size(), 1u);
        EXPECT_NE(world.Errors()[0].find("'Trophies.json'"), std::string::npos) << world.Errors()[0];
    }
}

// Every set at the size the screens show it, on the calendar's dark ground, through the SDL2 software
// renderer: bronze, silver, gold and the one-trophy medals, top to bottom.
TEST(TrophyPictures, SetsReadAtTheirShownSize) {
    UiTest::UiServicesWorld world;
    auto& canvasObject = Runtime::GameObject::Create("Canvas");
    canvasObject.AddComponent<Runtime::Canvas>();
    canvasObject.AddComponent<Runtime::CanvasScaler>();
    auto& ground = Runtime::GameObject::Create("Ground", &canvasObject);
    ground.GetTransform().StretchToParent();
    ground.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1E, 0x24, 0x33));

    // Pictures 96 wide at steps of 120 leave gaps of 24 where the ground shows.
    constexpr float Shown = 96, Step = 120;
    const char* ids[] = {TrophyPictures::BronzeId, TrophyPictures::SilverId, TrophyPictures::GoldId,
                         TrophyPictures::OneTrophyId};
    // Each set in two rows of six.
    auto centreOf = [](int set, int month) {
        // Integer division splits a set over two rows. Month 8 of set 1 gives column 1 and row 3,
        // so its centre is (-180, 60).
        const int column = (month - 1) % 6, row = set * 2 + (month - 1) / 6;
        return Runtime::Vector2{-2.5f * Step + static_cast<float>(column) * Step, 420 - static_cast<float>(row) * Step};
    };
    for (int row = 0; row < 4; ++row) {
        for (int month = 1; month <= 12; ++month) {
            auto& object = Runtime::GameObject::Create(std::string(ids[row]) + "." + std::to_string(month), &canvasObject);
            object.GetTransform().SetSizeDelta({Shown, Shown});
            object.GetTransform().SetAnchoredPosition(centreOf(row, month));
            object.AddComponent<Runtime::Image>().SetSprite(TrophyPictures::Get(ids[row]).ForMonth(month));
        }
    }
    world.loop.RunFrames(2);

    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    // Writes the picture to disk only when the variable is set; the checks below do not depend on
    // it.
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/trophy-sets.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);

    // Half the drawn size: a drawn pixel (x, y from the top) sits at (x - 96, 96 - y) / 2 from the centre.
    for (int row = 0; row < 4; ++row) {
        const auto& style = StyleOf(ids[row]);
        const Spot spot = ColourSpot(style.shape);
        for (int month = 1; month <= 12; ++month) {
            const Runtime::Vector2 centre = centreOf(row, month);
            const int x = static_cast<int>(std::lround(540 + centre.x + (spot.x - 96) / 2.0f));
            // 540 and 960 are the middle of the image, and y grows upwards here, unlike the
            // texture rows. For a cup's spot (54, 168) the offset from the picture's centre is
            // (-21, -36).
            const int y = static_cast<int>(std::lround(960 + centre.y + (96 - spot.y) / 2.0f));
            // The tolerance is three times the one used on the textures, to leave room for drawing
            // at half size.
            EXPECT_TRUE(Near(Runtime::Screenshot::PixelAt(*image, x, y), TrophyPictures::MonthColor(month), 0.06f))
                << ids[row] << " " << month << ": " << Runtime::Screenshot::PixelAt(*image, x, y).ToHex();
        }
    }
    // Between the pictures the ground shows.
    const Runtime::Color between = Runtime::Screenshot::PixelAt(*image, 540, 960 + 420);
    // The point is level with the first row, midway between the third and fourth columns. Their
    // centres lie 60 to either side and the pictures reach 48 from them, so it is 12 clear of
    // both.
    EXPECT_TRUE(Near(between, Runtime::Color::FromRgba8(0x1E, 0x24, 0x33), 0.02f)) << between.ToHex();
}

}  // namespace
