#include "ui/themes/ThemeIdentifierSO.h"

#include <map>

namespace Tarnwick::ThemeSystem {

std::shared_ptr<const ThemeIdentifierSO> ThemeIdentifierSO::Named(std::string_view name) {
    static std::map<std::string, ThemeIdentifierPtr, std::less<>> identifiers;
    auto found = identifiers.find(name);
    if (found != identifiers.end()) return found->second;
    auto identifier = std::make_shared<const ThemeIdentifierSO>(std::string(name));
    identifiers.emplace(std::string(name), identifier);
    return identifier;
}

}  // namespace Tarnwick::ThemeSystem
