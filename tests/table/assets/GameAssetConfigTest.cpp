/*
 * Checks how table art is looked up by name and what comes back when the name is unknown, first on
 * a configuration built in code and then on one read from JSON. Authored supplies entries with
 * repeated names, a template among textures and pegs of unequal completeness, so that each rule
 * has an entry that shows it. The fallbacks differ by kind: styles, backgrounds and team colours
 * fall back to their first entry, while assets and pegs do not. The reading test needs a running
 * loop, since the configuration arrives asynchronously.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/render/Texture.h"
#include "table/assets/GameAssetConfig.h"
#include "table/assets/TeamAestheticDefinitions.h"
#include "tests/rules/data/GameDataTestSupport.h"
#include "tests/runtime/io/TempFolder.h"

namespace GameAssetConfigTests {
namespace {

using Tarnwick::Spades::CardStyleParametres;
using Tarnwick::Spades::GameAssetConfig;
using Tarnwick::Spades::GameAssetObject;
using Tarnwick::Spades::PegInfo;
using Tarnwick::Spades::SceneObjectTemplate;
using Tarnwick::Spades::TeamAestheticDefinitions;

// Texture and sprite share the name, which is all the peg checks compare; the 4 by 2 size plays no
// part.
std::shared_ptr<const Runtime::Sprite> Picture(const char* name) {
    return Runtime::Sprite::Create(name, Runtime::Texture::Create(name, 4, 2));
}

// The front template serves as a marker that tells two styles with the same id apart.
CardStyleParametres Style(const char* id, const char* front) {
    CardStyleParametres style;
    style.cardStyleID = id;
    style.cardFrontTemplate = front;
    return style;
}

// Two names are repeated on purpose: "felt" among the assets, where the first wins, and "Default"
// among the styles, where the last wins. The gold peg exists for the player only and has no ring,
// and "Night" has no objects.
GameAssetConfig Authored() {
    GameAssetConfig config;
    config.assetList = {{"felt", Runtime::Texture::Create("felt", 64, 32)},
                        {"board", SceneObjectTemplate{"Table/Board"}},
                        {"felt", Runtime::Texture::Create("second felt", 8, 8)}};
    config.cardStyleParametres = {Style("Classic", "A"), Style("Default", "B"), Style("Default", "C")};
    config.gameBackgrounds = {{"Wood", {{SceneObjectTemplate{"Wood/Back"}}}}, {"Night", {}}};
    config.playerPegs = {PegInfo{Picture("blue"), Picture("blue ring"), "whiteAndYellow"},
                         PegInfo{Picture("gold"), nullptr, "gold"}};
    config.enemyPegs = {PegInfo{Picture("red"), Picture("red ring"), "whiteAndYellow"}};
    config.difficultiesIconTemplateCommon = {"Icons/Difficulty"};
    return config;
}

TEST(GameAssetConfigTest, LooksUpStylesAssetsBackgroundsAndPegsWithTheirFallbacks) {
    const GameAssetConfig config = Authored();
    ASSERT_NE(config.GetCardFaceParametres("Default"), nullptr);
    EXPECT_EQ(config.GetCardFaceParametres("Default")->cardFrontTemplate, "C") << "the later of two equal ids";
    EXPECT_EQ(config.GetCardFaceParametres("Neon")->cardFrontTemplate, "A") << "an unknown id gives the first";
    // The fallback to the first style needs a first style; an empty configuration gives null, so
    // callers must check.
    EXPECT_EQ(GameAssetConfig().GetCardFaceParametres("Default"), nullptr);

    const auto sprite = config.GetAssetSprite("felt");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture()->Name(), "felt") << "the first entry of a name";
    // The sprite spans its whole texture, and 64 by 32 also rules out the second "felt", which is
    // 8 by 8.
    EXPECT_EQ(sprite->Size(), Runtime::Vector2(64, 32));
    EXPECT_EQ(config.GetAssetSprite("board"), nullptr) << "a template is not a picture";
    EXPECT_EQ(config.GetAssetSprite("none"), nullptr);
    ASSERT_NE(config.GetSceneObject("board"), nullptr);
    // std::get throws if the asset holds anything but a template, so this checks the kind as well
    // as the id.
    EXPECT_EQ(std::get<SceneObjectTemplate>(*config.GetSceneObject("board")).id, "Table/Board");
    EXPECT_EQ(config.assetList[1].GetAssetSprite(), nullptr);
    EXPECT_EQ(GameAssetConfig::CreateSpriteFromTexture(nullptr), nullptr);

    EXPECT_EQ(config.GetGameBackgroundObjects("Night")->assetID, "Night");
    // "Beach" is unknown and gives the first background; "Night" above is found although it is
    // empty.
    EXPECT_EQ(config.GetGameBackgroundObjects("Beach")->assetID, "Wood");

    // An empty variant stands for "whiteAndYellow", which both lists contain, so the flag alone
    // decides between blue and red.
    EXPECT_EQ(config.GetPegInfo("", true).pegIcon->Name(), "blue") << "no variant is the default one";
    EXPECT_EQ(config.GetPegInfo("", false).pegIcon->Name(), "red") << "the opponents' list is its own";
    EXPECT_EQ(config.GetPegSprite("gold", true)->Name(), "gold");
    // An unknown variant does not fall back to the default peg: the opponents have no gold, so the
    // sprite is null and the info below comes back blank.
    EXPECT_EQ(config.GetPegSprite("gold", false), nullptr);
    EXPECT_EQ(config.GetPegCricleSprite("whiteAndYellow", false)->Name(), "red ring");
    EXPECT_TRUE(config.GetPegInfo("gold", false).pegABTestId.empty());
    EXPECT_EQ(config.GetCurrentDifficultyTemplate().id, "Icons/Difficulty");
}

TEST(GameAssetConfigTest, TeamColoursFallBackToTheFirstTeam) {
    TeamAestheticDefinitions teams;
    // With no teams there is no first one to fall back to, and the result is a default-made
    // colour.
    EXPECT_EQ(teams.GetColor(0), Runtime::Color{});
    teams.aestheticByTeam = {{Runtime::Color::FromRgba8(0, 0, 255), Runtime::Color::White()},
                             {Runtime::Color::FromRgba8(255, 0, 0), Runtime::Color::Black()}};
    EXPECT_EQ(teams.GetColor(1), Runtime::Color::FromRgba8(255, 0, 0));
    EXPECT_EQ(teams.GetOutline(1), Runtime::Color::Black());
    // Index 5 is past the two teams, so colour and outline both come from team 0, blue with white.
    EXPECT_EQ(teams.GetColor(5), Runtime::Color::FromRgba8(0, 0, 255));
    EXPECT_EQ(teams.GetOutline(5), Runtime::Color::White());
}

TEST(GameAssetConfigTest, TheShippedDocumentIsReadAndAMissingOneIsNone) {
    Runtime::FrameLoop loop;
    RuntimeTests::TempFolder folder;
    // Points the streaming root at the temporary folder, so it has to stand before the first Get.
    GameDataTestSupport::ScopedStreamingRoot streaming(folder.Path());
    auto missing = GameAssetConfig::Get();
    ASSERT_TRUE(loop.RunUntil([&] { return missing.IsCompleted(); }, 200));
    // A missing document completes with null rather than an exception. That result does not stick:
    // the Get made after the file is written reads it.
    EXPECT_EQ(missing.Result(), nullptr);

    folder.Write("GameAssetConfig.json", R"({
        "assetList": [{"assetName": "board", "template": "Table/Board"}, {"assetName": "empty"}, 7],
        "gameBackgrounds": [{"assetID": "Wood", "gameBackgroundObjects": [{"sceneObject": "Wood/Back"}]}],
        "playerPegs": [{"pegABTestId": "whiteAndYellow"}],
        "difficultiesIconsTemplate": ["Icons/Easy", "Icons/Hard"],
        "difficultiesIconTemplateCommon": "Icons/Difficulty"})");
    auto shipped = GameAssetConfig::Get();
    ASSERT_TRUE(loop.RunUntil([&] { return shipped.IsCompleted(); }, 200));
    const auto config = shipped.Result();
    ASSERT_NE(config, nullptr);
    // Three entries are written and two are read: the bare 7 is skipped, while "empty", which
    // names neither texture nor template, stays as an asset holding nothing.
    ASSERT_EQ(config->assetList.size(), 2u);
    EXPECT_EQ(std::get<SceneObjectTemplate>(*config->GetSceneObject("board")).id, "Table/Board");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*config->GetSceneObject("empty")));
    EXPECT_EQ(config->GetGameBackgroundObjects("Wood")->gameBackgroundObjects.at(0).sceneObject.id, "Wood/Back");
    // A peg entry without pictures is still found by its variant.
    EXPECT_EQ(config->GetPegInfo("", true).pegABTestId, "whiteAndYellow");
    EXPECT_EQ(config->difficultiesIconsTemplate.size(), 2u);
    // The common template is used although the document also lists two separate icons.
    EXPECT_EQ(config->GetCurrentDifficultyTemplate().id, "Icons/Difficulty");
}

}  // namespace
}  // namespace GameAssetConfigTests
