/*
 * Renders a confirmation dialog over a themed game table and checks pixels, texts and layout, once
 * per language. The test first draws the bare table and keeps one felt pixel, then shows the
 * dialog through the popup manager and draws again, so dimming is measured against the colour
 * really drawn. Localization has to be ready before the dialog is shown, because the expected
 * title and button label are translated texts. The shared key-value store is replaced for the test
 * and given back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "runtime/backend/Screenshot.h"
#include "runtime/io/DataFolders.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/UiSystem.h"
#include "tests/ui/popups/dialog/DialogTestSupport.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/style/UiPalette.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"
#include "ui/themes/ThemeService.h"
#include "ui/themes/ThemedGameTable.h"
#include "tests/ui/themes/ShippedThemes.h"

namespace {

using namespace DialogTests;
namespace Theme = Tarnwick::ThemeSystem;

// One test run: the language code to select, and the exact title and confirming label the dialog
// must then show.
struct Language {
    const char* code;
    const char* title;
    const char* confirm;
};

class DialogOverTableScreenshotTest : public ::testing::TestWithParam<Language> {};

// The leave-game question over the shipped theme's table, in each shipped language, drawn through the SDL2
// software renderer: the felt darkens under the overlay, the panel is light with the title in the chosen
// language, and the two buttons sit side by side, the confirming one in the accent colour.
TEST_P(DialogOverTableScreenshotTest, TheDialogDimsTheThemedTableAndSpeaksTheChosenLanguage) {
    const Language language = GetParam();
    DialogWorld world;
    // Resources come from the shipped folder, while the other two folders lie inside the world's
    // own test folder, so the run does not write into real user data.
    Runtime::DataFolders::SetCurrent(
        Runtime::DataFolders(world.folder.Path() / "p", SPADES_RESOURCES_DIR, world.folder.Path() / "t"));
    // An empty store in memory keeps choices saved by other tests out of this one. The previous
    // store is kept so that it can be restored below.
    auto store = std::make_shared<Runtime::MemoryKeyValueStore>();
    auto previousStore = Runtime::KeyValueStore::SetShared(store);

    LocalizationSettings::Current().LoadFromFolder(std::string(SPADES_RESOURCES_DIR) + "/Localization");
    auto& texts = Runtime::GameObject::Create("Localization").AddComponent<LocalizationManager>();
    // Set before the first frame runs, so the language of the machine does not decide the outcome.
    // The assertion on the selected language confirms that the override was taken.
    texts.overrideLanguage = language.code;
    ASSERT_TRUE(world.loop.RunUntil([&texts] { return texts.IsReady(); }, 10));
    ASSERT_EQ(texts.SelectedLanguage(), language.code);

    auto themes = UiTest::ShippedThemes();
    world.services->AddService<Theme::ThemeService>(themes);

    // The table: a full-screen canvas under every popup layer, dressed by the current theme.
    auto& table = Runtime::GameObject::Create("TableCanvas");
    table.AddComponent<Runtime::Canvas>().SetSortingOrder(-100);
    table.AddComponent<Runtime::CanvasScaler>();
    {
        // Holds back waking until the block ends, so the themed component finds its identifier and
        // all five images in place when it wakes.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& felt = Runtime::GameObject::Create("Felt", &table);
        felt.GetTransform().StretchToParent();
        auto& themed = felt.AddComponent<ThemedGameTable>();
        themed.themeObjectIdentifier = Theme::ThemeIdentifierSO::Named(Theme::ThemeIdentifiers::TableFelt);
        themed.tableTop = felt.AddComponent<Runtime::Image>();
        // Pairs each child's name with the address of the component field it belongs to, so one
        // loop body can create the image and store it through the pointer.
        for (auto [name, field] : {std::pair{"Vignette", &themed.tableVignette}, std::pair{"Bottom", &themed.tableBottom},
                                   std::pair{"Left", &themed.tableLeft}, std::pair{"Right", &themed.tableRight}}) {
            auto& part = Runtime::GameObject::Create(name, &felt);
            part.GetTransform().StretchToParent();
            *field = part.AddComponent<Runtime::Image>();
        }
    }
    // A frame for the theme to dress the table before the reference picture is taken.
    world.Frames(1);
    const auto before = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList());
    ASSERT_TRUE(before);
    // The same point, (540, 120), is sampled again under the overlay. It must lie outside the
    // dialog's panel, or the later comparison would read the panel instead of the felt.
    const Runtime::Color felt = Runtime::Screenshot::PixelAt(*before, 540, 120);
    // Guards the comparison below: on a black or undressed table, 40 % of the light would match
    // almost trivially.
    EXPECT_GT(felt.g, felt.r + 0.1f) << "the classic felt is green";

    auto shown = world.Show(PopupType::StandardPopup, DialogTemplates::GenericDialogPopupId,
                            GenericDialogPopup::ContextHelper::DefaultConfirmationDialogContext(
                                "leaveGame_confirmation_popup", "leaveGame_confirmation_areYouSure", "iconWarning",
                                [] {}));
    // Enough frames for the show to finish, so neither panel nor overlay is caught half way
    // through its transition.
    world.Frames(60);
    ASSERT_EQ(shown.Status(), Runtime::TaskStatus::Succeeded);
    auto* dialog = world.Find<GenericDialogPopup>(DialogTemplates::GenericDialogPopupId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->headerText->GetText(), language.title);
    const auto buttons = DialogWorld::Buttons(*dialog);
    ASSERT_EQ(buttons.size(), 2u);
    // In this preset index 0 is the button that goes back and index 1 the confirming one.
    EXPECT_EQ(buttons[1]->Title->GetText(), language.confirm);

    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    // The picture is written only when the variable is set. It is meant for looking at; the checks
    // below use their own rendering.
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/dialog-over-table-" + language.code + ".png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);

    // Outside the panel the felt is dimmed to 40 % of its light.
    const Runtime::Color dimmed = Runtime::Screenshot::PixelAt(*image, 540, 120);
    // A felt green of 0.5, for example, must come out near 0.2. Red is checked as well, so an
    // overlay that tints instead of darkening fails.
    EXPECT_NEAR(dimmed.g, felt.g * 0.4f, 0.03f);
    EXPECT_NEAR(dimmed.r, felt.r * 0.4f, 0.03f);

    // The panel is light beside its text; the title's glyphs are drawn on it.
    const auto corners = dialog->popupContent->GetTransform().WorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right. The values are used directly as
    // pixel coordinates below.
    const float left = corners[0].x, bottom = corners[0].y, right = corners[2].x, top = corners[2].y;
    // A panel that had not been laid out would be narrow, and the sample point derived from its
    // left edge would then mean nothing.
    ASSERT_GT(right - left, 600.0f);
    // 30 pixels inside the left edge at half height, in the margin beside the text, so no glyph
    // colours the sample.
    const Runtime::Color panel = Runtime::Screenshot::PixelAt(*image, static_cast<int>(left + 30),
                                                              static_cast<int>((top + bottom) / 2));
    EXPECT_GT(panel.r, 0.9f);
    EXPECT_GT(panel.g, 0.9f);
    // Looks for draw commands under the title's object name instead of for glyph pixels, which
    // would depend on the shape of the letters.
    EXPECT_FALSE(list.CommandsOf(dialog->headerText->GetGameObject().Name()).empty());

    // The two buttons side by side, the second filled with the accent.
    const auto back = buttons[0]->GetTransform().WorldCorners();
    const auto confirm = buttons[1]->GetTransform().WorldCorners();
    // The right edge of the first button lies left of the second's left edge: they do not overlap,
    // and the confirming one comes last.
    EXPECT_LT(back[2].x, confirm[0].x);
    EXPECT_NEAR(back[0].y, confirm[0].y, 1.0f);
    // Near the button's left edge, 20 pixels in, to hit the fill and not the label in the middle.
    const Runtime::Color accent = Runtime::Screenshot::PixelAt(*image, static_cast<int>(confirm[0].x + 20),
                                                               static_cast<int>((confirm[0].y + confirm[2].y) / 2));
    EXPECT_NEAR(accent.r, UiPalette::Accent.r, 0.05f);
    EXPECT_NEAR(accent.g, UiPalette::Accent.g, 0.05f);
    EXPECT_NEAR(accent.b, UiPalette::Accent.b, 0.05f);

    // The localization manager is destroyed, and a frame run to carry that out, while the test's
    // store is still the shared one.
    Runtime::Destroy(texts.GetGameObject());
    world.Frames(1);
    Runtime::KeyValueStore::SetShared(std::move(previousStore));
}

// The code becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores. The French title has a no-break space before its question mark and must match
// exactly.
INSTANTIATE_TEST_SUITE_P(Languages, DialogOverTableScreenshotTest,
                         ::testing::Values(Language{"en", "Leave the game?", "Continue"},
                                           Language{"fr", "Quitter la partie\u00a0?", "Continuer"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.code); });

}  // namespace
