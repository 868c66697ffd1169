#include "engine/ai/SpadesAIDataContainer.h"

#include <cstddef>
#include <exception>

namespace Tarnwick {

namespace {

// Where the profiles of "profileByName" end, in document order: the offset just past the closing
// brace of each one. The scan stops where the document stops making sense (a closing bracket with
// nothing open); whatever follows the damage is never looked at, because the prefixes that end at
// these offsets are read again as documents of their own.
std::vector<std::size_t> ProfileEnds(std::string_view json) {
    std::vector<std::size_t> ends;
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    std::size_t stringStart = 0;
    std::string_view lastRootString;  // the key of the root member being read, as written
    bool inProfiles = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"') {
                inString = false;
                if (depth == 1) lastRootString = json.substr(stringStart, i - stringStart);
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                stringStart = i + 1;
                break;
            case '{':
            case '[':
                if (depth == 1) inProfiles = c == '{' && lastRootString == "profileByName";
                ++depth;
                break;
            case '}':
            case ']':
                if (depth == 0) return ends;
                --depth;
                if (inProfiles && depth == 2 && c == '}') ends.push_back(i + 1);
                if (depth == 1) inProfiles = false;
                break;
            default:
                break;
        }
    }
    return ends;
}

}  // namespace

std::optional<DataAIRoot> SpadesAIDataContainer::WholeProfilesOf(std::string_view json, std::string_view file) {
    const std::vector<std::size_t> ends = ProfileEnds(json);
    // The document closed after the profile that ends there.
    auto readUpTo = [&](std::size_t count) -> std::optional<DataAIRoot> {
        std::string closed(json.substr(0, ends[count - 1]));
        closed += "}}";
        try {
            return ReadDocument(closed, file);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    // A run of whole profiles that reads stays readable when shortened, so the longest one is found
    // by halving.
    std::optional<DataAIRoot> best;
    std::size_t low = 1;
    std::size_t high = ends.size();
    while (low <= high) {
        const std::size_t middle = low + (high - low) / 2;
        if (std::optional<DataAIRoot> read = readUpTo(middle)) {
            best = std::move(read);
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    if (best && best->profileByName.empty()) best.reset();
    return best;
}

std::string SpadesAIDataContainer::AddWholeProfilesOf(std::string_view json, std::string_view file) {
    std::optional<DataAIRoot> root = WholeProfilesOf(json, file);
    if (!root) return "; no profile stands whole before the damage, so none was loaded";
    std::string names;
    for (const auto& [name, profile] : root->profileByName) names += (names.empty() ? "" : ", ") + name;
    const std::size_t count = root->profileByName.size();
    AddProfiles(std::move(*root));
    return "; the " + std::to_string(count) + " profile(s) whole before the damage were loaded: " + names;
}

}  // namespace Tarnwick
