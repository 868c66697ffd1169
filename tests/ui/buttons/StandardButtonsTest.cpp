/*
 * Follows a button style from data to screen: a provider holds editable records, Normalize puts
 * them in order, GetConfiguration turns them into a single repository row, and the repository maps
 * a style to a template id. The last test instantiates those ids from a template registry and
 * checks how the buttons look. Normalize and GetConfiguration treat bad data differently: the
 * first drops duplicate styles and fills gaps, while the second throws on a duplicate and lets a
 * gap through until that style is looked up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/data/GameData.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "foundation/support/RecordingDebug.h"
#include "tests/rules/data/GameDataTestSupport.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/buttons/StandardizedButtonsProvider.h"
#include "ui/buttons/StandardizedButtonsRepository.h"
#include "ui/style/UiPalette.h"

namespace {

using namespace Tarnwick::Spades;
using Record = StandardizedButtonsProvider::ButtonTemplateRecord;
using enum StandardButtonStyle;

TEST(StandardizedButtonsProviderTest, NormalizeKeepsOneRecordPerStyleInEnumOrder) {
    struct Case {
        const char* name;
        std::vector<Record> before;
        std::vector<Record> after;
    };
    // Normalize rewrites the record names as well as the order: "x" and "y" become the names of
    // their styles, while the third field stays with its style. A style that had no record gets
    // one with an empty third field. With duplicates, n1 and c1 come first in the list, so n2 and
    // c2 are dropped.
    const std::vector<Case> cases{
        {"reversed", {{"x", Confirm, "c"}, {"y", Neutral, "n"}}, {{"Neutral", Neutral, "n"}, {"Confirm", Confirm, "c"}}},
        {"a style missing", {{"Confirm", Confirm, "c"}}, {{"Neutral", Neutral, ""}, {"Confirm", Confirm, "c"}}},
        {"duplicates: the first wins",
         {{"a", Neutral, "n1"}, {"b", Confirm, "c1"}, {"c", Neutral, "n2"}, {"d", Confirm, "c2"}},
         {{"Neutral", Neutral, "n1"}, {"Confirm", Confirm, "c1"}}},
        {"new asset", {}, {{"Neutral", Neutral, ""}, {"Confirm", Confirm, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandardizedButtonsProvider provider;
        provider.templates = c.before;
        provider.Normalize();
        EXPECT_EQ(provider.templates, c.after);
        provider.Normalize();
        EXPECT_EQ(provider.templates, c.after) << "normalising twice changes nothing";
    }
}

TEST(StandardizedButtonsProviderTest, YieldsOneRepositoryRowMappingEachStyleToItsButton) {
    auto provider = StandardizedButtonsProvider::CreateDefault();
    EXPECT_FALSE(provider->Cacheable());
    EXPECT_EQ(provider->ConfigurationType(), std::type_index(typeid(StandardizedButtonsRepository)));
    // No frame loop exists yet, so the load has to be complete by the time the call returns.
    EXPECT_TRUE(provider->LoadAsync().IsCompletedSuccessfully());

    auto rows = provider->GetConfiguration();
    // The fatal checks stop the test before the next lines would use a missing row, or the null
    // pointer that a failed cast gives.
    ASSERT_EQ(rows->size(), 1u);
    auto repository = std::dynamic_pointer_cast<const StandardizedButtonsRepository>(rows->at("StandardizedButtonsRepository"));
    ASSERT_NE(repository, nullptr);
    EXPECT_EQ(repository->name, "StandardizedButtonsRepository");
    EXPECT_EQ((*repository)[Neutral], ButtonTemplates::NeutralButtonId);
    EXPECT_EQ((*repository)[Confirm], ButtonTemplates::ConfirmButtonId);

    // Through the game data, as the dialog finds it.
    Runtime::FrameLoop loop;
    // The provider is now loaded together with the game data, and the row is found again by its
    // type alone, without knowing its key.
    auto gameData = std::make_shared<Tarnwick::GameData>(std::make_shared<TestSupport::RecordingDebug>());
    ASSERT_TRUE(GameDataTestSupport::RunToEnd(loop, gameData->Load({provider})).Succeeded());
    auto filed = gameData->GetAllOfType<StandardizedButtonsRepository>();
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed[0]->name, "StandardizedButtonsRepository");
}

TEST(StandardizedButtonsProviderTest, ADuplicateStyleFailsTheRowsAndAMissingStyleFailsTheLookup) {
    // Normalize is deliberately not called here. It would drop the second Confirm record, and
    // there would be no duplicate left to reject.
    StandardizedButtonsProvider duplicated;
    duplicated.templates = {{"Confirm", Confirm, "a"}, {"Confirm", Confirm, "b"}};
    EXPECT_THROW(duplicated.GetConfiguration(), std::invalid_argument);

    // One record is enough for GetConfiguration to succeed. Confirm maps to "a", and the gap shows
    // only when Neutral is asked for.
    StandardizedButtonsProvider onlyConfirm;
    onlyConfirm.templates = {{"Confirm", Confirm, "a"}};
    auto repository = std::dynamic_pointer_cast<const StandardizedButtonsRepository>(
        onlyConfirm.GetConfiguration()->at(StandardizedButtonsProvider::RowName));
    // EXPECT_THROW would check only the type. The catch block also checks that the message names
    // the style that was missing.
    try {
        (void)(*repository)[Neutral];
        FAIL() << "a style without a record has no template";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("[Neutral]"), std::string::npos) << e.what();
    }
}

TEST(ButtonTemplatesTest, ConfirmIsFilledWithTheAccentNeutralIsOutlinedBothDarkenWhenPressed) {
    UiTest::Stage stage{1080, 1920};
    auto& canvas = stage.MakeCanvas();
    Runtime::TemplateRegistry registry;
    ButtonTemplates::RegisterButtonTemplates(registry);
    for (const char* id : {ButtonTemplates::NeutralButtonId, ButtonTemplates::ConfirmButtonId}) {
        SCOPED_TRACE(id);
        auto& root = registry.Instantiate(id, &canvas.GetGameObject());
        auto* wrapper = root.GetComponent<CommonUtilities::ButtonWrapper>();
        ASSERT_NE(wrapper, nullptr);
        ASSERT_TRUE(wrapper->Button);
        ASSERT_TRUE(wrapper->Title);
        EXPECT_EQ(wrapper->Title->FontSize(), UiPalette::ButtonSize);
        EXPECT_EQ(wrapper->Title->GetColor(), UiPalette::TextDark);
        auto* image = root.GetComponent<Runtime::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(wrapper->Button->TargetGraphic(), image);
        // Both ids are C strings, so one side is wrapped in std::string to compare the text rather
        // than the pointers.
        const bool confirm = std::string(id) == ButtonTemplates::ConfirmButtonId;
        EXPECT_EQ(image->GetColor(), confirm ? UiPalette::Accent : UiPalette::TextMuted);
        // The textures are compared by identity, so asking for the same radius and border again
        // has to return the texture the button already uses. Confirm uses border 0, the filled
        // shape, and Neutral uses 4, the outlined one.
        EXPECT_EQ(image->GetSprite()->GetTexture(),
                  Runtime::ShapeTextures::RoundedRect(UiPalette::ButtonRadius, confirm ? 0 : 4)->GetTexture());
        const auto& colors = wrapper->Button->Colors();
        // Pressing darkens the colour but keeps the alpha at 1, while disabling fades the button
        // through its alpha.
        EXPECT_FLOAT_EQ(colors.pressedColor.r, 0.85f);
        EXPECT_FLOAT_EQ(colors.pressedColor.a, 1.0f);
        EXPECT_FLOAT_EQ(colors.disabledColor.a, 0.4f);
        EXPECT_EQ(colors.normalColor, Runtime::Color::White());
    }
}

}  // namespace
