#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ActionBarTestSupport.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/UiSystem.h"
#include "ui/localization/LocalizationManager.h"

namespace ActionBarTests {
namespace {

class ActionBarScreenshotTest : public ::testing::Test, public ActionBarWorld {
protected:
    static void Picture(const std::string& name) {
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }
};

// On the phone-sized window: five buttons and the open games bar inside the screen, along its bottom,
// every caption and game name at least 11 pixels high.
TEST_F(ActionBarScreenshotTest, TheBarAndTheOpenGamesBarReadAtPhoneSize) {
    for (const char* language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        LocalizationManager::Instance()->SetLanguage(language);
        Runtime::Screen::SetSize(540, 960);
        auto& bar = Bar(R"(["Games","Tiers","Rings","Goals","NewGame"])");
        bar.Buttons().front()->GetComponentInChildren<Runtime::Button>()->Click();
        // The games bar reads its list on a worker before it makes its buttons; then it slides open.
        WaitFor([this] {
            auto* games = canvas->GetComponentInChildren<GamesBarCrossPromoController>();
            return games && games->IsInitialized();
        });
        Seconds(0.5);
        Picture(std::string("actionBar.") + language + ".png");

        const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
        const auto captions = list.CommandsOf("Label");
        ASSERT_EQ(captions.size(), 5u);
        for (const auto* caption : captions) {
            const auto bounds = list.Bounds(*caption);
            EXPECT_GE(bounds.height, 11);
            EXPECT_GE(bounds.x, 0);
            EXPECT_LE(bounds.x + bounds.width, 540);
            EXPECT_LE(bounds.y + bounds.height, 90) << "in the bottom strip";
        }
        const auto names = list.CommandsOf("Name");
        ASSERT_EQ(names.size(), 2u) << "the two games promoted by default";
        for (const auto* name : names) {
            const auto bounds = list.Bounds(*name);
            EXPECT_GE(bounds.height, 11);
            EXPECT_GE(bounds.x, 0);
            EXPECT_LE(bounds.x + bounds.width, 540);
            EXPECT_GE(bounds.y, 85) << "above the bar";
        }
        // The caption under the icon is light on the dark panel.
        auto image = Runtime::Screenshot::Render(list);
        const Runtime::Color panel = Runtime::Screenshot::PixelAt(*image, 270, 8);
        EXPECT_LT(panel.r + panel.g + panel.b, 0.9f);
        Runtime::Destroy(bar.GetGameObject());
        loop.RunFrames(1);
    }
}

}  // namespace
}  // namespace ActionBarTests
