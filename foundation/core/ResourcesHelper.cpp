#include "foundation/core/ResourcesHelper.h"

#include <string_view>

#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/io/Resources.h"

namespace Tarnwick {

std::string ShippedResource::ReadText() const { return Runtime::Files::ReadText(file); }

std::shared_ptr<TextResource> TextResource::FromResource(const ShippedResource& resource) {
    // The resource finder also answers a path that names its file in full ("Fonts/Sans.ttf"); only
    // the text kinds are texts.
    const std::string extension = resource.file.extension().string();
    if (extension != ".csv" && extension != ".json" && extension != ".txt") return nullptr;
    return std::make_shared<TextResource>(resource.ReadText());
}

std::filesystem::path ResourcesHelper::StreamingRoot() { return Runtime::DataFolders::Current().StreamingAssets(); }

std::optional<ShippedResource> ResourcesHelper::Find(const std::filesystem::path& root, const std::string& path) {
    auto file = Runtime::Resources::Find(root, path);
    if (!file) return std::nullopt;
    return ShippedResource{path, std::move(*file)};
}

}  // namespace Tarnwick
