/*
 * Turns the parts of a parsed display document into names, texts and sprites, and keeps two kinds
 * of problem apart. A fault of the whole document goes through Fail, which logs it and stores it
 * until TakeFailures hands it to the provider; a fault in one entry is only logged, and reading
 * goes on. ReadDisplayProvider drives the calls: ProviderName, Entries, then EntryName for each
 * entry before its fields are read, because the field readers need that name for their messages.
 */
#include "rules/display/DisplayAssetReader.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "runtime/io/Resources.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/render/Texture.h"

namespace Tarnwick {

namespace {
// The messages in Entries and EntryName spell this name out themselves, so a change here has to be
// made there too.
constexpr std::string_view k_listField = "displayData";

std::string_view KindOf(const Runtime::OrderedJson& token) { return token.type_name(); }
}  // namespace

DisplayAssetReader::DisplayAssetReader(std::string source, std::string providerClass)
    : _source(std::move(source)), _providerClass(std::move(providerClass)) {}

// Runs before Entries has checked the document's shape, so a document that is not an object must
// get through here; it falls back to the class name without a message.
std::string DisplayAssetReader::ProviderName(const Runtime::OrderedJson& document) {
    if (document.is_object()) {
        auto found = document.find("name");
        if (found != document.end() && found->is_string() && !found->get_ref<const std::string&>().empty())
            return found->get<std::string>();
    }
    return _providerClass;
}

// The pointer goes into the caller's document and is good only while that stays alive and
// unchanged. An empty list is no failure: it comes back non-null and gives a provider without
// assets.
const Runtime::OrderedJson* DisplayAssetReader::Entries(const Runtime::OrderedJson& document) {
    if (!document.is_object()) {
        Fail("expected an object with a \"displayData\" list, found " + std::string(KindOf(document)));
        return nullptr;
    }
    auto found = document.find(k_listField);
    if (found == document.end()) {
        Fail("the document has no \"displayData\" list");
        return nullptr;
    }
    if (!found->is_array()) {
        Fail("\"displayData\" is " + std::string(KindOf(*found)) + ", not a list");
        return nullptr;
    }
    return &*found;
}

// Messages give the zero-based position because there is no name yet: the third entry is
// displayData[2].
std::string DisplayAssetReader::EntryName(const Runtime::OrderedJson& entry, std::size_t index) {
    const std::string place = "displayData[" + std::to_string(index) + "]";
    if (!entry.is_object()) {
        Runtime::PlatformLog::Error("Display data [" + _source + "]: " + place + " is " + std::string(KindOf(entry)) +
                                    ", not an object; left out");
        return {};
    }
    auto found = entry.find("name");
    if (found == entry.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
        Runtime::PlatformLog::Error("Display data [" + _source + "]: " + place + " has no name; left out");
        return {};
    }
    return found->get<std::string>();
}

// An absent or null field is a normal empty text and stays silent; only a value of another type is
// logged.
std::string DisplayAssetReader::Text(const Runtime::OrderedJson& entry, std::string_view field,
                                     const std::string& entryName) {
    auto found = entry.find(field);
    if (found == entry.end() || found->is_null()) return {};
    if (!found->is_string()) {
        LogEntryError(entryName, "\"" + std::string(field) + "\" is " + std::string(KindOf(*found)) +
                                     ", not a text; left empty");
        return {};
    }
    return found->get<std::string>();
}

std::shared_ptr<const Runtime::Sprite> DisplayAssetReader::SpriteOf(const Runtime::OrderedJson& entry,
                                                                    std::string_view field,
                                                                    const std::string& entryName) {
    auto found = entry.find(field);
    if (found == entry.end() || found->is_null()) return nullptr;
    if (!found->is_string()) {
        LogEntryError(entryName, "\"" + std::string(field) + "\" is " + std::string(KindOf(*found)) +
                                     ", not the resource path of a picture; no picture");
        return nullptr;
    }
    const std::string& path = found->get_ref<const std::string&>();
    if (path.empty()) return nullptr;
    // The extension is optional in the document: "GameAssets/Icons/spade" and
    // "GameAssets/Icons/spade.png" both become the latter, and so share one cache key.
    const std::string file = std::filesystem::path(path).extension() == ".png" ? path : path + ".png";
    if (auto cached = _sprites.find(file); cached != _sprites.end()) return cached->second;

    std::optional<std::filesystem::path> located;
    // Caught here so that one bad path costs only this picture; an exception leaving this method
    // would end the loop over the entries and lose the whole provider.
    try {
        located = Runtime::Resources::Find(file);
    } catch (const std::exception& error) {
        LogEntryError(entryName, "\"" + std::string(field) + "\" names [" + file + "], " + error.what() +
                                     "; no picture");
        return nullptr;
    }
    if (!located) {
        LogEntryError(entryName, "\"" + std::string(field) + "\": the picture [" + file +
                                     "] is not among the shipped resources; no picture");
        return nullptr;
    }
    auto texture = Runtime::Texture::LoadPng(*located);
    if (!texture) {
        LogEntryError(entryName, "\"" + std::string(field) + "\": the picture [" + file + "] could not be read; no picture");
        return nullptr;
    }
    // The name drops the four characters of ".png", which the step above made sure are there: the
    // 26 characters of "GameAssets/Icons/spade.png" become 22.
    std::shared_ptr<const Runtime::Sprite> sprite =
        Runtime::Sprite::Create(file.substr(0, file.size() - 4), std::move(texture));
    // Only loaded sprites are remembered, so a picture that fails is tried and logged again for
    // each entry naming it.
    _sprites.emplace(file, sprite);
    return sprite;
}

void DisplayAssetReader::Fail(std::string message) {
    // Logging comes first because the next statement moves the message away.
    Runtime::PlatformLog::Error("Display data [" + _source + "] (" + _providerClass + "): " + message);
    _failures.push_back({_providerClass, _source, 0, 0, std::move(message)});
}

// Leaves _failures alone, so a faulty entry does not make the provider's LoadAsync fail.
void DisplayAssetReader::LogEntryError(const std::string& entryName, std::string_view message) const {
    Runtime::PlatformLog::Error("Display data [" + _source + "], entry [" + entryName + "]: " + std::string(message));
}

}  // namespace Tarnwick
