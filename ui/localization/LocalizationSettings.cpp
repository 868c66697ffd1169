/*
 * Loads the shipped languages and tables from a folder, keeps the selected locale and resolves
 * keys against it. LoadFromFolder reads the language list first, matches table files to it by the
 * code in their names, installs the database and only then selects a language, so listeners
 * already find the new tables. Lookups go from the selection to its table code, then to the text,
 * and finally through LocalizationFormat. Current makes the package for the running loop on
 * demand, while TryCurrent and Resolve never do.
 */
#include "ui/localization/LocalizationSettings.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "runtime/core/FrameLoop.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/platform/PlatformLog.h"
#include "ui/localization/NumberFormatter.h"
#include "ui/localization/PseudoLocalizer.h"

namespace Tarnwick::Spades {

namespace {

constexpr std::string_view TableExtension = ".txt";

// "GameLanguageTable.fr.txt" -> ("GameLanguageTable", "fr"); none for any other name.
std::optional<std::pair<std::string, std::string>> TableFileName(const std::string& fileName) {
    if (!fileName.ends_with(TableExtension)) return std::nullopt;
    const std::string stem = fileName.substr(0, fileName.size() - TableExtension.size());
    // Split at the first dot, so a code may hold dots itself: "Menu.a.b.txt" gives ("Menu",
    // "a.b"). "Locales.txt" has no dot left in its stem and is therefore not taken for a table.
    const std::size_t dot = stem.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size()) return std::nullopt;
    return std::make_pair(stem.substr(0, dot), stem.substr(dot + 1));
}

}  // namespace

LocalizationSettings::LocalizationSettings(Runtime::FrameLoop& /*loop*/) {}

LocalizationSettings& LocalizationSettings::Current() {
    return Runtime::FrameLoop::Current().Extension<LocalizationSettings>();
}

LocalizationSettings* LocalizationSettings::TryCurrent() {
    auto* loop = Runtime::FrameLoop::TryCurrent();
    return loop ? loop->FindExtension<LocalizationSettings>() : nullptr;
}

void LocalizationSettings::Initialize() {
    if (_initialized) return;
    if (!Runtime::DataFolders::HasCurrent()) {
        // Counts as initialised although nothing was loaded, so that code waiting on IsInitialized
        // goes on.
        _initialized = true;
        return;
    }
    LoadFromFolder(Runtime::DataFolders::Current().StreamingAssets() / std::string(FolderName));
}

void LocalizationSettings::LoadFromFolder(const std::filesystem::path& folder) {
    // Set before anything is read: a failed load also counts as initialised, and Initialize does
    // not try again.
    _initialized = true;
    _locales.clear();
    // Pointers obtained earlier from GetStringDatabase or FindLocale are invalid from here on.
    _database.reset();

    const std::filesystem::path listPath = folder / std::string(LocalesFileName);
    auto listText = Runtime::Files::TryReadText(listPath);
    if (!listText) {
        Runtime::PlatformLog::Error("Localization: the list of languages " + listPath.string() +
                                    " could not be read (" + listText.Error().message +
                                    "); no string database, texts show their keys");
    } else {
        const StringTable list = StringTable::Parse(listText.Value(), listPath.string());
        auto database = std::make_unique<StringDatabase>();

        std::map<std::string, std::vector<std::filesystem::path>, std::less<>> filesByCode;
        std::error_code error;
        // With the error code, a folder that cannot be opened gives an empty loop instead of an
        // exception; each listed language is then reported below as having no table.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const auto parts = TableFileName(entry.path().filename().string());
            if (parts) filesByCode[parts->second].push_back(entry.path());
        }
        for (const auto& [code, name] : list.GetEntries()) {
            auto files = filesByCode.find(code);
            if (files == filesByCode.end()) {
                Runtime::PlatformLog::Error("Localization: the language \"" + code + "\" of " + listPath.string() +
                                            " has no table in " + folder.string() + " (such as GameLanguageTable." +
                                            code + ".txt); it is not offered");
                continue;
            }
            bool loaded = false;
            std::vector<std::filesystem::path> paths = files->second;
            // Directory order is unspecified; sorting makes the tables load, and their errors
            // appear, in the same order on each run.
            std::sort(paths.begin(), paths.end());
            for (const auto& path : paths) {
                auto text = Runtime::Files::TryReadText(path);
                if (!text) {
                    Runtime::PlatformLog::Error("Localization: the table " + path.string() + " could not be read (" +
                                                text.Error().message + ")");
                    continue;
                }
                const auto parts = TableFileName(path.filename().string());
                // The name has a value here, since only paths that TableFileName accepted were put
                // in filesByCode.
                database->SetTable(parts->first, code, StringTable::Parse(text.Value(), path.string()));
                loaded = true;
            }
            // One readable table is enough to offer the language; keys of its unread tables show
            // as themselves.
            if (loaded) _locales.push_back(Locale{code, name, {}});
            else
                Runtime::PlatformLog::Error("Localization: no table of the language \"" + code +
                                            "\" could be read; it is not offered");
        }
        for (const auto& [code, paths] : filesByCode)
            if (!list.Find(code))
                Runtime::PlatformLog::Warning("Localization: " + paths.front().string() + " is of the language \"" +
                                              code + "\", which " + listPath.string() + " does not list; ignored");
        // Installed before the selection below, whose listeners look up texts at once.
        _database = std::move(database);
    }

    // Also reached when the list could not be read: _locales is then empty and the last branch
    // logs the failure.
    if (const Locale* preferred = FindLocale(DefaultLocaleCode)) {
        SelectLocale(*preferred);
    } else if (!_locales.empty()) {
        Runtime::PlatformLog::Error("Localization: the default language \"" + std::string(DefaultLocaleCode) +
                                    "\" is not shipped in " + folder.string() + "; \"" + _locales.front().Code +
                                    "\" is selected");
        SelectLocale(_locales.front());
    } else {
        Runtime::PlatformLog::Error("Localization: no language could be loaded from " + folder.string());
    }
}

