/*
 * Builds an in-memory catalogue of asset references from a folder of JSON files and answers
 * lookups by type and id. LoadFromResources feeds the files in name order to LoadFile, which
 * checks the asset type and passes each entry to MakeReference; that registers a location with the
 * asset system and returns the reference. The result goes to a holder, a single field or the theme
 * list, depending on the type. Ids that parse but name nothing to build from are remembered with
 * their file, so a later lookup can say why they are missing. Loading must finish before lookups
 * begin.
 */
#include "foundation/assets/GameAssetDataHolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "runtime/assets/AssetSystem.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::GameAsset {

namespace {

using Json = nlohmann::ordered_json;

// Must accept the same values as the switch in Holder(): 4 and 6 to 16. LoadFile uses the holder
// without a null check once this returns true. Value 5, UiViewAssets, is left out and has no
// holder.
bool IsHolderType(GameAssetType type) {
    const auto v = static_cast<int>(type);
    return v == 4 || (v >= 6 && v <= 16);
}
// Must match the switch in SingleField(), whose result is dereferenced unchecked for these types.
bool IsSingleType(GameAssetType type) {
    const auto v = static_cast<int>(type);
    return v >= 24 && v <= 27;
}
constexpr GameAssetType kThemeType = GameAssetType::GenericDisplayDataProviderTheme;

void LogFileError(const std::string& source, const std::string& what) {
    Runtime::PlatformLog::Error("The asset catalogue file '" + source + "' " + what);
}

}  // namespace

// Always returns a catalogue, never null: on a folder error it is simply empty, and the check for
// missing types at the end is skipped.
std::shared_ptr<GameAssetDataHolder> GameAssetDataHolder::LoadFromResources(std::string_view resourceFolder,
                                                                            Runtime::AssetSystem& assets) {
    auto catalogue = std::make_shared<GameAssetDataHolder>();
    std::filesystem::path folder = std::filesystem::path(resourceFolder);
    if (Runtime::DataFolders::HasCurrent()) folder = Runtime::DataFolders::Current().StreamingAssets() / folder;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overloads keep a missing folder from throwing here; the error is examined
    // after the loop. An error part-way also discards the files found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    if (error || files.empty()) {
        Runtime::PlatformLog::Error("The asset catalogue folder '" + folder.string() + "' holds no catalogue file" +
                                    (error ? ": " + error.message() : std::string()));
        return catalogue;
    }
    // Directory order is unspecified. Sorting makes the outcome repeatable when two files name the
    // same type: the first by name fills it and the second is rejected.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Messages carry the folder as the caller gave it, not the full path on this machine.
        const std::string source = (std::filesystem::path(resourceFolder) / file.filename()).string();
        auto text = Runtime::Files::TryReadText(file);
        if (!text) {
            LogFileError(source, "could not be read: " + text.Error().message);
            continue;
        }
        catalogue->LoadFile(text.Value(), source, assets);
    }
    // Every holder must be authored; one that is not is broken content, worth saying once.
    for (int v = 0; v <= 28; ++v) {
        // The loop bound is the last enum value, 28, so a type added after it needs the bound
        // raised. Types outside the three served groups, such as 0 or 17, are skipped.
        const auto type = static_cast<GameAssetType>(v);
        if (!IsHolderType(type) && !IsSingleType(type) && type != kThemeType) continue;
        if (std::find(catalogue->_typesLoaded.begin(), catalogue->_typesLoaded.end(), type) ==
            catalogue->_typesLoaded.end())
            Runtime::PlatformLog::Error("The asset catalogue in '" + std::string(resourceFolder) + "' has no entry for " +
                                        GameAssetTypeName(type));
    }
    return catalogue;
}

