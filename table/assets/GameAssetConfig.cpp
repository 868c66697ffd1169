/*
 * Reads the table's asset configuration from a JSON resource and answers lookups in it by id. Get
 * loads and parses the text, then hands the document to FromJson, which fills the lists entry by
 * entry through a display asset reader. A failed load or parse is logged and gives a null
 * configuration, while a document of the wrong shape gives an empty one. The lookups scan the
 * lists in order, and those that return pointers point into the lists, so the pointers hold only
 * while the configuration lives and its lists stay unchanged.
 */
#include "table/assets/GameAssetConfig.h"

#include <exception>
#include <optional>
#include <utility>

#include "foundation/core/ResourcesHelper.h"
#include "rules/display/DisplayAssetReader.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

namespace {

constexpr const char* ClassName = "GameAssetConfig";

void LogProblem(const std::string& source, const std::string& text) {
    Runtime::PlatformLog::Error(std::string(ClassName) + " [" + source + "]: " + text);
}

// The objects of the array `field`; anything else in it is logged and left out.
std::vector<const Runtime::OrderedJson*> Objects(const Runtime::OrderedJson& document, std::string_view field,
                                                 const std::string& source) {
    // The pointers lead into `document`, which must outlive the result.
    std::vector<const Runtime::OrderedJson*> objects;
    auto found = document.find(field);
    // A missing field and an explicit null both count as an empty list and are not logged.
    if (found == document.end() || found->is_null()) return objects;
    if (!found->is_array()) {
        LogProblem(source, "\"" + std::string(field) + "\" is not a list; it is left empty");
        return objects;
    }
    // The logged index is the position in the JSON array, not in the result: for [{}, 5, {}] entry
    // 1 is reported and two pointers come back.
    for (std::size_t i = 0; i < found->size(); ++i) {
        const auto& entry = (*found)[i];
        if (entry.is_object())
            objects.push_back(&entry);
        else
            LogProblem(source,
                       "\"" + std::string(field) + "\" entry " + std::to_string(i) + " is not an object; left out");
    }
    return objects;
}

// Each object in the list yields a peg, whatever the reader returned for its icons. The name
// handed along for the icons joins list and id, as in "playerPegs/A".
std::vector<PegInfo> ReadPegs(DisplayAssetReader& reader, const Runtime::OrderedJson& document, std::string_view field,
                              const std::string& source) {
    std::vector<PegInfo> pegs;
    for (const auto* entry : Objects(document, field, source)) {
        PegInfo peg;
        peg.pegABTestId = reader.Text(*entry, "pegABTestId", std::string(field));
        const std::string name = std::string(field) + "/" + peg.pegABTestId;
        peg.pegIcon = reader.SpriteOf(*entry, "pegIcon", name);
        peg.pegCricleIcon = reader.SpriteOf(*entry, "pegCricleIcon", name);
        pegs.push_back(std::move(peg));
    }
    return pegs;
}

}  // namespace

// An asset that holds something other than a texture gives null here; a null texture does too,
// through CreateSpriteFromTexture.
std::shared_ptr<const Runtime::Sprite> SceneObjectAssetData::GetAssetSprite() const {
    const auto* texture = std::get_if<std::shared_ptr<const Runtime::Texture>>(&assetObject);
    return texture ? GameAssetConfig::CreateSpriteFromTexture(*texture) : nullptr;
}

Runtime::Task<std::shared_ptr<GameAssetConfig>> GameAssetConfig::Get() {
    const std::string source(ResourceName);
    std::shared_ptr<TextResource> resource;
    try {
        auto load = ResourcesHelper::LoadAsync<TextResource>(source);
        resource = co_await load;
    } catch (const std::exception& error) {
        LogProblem(source, std::string("the configuration could not be read: ") + error.what());
        co_return nullptr;
    }
    // A load that ends without an exception but with no resource also gives null, with no log
    // entry from here.
    if (!resource) co_return nullptr;
    // Declared outside the try block so that the document outlives it. The catch returns, so the
    // optional is filled whenever FromJson is reached.
    std::optional<Runtime::OrderedJson> document;
    try {
        document = Runtime::JsonSerializer::Parse(resource->Text(), source);
    } catch (const std::exception& error) {
        LogProblem(source, std::string("the configuration is not JSON: ") + error.what());
        co_return nullptr;
    }
    co_return FromJson(*document, source);
}

