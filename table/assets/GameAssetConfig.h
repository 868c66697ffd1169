#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/json/JsonAdapter.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/Texture.h"
#include "table/cards/CardStyleParametres.h"

namespace Tarnwick::Spades {

// A scene-object template named by its catalogue id.
struct SceneObjectTemplate {
    std::string id;

    bool operator==(const SceneObjectTemplate&) const = default;
};

// What a named asset of the configuration is: nothing, a picture's texture or a template.
using GameAssetObject = std::variant<std::monostate, std::shared_ptr<const Runtime::Texture>, SceneObjectTemplate>;

struct SceneObjectAssetData {
    std::string assetName;
    GameAssetObject assetObject;

    // Null unless the asset is a texture.
    std::shared_ptr<const Runtime::Sprite> GetAssetSprite() const;
};

struct GameBackgroundObjects {
    SceneObjectTemplate sceneObject;
};

struct GameBackgroundContainer {
    std::string assetID;
    std::vector<GameBackgroundObjects> gameBackgroundObjects;
};

// A score peg of one experiment variant.
struct PegInfo {
    std::shared_ptr<const Runtime::Sprite> pegIcon;
    std::shared_ptr<const Runtime::Sprite> pegCricleIcon;
    std::string pegABTestId;
};

// The table's look-up data gathered in one shipped asset: named assets, the card-face styles, table
// backgrounds, the players' and the opponents' score pegs and the difficulty icons. Every list is
// authored and short, so look-ups are linear. Main thread only.
//
// The shipped document "GameAssetConfig" (JSON) holds
//   "assetList": [{"assetName", "texture": picture path | "template": template id}],
//   "gameBackgrounds": [{"assetID", "gameBackgroundObjects": [{"sceneObject": template id}]}],
//   "enemyPegs", "playerPegs": [{"pegIcon", "pegCricleIcon": picture paths, "pegABTestId"}],
//   "difficultiesIconsTemplate": [template ids], "difficultiesIconTemplateCommon": template id;
// pictures are named by their resource path as the display data name them. The card styles are the
// game's own, built in code, and are handed in.
class GameAssetConfig {
public:
    static constexpr std::string_view ResourceName = "GameAssetConfig";
    // The peg variant of a player who is in no experiment.
    static constexpr std::string_view DefaultPegTestId = "whiteAndYellow";

    std::vector<SceneObjectAssetData> assetList;
    // The game's card styles (DefaultCardStyle::Styles), handed in by whoever builds the configuration.
    std::vector<CardStyleParametres> cardStyleParametres;
    std::vector<GameBackgroundContainer> gameBackgrounds;
    std::vector<PegInfo> enemyPegs;
    std::vector<PegInfo> playerPegs;
    std::vector<SceneObjectTemplate> difficultiesIconsTemplate;
    SceneObjectTemplate difficultiesIconTemplateCommon;

    // The shipped configuration, read afresh on every call; null when the resource is missing, and null
    // with the problem logged when it cannot be read.
    static Runtime::Task<std::shared_ptr<GameAssetConfig>> Get();
    // From a parsed document; `source` names it in the log. Pictures load here.
    static std::shared_ptr<GameAssetConfig> FromJson(const Runtime::OrderedJson& document, std::string source);

    // The last style with that id, else the first style; null when there is none at all.
    const CardStyleParametres* GetCardFaceParametres(std::string_view testID) const;
    // The first entry's asset of that name; null when no entry has it.
    static const GameAssetObject* GetAsset(std::string_view assetName,
                                           const std::vector<SceneObjectAssetData>& assetDatas);
    const GameAssetObject* GetSceneObject(std::string_view assetName) const { return GetAsset(assetName, assetList); }
    // Null when the asset is missing or is not a texture.
    std::shared_ptr<const Runtime::Sprite> GetAssetSprite(std::string_view assetID) const;
    // The whole texture as a sprite; null for no texture.
    static std::shared_ptr<const Runtime::Sprite> CreateSpriteFromTexture(
        const std::shared_ptr<const Runtime::Texture>& texture);
    // The first container with that id, else the first container; null when there is none.
    const GameBackgroundContainer* GetGameBackgroundObjects(std::string_view id) const;
    // The peg of that variant (an empty id is the default one) from the player's or the opponents' list;
    // an empty record when that list has none.
    PegInfo GetPegInfo(std::string_view abTestId, bool player) const;
    std::shared_ptr<const Runtime::Sprite> GetPegSprite(std::string_view abTestId, bool isPlayer) const {
        return GetPegInfo(abTestId, isPlayer).pegIcon;
    }
    std::shared_ptr<const Runtime::Sprite> GetPegCricleSprite(std::string_view abTestId, bool isPlayer) const {
        return GetPegInfo(abTestId, isPlayer).pegCricleIcon;
    }
    const SceneObjectTemplate& GetCurrentDifficultyTemplate() const { return difficultiesIconTemplateCommon; }
};

}  // namespace Tarnwick::Spades