// Turns one JSON entry into a reference, or null. On null, `listedUnbuilt` tells the two cases
// apart: true for a valid key with nothing to build from, false for a malformed entry or a
// location the asset system did not accept.
ObjectReferencePtr GameAssetDataHolder::MakeReference(const std::string& id, const Json& entry, const std::string& source,
                                                      bool& listedUnbuilt, Runtime::AssetSystem& assets) {
    listedUnbuilt = false;
    const std::string where = "lists '" + id + "' ";
    if (!entry.is_object()) {
        LogFileError(source, where + "with an entry that is not an object");
        return nullptr;
    }
    // An absent member and one that is not a string both read as empty, so callers need only one
    // test.
    auto text = [&](const char* member) -> std::string {
        auto it = entry.find(member);
        return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // Elements that are not strings are dropped without a message; the rest keep their order.
    auto texts = [&](const char* member) {
        std::vector<std::string> out;
        auto it = entry.find(member);
        if (it != entry.end() && it->is_array())
            for (const auto& v : *it)
                if (v.is_string()) out.push_back(v.get<std::string>());
        return out;
    };
    const std::string key = text("key");
    if (!Runtime::Guid::TryParse(key)) {
        LogFileError(source, where + "without a GUID \"key\"");
        return nullptr;
    }
    Runtime::AssetLocation location;
    location.key = key;
    location.address = id;
    location.source = source;
    location.labels = texts("labels");
    location.dependencies = texts("dependencies");
    // Counts how many source members are filled, since exactly one is allowed. With both
    // "template" and "sprite" set, the location ends up holding the sprite but `kinds` is 2, so
    // the entry is rejected before that location is used.
    int kinds = 0;
    const std::pair<const char*, Runtime::AssetKind> members[] = {{"template", Runtime::AssetKind::Template},
                                                                  {"data", Runtime::AssetKind::DataAsset},
                                                                  {"sprite", Runtime::AssetKind::Sprite},
                                                                  {"sound", Runtime::AssetKind::Sound}};
    for (const auto& [member, kind] : members) {
        const std::string path = text(member);
        if (path.empty()) continue;
        ++kinds;
        location.kind = kind;
        location.path = path;
    }
    // Not logged at load time: an unbuilt entry is legitimate content and is reported only when
    // looked up.
    if (kinds == 0) {
        listedUnbuilt = true;
        return nullptr;
    }
    if (kinds > 1) {
        LogFileError(source, where + "with more than one of \"template\", \"data\", \"sprite\" and \"sound\"");
        return nullptr;
    }
    // The location is registered before the reference is made, so no reference is handed out for a
    // key that was refused here.
    if (!assets.AddLocation(location)) return nullptr;
    return std::make_shared<const ObjectReference>(Runtime::AssetReference(key, id));
}

// Checks run from syntax to type to duplicates, and nothing in the catalogue changes until all
// have passed. A bad entry inside an accepted file does not make the result false.
bool GameAssetDataHolder::LoadFile(std::string_view text, const std::string& source, Runtime::AssetSystem& assets) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        LogFileError(source, std::string("is not valid JSON: ") + e.what());
        return false;
    }
    if (!document.is_object() || !document.contains("assetType") || !document["assetType"].is_string()) {
        LogFileError(source, "names no \"assetType\"");
        return false;
    }
    const std::string typeName = document["assetType"].get<std::string>();
    const auto type = ParseGameAssetType(typeName);
    if (!type) {
        LogFileError(source, "names the asset type '" + typeName + "', which does not exist");
        return false;
    }
    if (!IsHolderType(*type) && !IsSingleType(*type) && *type != kThemeType) {
        LogFileError(source, "names the asset type '" + typeName + "', which the catalogue does not serve");
        return false;
    }
    if (std::find(_typesLoaded.begin(), _typesLoaded.end(), *type) != _typesLoaded.end()) {
        LogFileError(source, "names the asset type '" + typeName + "', which another file has already filled");
        return false;
    }
    // The type counts as filled from here on, even if "assets" turns out to be missing below. A
    // later file for it is then refused, and the final check does not report it as absent.
    _typesLoaded.push_back(*type);

    if (IsSingleType(*type)) {
        // A missing or null "asset" leaves the field null and lists no id, so a later lookup
        // returns null without logging.
        auto it = document.find("asset");
        if (it == document.end() || it->is_null()) return true;  // an empty field, as authored
        bool unbuilt = false;
        *SingleField(*type) = MakeReference(typeName, *it, source, unbuilt, assets);
        // A single entry has no id of its own, so the type name stands in for it, here and as the
        // address. GetAssetReferenceByName searches the unbuilt list by that same name.
        _listed.emplace_back(*type, typeName);
        if (unbuilt) _unbuiltOthers.push_back({{*type, typeName}, source});
        return true;
    }

    auto assetsIt = document.find("assets");
    if (assetsIt == document.end() || !assetsIt->is_object()) {
        LogFileError(source, "has no \"assets\" object");
        return false;
    }
    for (const auto& item : assetsIt->items()) {
        // Named, not bound: clang 14 cannot capture a structured binding in the lambda below.
        const std::string id = item.key();
        const auto& entry = item.value();
        bool unbuilt = false;
        ObjectReferencePtr reference = MakeReference(id, entry, source, unbuilt, assets);
        if (*type == kThemeType) {
            const bool seen = std::any_of(_genericDisplayDataProviderByTheme.begin(),
                                          _genericDisplayDataProviderByTheme.end(),
                                          [&](const auto& e) { return e.first == id; });
            if (seen) continue;  // JSON objects cannot repeat a key anyway
            // Listed before the outcome is examined, so ListedIds also includes unbuilt and
            // malformed entries.
            _listed.emplace_back(*type, id);
            if (reference)
                _genericDisplayDataProviderByTheme.emplace_back(id, std::move(reference));
            else if (unbuilt)
                _unbuiltOthers.push_back({{*type, id}, source});
            continue;
        }
        // Not null here: single types have returned, theme entries have continued, and the
        // remaining accepted types each have a holder.
        auto* holder = MutableHolder(*type);
        if (holder->IsListed(id)) continue;
        _listed.emplace_back(*type, id);
        if (reference)
            holder->Add(id, std::move(reference));
        else if (unbuilt)
            holder->AddUnbuilt(id, source);
    }
    return true;
}