// Returns a configuration in every case it returns at all, so callers test for null only after
// Get.
std::shared_ptr<GameAssetConfig> GameAssetConfig::FromJson(const Runtime::OrderedJson& document, std::string source) {
    auto config = std::make_shared<GameAssetConfig>();
    if (!document.is_object()) {
        LogProblem(source, "the configuration is not a JSON object; it is left empty");
        return config;
    }
    DisplayAssetReader reader(source, ClassName);

    for (const auto* entry : Objects(document, "assetList", source)) {
        SceneObjectAssetData data;
        data.assetName = reader.Text(*entry, "assetName", "assetList");
        // "texture" takes precedence when an entry has both fields, and "template" is not tried if
        // the texture's sprite is missing. Such an entry stays in the list under its name with a
        // default asset object, so a lookup by name still finds it.
        if (entry->contains("texture")) {
            if (auto sprite = reader.SpriteOf(*entry, "texture", data.assetName))
                data.assetObject = sprite->GetTexture();
        } else if (entry->contains("template")) {
            data.assetObject = SceneObjectTemplate{reader.Text(*entry, "template", data.assetName)};
        }
        config->assetList.push_back(std::move(data));
    }
    // The order of this list matters: its first container is what GetGameBackgroundObjects returns
    // for an unknown id.
    for (const auto* entry : Objects(document, "gameBackgrounds", source)) {
        GameBackgroundContainer container;
        container.assetID = reader.Text(*entry, "assetID", "gameBackgrounds");
        for (const auto* object : Objects(*entry, "gameBackgroundObjects", source))
            container.gameBackgroundObjects.push_back(
                {SceneObjectTemplate{reader.Text(*object, "sceneObject", container.assetID)}});
        config->gameBackgrounds.push_back(std::move(container));
    }
    config->enemyPegs = ReadPegs(reader, document, "enemyPegs", source);
    config->playerPegs = ReadPegs(reader, document, "playerPegs", source);
    // These entries are plain strings, so Objects would reject them. Entries of another type are
    // skipped without a log, and a missing or non-array field leaves the list empty.
    if (auto found = document.find("difficultiesIconsTemplate"); found != document.end() && found->is_array()) {
        for (const auto& id : *found)
            if (id.is_string()) config->difficultiesIconsTemplate.push_back({id.get<std::string>()});
    }
    config->difficultiesIconTemplateCommon = {reader.Text(document, "difficultiesIconTemplateCommon", source)};
    return config;
}

// The scan runs to the end, so the last style with a matching id wins; with ids A, B, A, asking
// for A gives the third. An unknown id falls back to the first style, and only an empty list gives
// null.
const CardStyleParametres* GameAssetConfig::GetCardFaceParametres(std::string_view testID) const {
    const CardStyleParametres* found = nullptr;
    for (const auto& style : cardStyleParametres)
        if (style.cardStyleID == testID) found = &style;
    if (found) return found;
    return cardStyleParametres.empty() ? nullptr : &cardStyleParametres.front();
}

// Unlike the card style lookup, the first entry with the name wins and there is no fallback. The
// result points into the caller's vector.
const GameAssetObject* GameAssetConfig::GetAsset(std::string_view assetName,
                                                 const std::vector<SceneObjectAssetData>& assetDatas) {
    for (const auto& data : assetDatas)
        if (data.assetName == assetName) return &data.assetObject;
    return nullptr;
}

// Null covers three cases: no asset with that id, an asset that is not a texture, and an asset
// whose texture is null.
std::shared_ptr<const Runtime::Sprite> GameAssetConfig::GetAssetSprite(std::string_view assetID) const {
    const GameAssetObject* asset = GetSceneObject(assetID);
    if (!asset) return nullptr;
    const auto* texture = std::get_if<std::shared_ptr<const Runtime::Texture>>(asset);
    return texture ? CreateSpriteFromTexture(*texture) : nullptr;
}

std::shared_ptr<const Runtime::Sprite> GameAssetConfig::CreateSpriteFromTexture(
    const std::shared_ptr<const Runtime::Texture>& texture) {
    if (!texture) return nullptr;
    // A whole-texture sprite is centred on its texture by construction.
    return Runtime::Sprite::Create(texture->Name(), texture);
}

// Null comes back only when there are no backgrounds at all.
const GameBackgroundContainer* GameAssetConfig::GetGameBackgroundObjects(std::string_view id) const {
    for (const auto& container : gameBackgrounds)
        if (container.assetID == id) return &container;
    return gameBackgrounds.empty() ? nullptr : &gameBackgrounds.front();
}

// An empty id means the default one. An id without a match gives a blank PegInfo instead of the
// list's first peg, so callers must expect empty fields. The result is a copy and does not depend
// on the configuration's lists.
PegInfo GameAssetConfig::GetPegInfo(std::string_view abTestId, bool player) const {
    const std::string_view wanted = abTestId.empty() ? DefaultPegTestId : abTestId;
    for (const auto& peg : player ? playerPegs : enemyPegs)
        if (peg.pegABTestId == wanted) return peg;
    return {};
}

}  // namespace Tarnwick::Spades
