#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeIdentifierSO.h"

namespace Tarnwick::ThemeSystem {

// A theme lacks the object filed under an identifier. Themed components catch exactly this and fall
// back to their defaults; any other error passes through them.
class ThemeKeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// One theme: a named set of style objects, each filed under an identifier.
class ThemeSO {
public:
    // The asset's own name (its file), which some error lines name instead of `themeName`.
    std::string assetName;
    std::string themeName;
    ThemeFontPtr fallbackFont;
    // As authored, in order.
    std::vector<std::pair<ThemeIdentifierPtr, ThemeObjectPtr>> themeIdentifiersMap;

    // Rebuilds the by-name map; a second identifier of the same name fails with std::invalid_argument
    // and leaves the map holding what came before it.
    void Initialize();
    bool IsInitialized() const { return _themeIdentifiersMapById.has_value(); }

    // Files `object` under `identifier`, replacing what an identifier of that name had; for authoring
    // (themes that inherit replace their parent's objects). Clears the by-name map.
    void SetObject(const ThemeIdentifierPtr& identifier, ThemeObjectPtr object);

    // The object filed under the identifier's name when it is a T, none when it is another kind of style
    // object; ThemeKeyNotFoundError (after an error line) when nothing is filed there. A theme that was
    // never initialised is initialised first.
    template <class T>
    std::shared_ptr<const T> GetIdentifierObject(const ThemeIdentifierSO& identifier) const {
        return std::dynamic_pointer_cast<const T>(FindByName(identifier));
    }
    // The same, but looked up by the identifier object itself.
    template <class T>
    std::shared_ptr<const T> GetIdentifierObjectByInstance(const ThemeIdentifierPtr& identifier) const {
        return std::dynamic_pointer_cast<const T>(FindByInstance(identifier));
    }

private:
    void BuildMap() const;
    ThemeObjectPtr FindByName(const ThemeIdentifierSO& identifier) const;
    ThemeObjectPtr FindByInstance(const ThemeIdentifierPtr& identifier) const;

    mutable std::optional<std::unordered_map<std::string, ThemeObjectPtr>> _themeIdentifiersMapById;
};

using ThemePtr = std::shared_ptr<ThemeSO>;

}  // namespace Tarnwick::ThemeSystem