// Reuses the const switch so the mapping exists once. The cast is sound because this method is
// itself non-const.
ObjectReferenceStringBaseHolder* GameAssetDataHolder::MutableHolder(GameAssetType assetType) {
    return const_cast<ObjectReferenceStringBaseHolder*>(Holder(assetType));
}

// A new holder type needs a case here and a matching value in IsHolderType.
const ObjectReferenceStringBaseHolder* GameAssetDataHolder::Holder(GameAssetType assetType) const {
    switch (assetType) {
        case GameAssetType::WidgetAssets: return &_widgetViewHolder;
        case GameAssetType::UiPartViewAssets: return &_uiPartViewHolder;
        case GameAssetType::PopupViewAssets: return &_popupViewHolder;
        case GameAssetType::TabViewAssets: return &_tabViewHolder;
        case GameAssetType::TutorialPageViewAssets: return &_tutorialPageViewHolder;
        case GameAssetType::PowerUpViewAssets: return &_powerupViewHolder;
        case GameAssetType::AnnouncementViewAssets: return &_announcementViewHolder;
        case GameAssetType::ThemedObjectViewAssets: return &_themedObjectHolder;
        case GameAssetType::VfxAssets: return &_vfxAssetHolder;
        case GameAssetType::SfxOneShot: return &_sfxOneShotHolder;
        case GameAssetType::SfxLongShot: return &_sfxLongShotHolder;
        case GameAssetType::SfxMusic: return &_sfxMusicHolder;
        default: return nullptr;
    }
}

ObjectReferencePtr* GameAssetDataHolder::SingleField(GameAssetType assetType) {
    switch (assetType) {
        case GameAssetType::TrophyDisplayData: return &_trophiesDisplayData;
        case GameAssetType::StandardizedButtonsProvider: return &_standardizedButtonsProvider;
        case GameAssetType::OfflineLeagueTierDisplayDataProvider: return &_offlineLeagueTierDisplayDataProvider;
        case GameAssetType::GenericDisplayDataProvider: return &_genericDisplayDataProvider;
        default: return nullptr;
    }
}

// Holder types delegate to their holder. Single types ignore `assetId`, and theme types compare it
// exactly with each theme.
ObjectReferencePtr GameAssetDataHolder::GetAssetReferenceByName(GameAssetType assetType, std::string_view assetId) const {
    if (const auto* holder = Holder(assetType)) return holder->Find(assetId);
    // Logs only ids recorded as unbuilt; an unknown theme matches nothing and yields null
    // silently.
    auto reportUnbuilt = [&](std::string_view id) {
        for (const auto& [what, source] : _unbuiltOthers)
            if (what.first == assetType && what.second == id)
                Runtime::PlatformLog::Error("Object with Id = " + std::string(id) + " is missing: it is listed in " +
                                            source + " but no asset is built for it yet");
    };
    if (IsSingleType(assetType)) {
        // The cast only borrows the non-const accessor; the field is read and copied, not changed.
        ObjectReferencePtr reference = *const_cast<GameAssetDataHolder*>(this)->SingleField(assetType);
        if (!reference) reportUnbuilt(GameAssetTypeName(assetType));
        return reference;
    }
    if (assetType == kThemeType) {
        for (const auto& [theme, reference] : _genericDisplayDataProviderByTheme)
            if (theme == assetId) return reference;
        reportUnbuilt(assetId);
        return nullptr;
    }
    // Reached only by types the catalogue does not serve.
    Runtime::PlatformLog::Error("Object with Id=" + std::string(assetId) + " and type = " + GameAssetTypeName(assetType) +
                                " is missing");
    return nullptr;
}

// Answers for holder types only: single and theme types give false even when their reference is
// loaded.
bool GameAssetDataHolder::ContainsAssetId(GameAssetType assetType, std::string_view assetId) const {
    const auto* holder = Holder(assetType);
    return holder && holder->ContainsId(assetId);
}

// Single and theme types give an empty list, as they have no holder.
std::vector<ObjectReferencePtr> GameAssetDataHolder::GetAllAssetsInType(GameAssetType assetType) const {
    const auto* holder = Holder(assetType);
    return holder ? holder->GetAllAssetsInType() : std::vector<ObjectReferencePtr>{};
}

// Ids come back in the order they were read, which within a file is the authored order because
// ordered_json preserves it.
std::vector<std::string> GameAssetDataHolder::ListedIds(GameAssetType assetType) const {
    std::vector<std::string> ids;
    for (const auto& [type, id] : _listed)
        if (type == assetType) ids.push_back(id);
    return ids;
}

}  // namespace Tarnwick::GameAsset
