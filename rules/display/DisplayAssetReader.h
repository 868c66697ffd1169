#pragma once

#include <cstddef>
#include <exception>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/core/ResourcesHelper.h"
#include "rules/data/IConfigurationProvider.h"
#include "runtime/core/Task.h"
#include "runtime/json/JsonAdapter.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/render/Sprite.h"

namespace Tarnwick {

// Reads the display assets of one provider document:
//
//   { "name": "GenericDisplayDataProvider",
//     "displayData": [ { "name": "loadingSpadeIcon", "displayName": "Spades", "icon": "GameAssets/Icons/spade" } ] }
//
// Sprites are named by the resource path of a PNG file, without its extension, and loaded on the main
// thread as the entry is read; an empty or absent one is no picture. Every problem is logged naming the
// document and, below the document, the entry: an entry that is not an object or has no name is left
// out, a field of the wrong type reads as empty, and a picture that cannot be loaded stays null.
class DisplayAssetReader {
public:
    // `source` names the document in every message; `providerClass` the provider in failures.
    DisplayAssetReader(std::string source, std::string providerClass);

    // The provider asset's name: the document's "name", or the provider's class for a document without one.
    std::string ProviderName(const Runtime::OrderedJson& document);
    // The document's list of display assets; null, with a failure, when the document is not an object
    // holding one.
    const Runtime::OrderedJson* Entries(const Runtime::OrderedJson& document);
    // The name of the entry at `index`; empty, logged, when the entry cannot be used.
    std::string EntryName(const Runtime::OrderedJson& entry, std::size_t index);
    std::string Text(const Runtime::OrderedJson& entry, std::string_view field, const std::string& entryName);
    std::shared_ptr<const Runtime::Sprite> SpriteOf(const Runtime::OrderedJson& entry, std::string_view field,
                                                    const std::string& entryName);

    // A failure of the whole document, logged and kept for the provider.
    void Fail(std::string message);
    std::vector<DataLoadFailure> TakeFailures() { return std::move(_failures); }

private:
    void LogEntryError(const std::string& entryName, std::string_view message) const;

    std::string _source;
    std::string _providerClass;
    std::vector<DataLoadFailure> _failures;
    // Entries that share a picture share its sprite.
    std::map<std::string, std::shared_ptr<const Runtime::Sprite>, std::less<>> _sprites;
};

// Fills a provider from its document: `readEntry(reader, entry, name)` makes the asset of one entry.
template <class Provider, class ReadEntry>
std::shared_ptr<Provider> ReadDisplayProvider(const Runtime::OrderedJson& document, std::string source,
                                              std::string providerClass, ReadEntry readEntry) {
    DisplayAssetReader reader(std::move(source), std::move(providerClass));
    auto provider = std::make_shared<Provider>(reader.ProviderName(document));
    if (const Runtime::OrderedJson* entries = reader.Entries(document)) {
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const Runtime::OrderedJson& entry = (*entries)[i];
            std::string name = reader.EntryName(entry, i);
            if (name.empty()) continue;
            provider->displayData.push_back(readEntry(reader, entry, std::move(name)));
        }
    }
    for (auto& failure : reader.TakeFailures()) provider->AddFailure(std::move(failure));
    return provider;
}

// Reads a shipped provider document and fills a provider from it with `Provider::FromJson`. Never
// null: a document that is missing or does not read gives an empty provider that reports it (logged,
// and through its LoadAsync to the registry). Completes on the main thread, where the sprites load.
template <class Provider>
Runtime::Task<std::shared_ptr<Provider>> LoadDisplayProvider(std::string resourcePath, std::string providerClass) {
    std::shared_ptr<TextResource> resource;
    std::string problem;
    try {
        auto load = ResourcesHelper::LoadAsync<TextResource>(resourcePath);
        resource = co_await load;
        if (!resource) problem = "no provider document is stored under this path";
    } catch (const std::exception& error) {
        problem = std::string("the provider document could not be read: ") + error.what();
    }

    std::optional<Runtime::OrderedJson> document;
    if (resource) {
        try {
            document = Runtime::JsonSerializer::Parse(resource->Text(), resourcePath);
        } catch (const std::exception& error) {
            problem = std::string("the provider document is not JSON: ") + error.what();
        }
    }
    if (document) co_return Provider::FromJson(*document, std::move(resourcePath));

    DisplayAssetReader reader(resourcePath, providerClass);
    reader.Fail(std::move(problem));
    auto provider = std::make_shared<Provider>(std::move(providerClass));
    for (auto& failure : reader.TakeFailures()) provider->AddFailure(std::move(failure));
    co_return provider;
}

}  // namespace Tarnwick
