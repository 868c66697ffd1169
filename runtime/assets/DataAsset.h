#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace Runtime {

// A loaded JSON data asset: the resource path it came from and its parsed document.
struct DataAsset {
    std::string path;
    nlohmann::ordered_json document;
};

}  // namespace Runtime
