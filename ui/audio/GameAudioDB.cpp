/*
 * Turns the catalogue's JSON text into loaded clips. Control runs from LoadFromResources, which
 * finds the root folder, through LoadFile, which reads the text, to FromJson, which walks the
 * members and loads each clip with LoadPath. A failure at any of the first steps returns empty
 * content, while a bad member costs only its own sound. The table of single clips drives both the
 * matching of names and the check for missing ones.
 */
#include "ui/audio/GameAudioDB.h"

#include <array>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "runtime/audio/AudioSystem.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Resources.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

namespace {

// Pairs a JSON name with the member it fills, so one loop can assign to whichever field matches.
struct Entry {
    std::string_view name;
    AudioClipSO GameAudioDB::*field;
};

// A new single-clip sound needs a field in GameAudioDB and a row here, with the array size raised
// to match. Without the row its name is logged as unknown and the field stays empty.
constexpr std::array<Entry, 12> SingleClips{{
    {"popupButtonClick", &GameAudioDB::popupButtonClick},
    {"bidButtonClick", &GameAudioDB::bidButtonClick},
    {"trickWon", &GameAudioDB::trickWon},
    {"roundComplete", &GameAudioDB::roundComplete},
    {"excellentRound", &GameAudioDB::excellentRound},
    {"incredibleRound", &GameAudioDB::incredibleRound},
    {"bidMet", &GameAudioDB::bidMet},
    {"spadesBroken", &GameAudioDB::spadesBroken},
    {"roundOverShow", &GameAudioDB::roundOverShow},
    {"moreDetails", &GameAudioDB::moreDetails},
    {"lessDetails", &GameAudioDB::lessDetails},
    {"scoreTicker", &GameAudioDB::scoreTicker},
}};

constexpr std::string_view PlayCardName = "playCard";
constexpr std::string_view BackgroundMusicName = "backgroundMusic";

void LogError(std::string_view source, const std::string& what) {
    Runtime::PlatformLog::Error(fmt::format("GameAudioDB \"{}\": {}", source, what));
}

// Returns null for a value that cannot be used, after logging it under the member's name. Callers
// store the result as it is, so a null clip is how a silent sound is represented.
std::shared_ptr<const Runtime::AudioClip> LoadPath(const Runtime::OrderedJson& value, std::string_view member,
                                                   std::string_view source, const std::filesystem::path& root) {
    // The type is tested first because get_ref on a value that is not a string would throw. An
    // empty string is refused here, before it reaches the loader.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        LogError(source, fmt::format("\"{}\" is not a sound's resource path; it stays silent", member));
        return nullptr;
    }
    // Only std::invalid_argument is turned into silence; an exception of another type passes on to
    // the caller.
    try {
        return Runtime::AudioSystem::Current().LoadClip(root, value.get_ref<const std::string&>());
    } catch (const std::invalid_argument& e) {
        LogError(source, fmt::format("\"{}\" names no usable sound ({}); it stays silent", member, e.what()));
        return nullptr;
    }
}

}  // namespace

GameAudioContent GameAudioDBLoader::LoadFromResources() {
    // Checked before Current() is used, since the root path comes from those folders.
    if (!Runtime::DataFolders::HasCurrent()) {
        LogError(ResourcePath, "the data folders are not set; every sound stays silent");
        return {};
    }
    return LoadFile(Runtime::DataFolders::Current().StreamingAssets());
}

GameAudioContent GameAudioDBLoader::LoadFile(const std::filesystem::path& root, std::string_view resourcePath) {
    auto text = Runtime::Resources::TryLoadText(root, resourcePath);
    if (!text) {
        LogError(resourcePath, text.Error().message + "; every sound stays silent");
        return {};
    }
    return FromJson(text.Value(), resourcePath, root);
}

GameAudioContent GameAudioDBLoader::FromJson(std::string_view text, std::string_view source,
                                             const std::filesystem::path& root) {
    GameAudioContent content;
    const std::optional<Runtime::OrderedJson> parsed = Runtime::JsonSerializer::TryParse(text);
    // Valid JSON is not enough: a top-level list such as ["a"] parses but has no named members, so
    // it is refused too.
    if (!parsed || !parsed->is_object()) {
        LogError(source, "the file is not a JSON object; every sound stays silent");
        return content;
    }
    // Walks what the file holds, so unknown names are noticed here; the loop after it walks the
    // table to notice absent ones. For {"trickWon": "", "foo": "x"} this loop logs one bad path
    // and one unknown name, and the later checks then log the 11 other single clips and playCard
    // as missing.
    for (const auto& [name, value] : parsed->items()) {
        if (name == PlayCardName) {
            if (!value.is_array()) {
                LogError(source, "\"playCard\" is not a list of sounds; cards move silently");
                continue;
            }
            // Each element adds one entry even when its clip fails to load, so the list is as long
            // as the JSON array. An empty array is accepted without a message.
            for (const auto& take : value)
                content.sounds.playCard.clipsList.push_back(LoadPath(take, name, source, root));
            continue;
        }
        if (name == BackgroundMusicName) {
            content.backgroundMusic = LoadPath(value, name, source, root);
            continue;
        }
        bool known = false;
        for (const Entry& entry : SingleClips) {
            if (entry.name != name) continue;
            // The member pointer selects the field to fill. Names in the table are unique, so at
            // most one row matches.
            content.sounds.*entry.field = LoadPath(value, name, source, root);
            known = true;
        }
        if (!known) LogError(source, fmt::format("the catalogue has no sound called \"{}\"", name));
    }
    // Tests presence only. A member that is there but unusable was logged while it was read and is
    // not reported twice.
    for (const Entry& entry : SingleClips)
        if (!parsed->contains(std::string(entry.name)))
            LogError(source, fmt::format("\"{}\" is missing; it stays silent", entry.name));
    if (!parsed->contains(std::string(PlayCardName))) LogError(source, "\"playCard\" is missing; cards move silently");
    return content;
}

}  // namespace Tarnwick::Spades
