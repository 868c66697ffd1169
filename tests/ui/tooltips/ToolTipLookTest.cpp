#include <gtest/gtest.h>

#include <cmath>

#include "ToolTipTestSupport.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/ui/UiSystem.h"

namespace {

using namespace ToolTipTests;

class ToolTipLookTest : public ::testing::Test, public Table {
protected:
    bool Looks(int x, int y, Runtime::Color expected) {
        if (!image) image = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList());
        const Runtime::Color c = Runtime::Screenshot::PixelAt(*image, x, y);
        const float tolerance = 2.5f / 255;
        return std::abs(c.r - expected.r) < tolerance && std::abs(c.g - expected.g) < tolerance &&
               std::abs(c.b - expected.b) < tolerance;
    }
    std::shared_ptr<Runtime::Texture> image;
};

// Canvas units are pixels here: the text marker is at (540, 1160), the player's avatar at (540, 260).
TEST_F(ToolTipLookTest, TooltipsAreRoundedBubblesWithATailTowardWhatTheyExplain) {
    tooltips->GenerateTextToolTip("Bid what you can take.");
    tooltips->GenerateEmojiToolTip("Nice!", 0, nullptr);
    RunSeconds(0.5);
    const Runtime::Color clear = Runtime::Color::Black();
    // The hint: a dark panel with its tail under its middle only.
    EXPECT_TRUE(Looks(220, 1160, UiPalette::PanelDark));
    EXPECT_TRUE(Looks(540, 1065, UiPalette::PanelDark));
    EXPECT_TRUE(Looks(590, 1065, clear));
    EXPECT_TRUE(Looks(540 - 378, 1160 - 83, clear)) << "rounded corner";
    // The player's emote: a light box to the right of the avatar, its arrow on the box's left side.
    EXPECT_TRUE(Looks(700, 300, UiPalette::PanelLight));
    EXPECT_TRUE(Looks(608, 260, UiPalette::PanelLight));
    EXPECT_TRUE(Looks(608, 300, clear));
}

}  // namespace
