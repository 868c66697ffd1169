#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Event.h"
#include "ui/localization/LocalizationFormat.h"
#include "ui/localization/Locale.h"
#include "ui/localization/StringDatabase.h"
#include "ui/localization/StringTable.h"

namespace Runtime {
class FrameLoop;
}

namespace Tarnwick::Spades {

// The localization package of a frame loop (one per process in the game, one per test): the shipped
// languages, the selected one with its change event, and the string tables.
//
// The shipped files sit in one folder, "Localization" in the streaming folder:
//   Locales.txt                 the shipped languages, one "code = name" line each ("fr = Français"), in
//                               the StringTable format
//   <Table>.<code>.txt          the table <Table> of the language <code> ("GameLanguageTable.fr.txt"),
//                               in the StringTable format
// A language listed without any table, or a folder without the list, is logged as an error and not
// offered; tables of languages not listed are ignored with a warning. After loading, the default
// language ("en") is selected, or the first one shipped when English is not.
//
// A key missing from the selected language shows the key itself (logged once). Main thread only.
class LocalizationSettings {
public:
    static constexpr std::string_view FolderName = "Localization";
    static constexpr std::string_view LocalesFileName = "Locales.txt";
    static constexpr std::string_view DefaultLocaleCode = "en";

    // Made by the loop on first use (FrameLoop::Extension).
    explicit LocalizationSettings(Runtime::FrameLoop& loop);

    // The package of the current loop, made when there is none yet; throws without a loop.
    static LocalizationSettings& Current();
    // The package of the current loop if something made it; null otherwise.
    static LocalizationSettings* TryCurrent();

    // Loads the shipped folder of the streaming folder, or, when the process has no data folders (tools,
    // tests), finishes with no string database. Nothing happens once initialised.
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    // Replaces the languages and tables with those of `folder` and counts as initialised.
    void LoadFromFolder(const std::filesystem::path& folder);

    const std::vector<Locale>& AvailableLocales() const { return _locales; }
    const Locale* FindLocale(std::string_view code) const;
    // Adds a language (or renames one already there); it is not selected.
    void AddLocale(Locale locale);

    const std::optional<Locale>& SelectedLocale() const { return _selected; }
    // Selects `locale` (any locale: a pseudo-locale need not be among the available ones) and raises
    // SelectedLocaleChanged when the selection changed. False when it was already selected.
    bool SelectLocale(const Locale& locale);
    Runtime::Event<const Locale&>& SelectedLocaleChanged() { return _selectedLocaleChanged; }
    // Raises SelectedLocaleChanged for the current selection: the tables behind it were replaced.
    void NotifyTablesChanged();

    // Null when no string database was found (nothing loaded, or the folder's list was missing).
    StringDatabase* GetStringDatabase() { return _database.get(); }
    const StringDatabase* GetStringDatabase() const { return _database.get(); }
    // Replaces one table of one language, making the database when there is none; initialises.
    void SetTable(const std::string& tableName, const std::string& localeCode, StringTable table);

    // The text of `key` in `tableName` (the default table when empty) of the selected language with its
    // arguments filled in; a missing text (or no database, no selection) is the key itself, formatted.
    std::string GetLocalizedString(std::string_view tableName, std::string_view key, const LocParameters& arguments);
    // The locale whose number conventions apply now ("en" before anything is selected).
    std::string NumberLocaleCode() const;
    std::string FormatNumber(double value, int maxFractionDigits = 2) const;
    std::string FormatNumber(std::int64_t value) const;

    // A static resolution: through the current loop's package when one is initialised, else the key
    // formatted, so texts read before (or without) localization still show something.
    static std::string Resolve(std::string_view tableName, std::string_view key, const LocParameters& arguments);

private:
    bool _initialized = false;
    std::vector<Locale> _locales;
    std::optional<Locale> _selected;
    std::unique_ptr<StringDatabase> _database;
    Runtime::Event<const Locale&> _selectedLocaleChanged;
};

}  // namespace Tarnwick::Spades
