#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "runtime/backend/Screenshot.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/UiSystem.h"
#include "tests/ui/popups/dialog/DialogTestSupport.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/style/UiPalette.h"

namespace {

using namespace DialogTests;

// The leave-game question over a felt table, drawn through the SDL2 software renderer: the felt darkens
// under the overlay, the panel is light with the title on it, and the two buttons sit side by side at
// the bottom of the panel, the confirming one in the accent colour.
TEST(DialogOverTableScreenshotTest, TheDialogDimsTheTableAndShowsItsTitleAndButtons) {
    DialogWorld world;
    auto& texts = Runtime::GameObject::Create("Localization").AddComponent<LocalizationManager>();
    texts.SetTable("en", {{"leaveGame_confirmation_popup", "Leave the game?"},
                          {"leaveGame_confirmation_areYouSure", "Your progress in this game will be lost."},
                          {"Back", "Back"},
                          {"Continue", "Leave"}});

    // The table: a full-screen felt canvas drawn under every popup layer.
    auto& table = Runtime::GameObject::Create("TableCanvas");
    auto& tableCanvas = table.AddComponent<Runtime::Canvas>();
    tableCanvas.SetSortingOrder(-100);
    table.AddComponent<Runtime::CanvasScaler>();
    auto& felt = Runtime::GameObject::Create("Felt", &table);
    felt.GetTransform().StretchToParent();
    const Runtime::Color feltColor = Runtime::Color::FromRgba8(0x1B, 0x5E, 0x20);
    felt.AddComponent<Runtime::Image>().SetColor(feltColor);
    world.Frames(1);
    {
        const auto image = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList());
        ASSERT_TRUE(image);
        EXPECT_NEAR(Runtime::Screenshot::PixelAt(*image, 100, 100).g, feltColor.g, 0.02f);
    }

    auto shown = world.Show(PopupType::StandardPopup, DialogTemplates::GenericDialogPopupId,
                            GenericDialogPopup::ContextHelper::DefaultConfirmationDialogContext(
                                "leaveGame_confirmation_popup", "leaveGame_confirmation_areYouSure", "iconWarning",
                                [] {}));
    world.Frames(60);
    ASSERT_EQ(shown.Status(), Runtime::TaskStatus::Succeeded);
    auto* dialog = world.Find<GenericDialogPopup>(DialogTemplates::GenericDialogPopupId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->headerText->GetText(), "Leave the game?");

    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/dialog-over-table.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);

    // Outside the panel the felt is dimmed to 40 % of its light.
    const Runtime::Color dimmed = Runtime::Screenshot::PixelAt(*image, 40, 40);
    EXPECT_NEAR(dimmed.g, feltColor.g * 0.4f, 0.03f);
    EXPECT_LT(dimmed.r + dimmed.b, 0.1f);

    // The panel's centre is light; the title's glyphs are dark on it.
    const Runtime::RectTransform& panel = dialog->popupContent->GetTransform();
    const auto corners = panel.WorldCorners();
    const float left = corners[0].x, bottom = corners[0].y, right = corners[2].x, top = corners[2].y;
    ASSERT_GT(right - left, 600.0f);
    const Runtime::Color panelPixel = Runtime::Screenshot::PixelAt(*image, static_cast<int>(left + 30),
                                                                   static_cast<int>((top + bottom) / 2));
    EXPECT_GT(panelPixel.r, 0.9f);
    EXPECT_GT(panelPixel.g, 0.9f);
    EXPECT_FALSE(list.CommandsOf(dialog->headerText->GetGameObject().Name()).empty());

    // Two buttons, side by side, the second filled with the accent.
    const auto buttons = DialogWorld::Buttons(*dialog);
    ASSERT_EQ(buttons.size(), 2u);
    const auto back = buttons[0]->GetTransform().WorldCorners();
    const auto leave = buttons[1]->GetTransform().WorldCorners();
    EXPECT_LT(back[2].x, leave[0].x);
    EXPECT_NEAR(back[0].y, leave[0].y, 1.0f);
    const Runtime::Color accent = Runtime::Screenshot::PixelAt(*image, static_cast<int>(leave[0].x + 20),
                                                               static_cast<int>((leave[0].y + leave[2].y) / 2));
    EXPECT_NEAR(accent.r, UiPalette::Accent.r, 0.05f);
    EXPECT_NEAR(accent.g, UiPalette::Accent.g, 0.05f);
    EXPECT_NEAR(accent.b, UiPalette::Accent.b, 0.05f);
}

}  // namespace
