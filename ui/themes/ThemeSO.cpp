/*
 * Keeps a theme's style objects in a list of identifier and object pairs, with an index by name
 * built from it. SetObject edits the list and drops the index; Initialize or the next FindByName
 * builds it again. FindByInstance bypasses the index and compares identifier addresses in the
 * list.
 */
#include "ui/themes/ThemeSO.h"

#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::ThemeSystem {

void ThemeSO::Initialize() {
    BuildMap();
}

// Const because FindByName builds the index on demand. Two entries with the same name throw here,
// even when their identifiers are different objects.
void ThemeSO::BuildMap() const {
    if (_themeIdentifiersMapById) _themeIdentifiersMapById->clear();
    _themeIdentifiersMapById.emplace();
    for (const auto& [identifier, object] : themeIdentifiersMap) {
        if (!identifier) continue;
        if (!_themeIdentifiersMapById->emplace(identifier->Name(), object).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + identifier->Name() +
                                        " (theme " + themeName + ")");
    }
}

void ThemeSO::SetObject(const ThemeIdentifierPtr& identifier, ThemeObjectPtr object) {
    if (!identifier) throw std::invalid_argument("ThemeSO::SetObject: no identifier (theme " + themeName + ")");
    // Dropped before the list changes, so that no later lookup by name is answered from the old
    // entries.
    _themeIdentifiersMapById.reset();
    for (auto& entry : themeIdentifiersMap) {
        if (entry.first && entry.first->Name() == identifier->Name()) {
            // The identifier is replaced along with the object, so a lookup by address now matches
            // the new one.
            entry = {identifier, std::move(object)};
            return;
        }
    }
    themeIdentifiersMap.emplace_back(identifier, std::move(object));
}

ThemeObjectPtr ThemeSO::FindByName(const ThemeIdentifierSO& identifier) const {
    if (!_themeIdentifiersMapById) BuildMap();
    const auto found = _themeIdentifiersMapById->find(identifier.Name());
    if (found != _themeIdentifiersMapById->end()) {
        Runtime::PlatformLog::Info("ThemeSystem -> Found theme object with identifier: " + identifier.Name() +
                                   " in theme: " + themeName);
        return found->second;
    }
    const std::string message =
        "No theme object found with identifier: " + identifier.Name() + " in theme: " + themeName;
    Runtime::PlatformLog::Error("ThemeSO Error:Name: In theme: " + themeName + " " + identifier.Name() + " ===>" +
                                message + " ");
    throw ThemeKeyNotFoundError(message);
}

ThemeObjectPtr ThemeSO::FindByInstance(const ThemeIdentifierPtr& identifier) const {
    // The null check keeps a null identifier from matching an entry that has no key; it ends in
    // the error below.
    for (const auto& [key, object] : themeIdentifiersMap)
        if (key && key == identifier) return object;
    const std::string message =
        "No theme object found with identifier: " + (identifier ? identifier->Name() : std::string("(none)"));
    Runtime::PlatformLog::Error("ThemeSO Error: " + message);
    throw ThemeKeyNotFoundError(message);
}

}  // namespace Tarnwick::ThemeSystem
