#include "ui/themes/ThemeIdentifierSO.h"

#include <map>

#include "foundation/core/ProcessState.h"

namespace Tarnwick::ThemeSystem {

namespace {

// Identifiers are compared by address, so one handed out must stay the one for its name.
struct InternedIdentifiers {
    static constexpr std::string_view Name = "ThemeIdentifierSO";
    static constexpr StateLifetime Lifetime = StateLifetime::Program;
    std::map<std::string, ThemeIdentifierPtr, std::less<>> byName;
};

}  // namespace

std::shared_ptr<const ThemeIdentifierSO> ThemeIdentifierSO::Named(std::string_view name) {
    auto& identifiers = ProcessState::Of<InternedIdentifiers>().byName;
    auto found = identifiers.find(name);
    if (found != identifiers.end()) return found->second;
    auto identifier = std::make_shared<const ThemeIdentifierSO>(std::string(name));
    identifiers.emplace(std::string(name), identifier);
    return identifier;
}

}  // namespace Tarnwick::ThemeSystem
