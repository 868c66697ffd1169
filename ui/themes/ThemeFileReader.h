#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/themes/ThemeSO.h"
#include "ui/themes/ThemeSystemSO.h"

namespace Tarnwick::ThemeSystem {

// Reads the shipped theme files (resources/ThemeSystem.json, its databases and themes; the format is in
// resources/Themes/README.md) with the engine's JSON reader. Broken data never stops the game: a file
// that is missing or does not parse is logged, naming it, and left out; a style object of a theme that
// cannot be read (an unknown type, a font or sprite that does not exist, a reference to nothing) is
// logged, naming the file and the identifier, and the theme keeps the object it builds on (the default
// theme's). Main thread only: sprites are made here.
class ThemeFileReader {
public:
    // The text of a shipped resource by path without extension; none when there is none (not logged).
    using TextLoader = std::function<std::optional<std::string>(const std::string& path)>;

    // Null, with the error logged, when `text` is not a theme system document.
    static ThemeSystemPtr ReadThemeSystem(std::string_view text, std::string_view source, const TextLoader& load);
    // A database document; its themes come through `load`. Null, logged, when `text` is not one.
    static ThemesDatabasePtr ReadDatabase(std::string_view text, std::string_view source, const TextLoader& load);
    // One theme document; "inherits" names the default theme or one of `earlier`. Null, logged, when
    // `text` is not a theme document.
    static ThemePtr ReadTheme(std::string_view text, std::string_view source, const std::vector<ThemePtr>& earlier);

    // The shipped resources folder (Runtime::Resources).
    static TextLoader ShippedLoader();
    // The last part of a resource path: the asset's name.
    static std::string AssetName(std::string_view path);
};

}  // namespace Tarnwick::ThemeSystem
