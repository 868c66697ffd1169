/*
 * Opens the cosmetics picker for avatars, card backs and tables in turn, compares one rendered
 * pixel with the colour of the item in use, and saves pictures. The inherited world supplies
 * items, popups and clock. Each picker is closed before the next opens, because opening looks up
 * whatever popup holds the standard slot. The table picker goes on to the prize, through a video
 * the test answers itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/backend/Screenshot.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/UiSystem.h"
#include "tests/meta/cosmetics/picker/PickerTestSupport.h"

namespace PickerTests {
namespace {

// The picker and the prize popup in each shipped language, written out to be looked at, with the
// preview checked where it is drawn.
class PickerScreenshotTest : public PickerWorld, public ::testing::WithParamInterface<std::string> {
protected:
    PickerScreenshotTest() : PickerWorld(GetParam()) {}

    // The preview's middle: the panel is centred, the preview hangs 470 below the panel's top.
    Runtime::Color PreviewPixel() {
        // A frame runs first so that the draw list holds what the popup shows now.
        loop.RunFrames(1);
        auto image = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList(), 1080, 1920);
        // y grows upward: 960 is half of 1920, half the panel's height leads to its top, and 470
        // comes back down.
        return Runtime::Screenshot::PixelAt(*image, 540, 960 + static_cast<int>(CosmeticsTemplates::PanelHeight / 2) - 470);
    }
    void ClosePicker(GameCosmeticsPickerPopup& picker) {
        picker.closeButton->OnClick().Invoke();
        Seconds(0.5);
    }
};

// The tolerance of 0.02 is far smaller than the gap between two items of one kind, so a wrong item
// still fails.
void ExpectColour(Runtime::Color shown, Runtime::Color wanted) {
    EXPECT_NEAR(shown.r, wanted.r, 0.02f);
    EXPECT_NEAR(shown.g, wanted.g, 0.02f);
    EXPECT_NEAR(shown.b, wanted.b, 0.02f);
}

TEST_P(PickerScreenshotTest, EachKindsPickerAndThePrize) {
    const std::string language = GetParam();
    auto& avatarsPicker = Open(GameCosmeticsType::Avatar, 2);
    ExpectColour(PreviewPixel(), {0.9f, 0.5f, 0.2f, 1});
    Picture("picker_avatars_partner_" + language + ".png");
    ClosePicker(avatarsPicker);

    auto& cardsPicker = Open(GameCosmeticsType::CardBack);
    ExpectColour(PreviewPixel(), {0.1f, 0.3f, 0.8f, 1});
    Picture("picker_cardbacks_" + language + ".png");
    ClosePicker(cardsPicker);

    auto& tablesPicker = Open(GameCosmeticsType::Table);
    ExpectColour(PreviewPixel(), {0.1f, 0.5f, 0.3f, 1});
    Picture("picker_tables_" + language + ".png");
    tablesPicker.randomItemButton->OnClick().Invoke();
    Seconds(0.1);
    // The request must be pending by now, which is why frames run after the click: an answer does
    // not reach later shows.
    ads->Answer(true);
    Seconds(0.6);
    ASSERT_NE(UnlockPopup(), nullptr);
    Picture("unlock_table_" + language + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, PickerScreenshotTest, ::testing::Values("en", "fr"),
                         [](const ::testing::TestParamInfo<std::string>& language) { return language.param; });

}  // namespace
}  // namespace PickerTests