// The pointer is into _locales and holds only until a language is added or a folder loaded. A
// pseudo-locale that was selected but not added is not found.
const Locale* LocalizationSettings::FindLocale(std::string_view code) const {
    for (const auto& locale : _locales)
        if (locale.Code == code) return &locale;
    return nullptr;
}

void LocalizationSettings::AddLocale(Locale locale) {
    for (auto& existing : _locales)
        if (existing.Code == locale.Code) {
            // Replaced in place, so the order of the languages stays. The selection is a separate
            // copy and keeps the old name until the locale is selected again.
            existing = std::move(locale);
            return;
        }
    _locales.push_back(std::move(locale));
}

bool LocalizationSettings::SelectLocale(const Locale& locale) {
    // Compares all fields, not just the code: a locale with the same code but a new name counts as
    // a change and raises the event.
    if (_selected && *_selected == locale) return false;
    _selected = locale;
    // A copy: a subscriber may select again while the event runs.
    const Locale selected = locale;
    _selectedLocaleChanged.Invoke(selected);
    return true;
}

void LocalizationSettings::NotifyTablesChanged() {
    if (!_selected) return;
    const Locale selected = *_selected;
    _selectedLocaleChanged.Invoke(selected);
}

// Marks the package initialised, so a later Initialize does not load the shipped folder over this
// table. No event is raised; a caller replacing a table of the selected language follows with
// NotifyTablesChanged, as LocalizationManager::SetTable does when the selection stays the same.
void LocalizationSettings::SetTable(const std::string& tableName, const std::string& localeCode, StringTable table) {
    _initialized = true;
    if (!_database) _database = std::make_unique<StringDatabase>();
    _database->SetTable(tableName, localeCode, std::move(table));
}

std::string LocalizationSettings::GetLocalizedString(std::string_view tableName, std::string_view key,
                                                     const LocParameters& arguments) {
    const std::string numberLocale = NumberLocaleCode();
    if (!_database || !_selected) return LocalizationFormat::Format(key, arguments, numberLocale);
    const std::string_view table = tableName.empty() ? std::string_view(_database->DefaultTable()) : tableName;
    // TableCode leads a pseudo-locale to its source: "en-XA" looks in the tables of "en".
    const std::string* text = _database->Find(table, _selected->TableCode(), key);
    if (!text) return LocalizationFormat::Format(key, arguments, numberLocale);
    // The text is transformed before its arguments go in, so inserted names and numbers keep their
    // normal form.
    if (_selected->IsPseudo())
        return LocalizationFormat::Format(PseudoLocalizer::Transform(*text), arguments, numberLocale);
    return LocalizationFormat::Format(*text, arguments, numberLocale);
}

std::string LocalizationSettings::NumberLocaleCode() const {
    return _selected ? _selected->TableCode() : std::string(DefaultLocaleCode);
}

std::string LocalizationSettings::FormatNumber(double value, int maxFractionDigits) const {
    return NumberFormatter::Format(value, NumberLocaleCode(), maxFractionDigits);
}

std::string LocalizationSettings::FormatNumber(std::int64_t value) const {
    return NumberFormatter::Format(value, NumberLocaleCode());
}

// Uses TryCurrent so that reading a text early does not create a package. The fallback writes
// "{0:n}" numbers by the "en" conventions, the default of Format.
std::string LocalizationSettings::Resolve(std::string_view tableName, std::string_view key,
                                          const LocParameters& arguments) {
    auto* settings = TryCurrent();
    if (!settings || !settings->IsInitialized()) return LocalizationFormat::Format(key, arguments);
    return settings->GetLocalizedString(tableName, key, arguments);
}

}  // namespace Tarnwick::Spades
