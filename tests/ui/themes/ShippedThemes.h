#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ui/themes/ThemeService.h"

namespace UiTest {

// A theme service over the theme system the game ships, for the project the game starts.
inline std::shared_ptr<Tarnwick::ThemeSystem::ThemeService> ShippedThemes() {
    std::ifstream in(std::string(SPADES_RESOURCES_DIR) + "/ThemeSystem.json");
    std::stringstream text;
    text << in.rdbuf();
    auto themes = std::make_shared<Tarnwick::ThemeSystem::ThemeService>();
    themes->Initialize(Tarnwick::ThemeSystem::ThemeService::LoadShippedThemeSystem(text.str()), "Sallowmere");
    return themes;
}

}  // namespace UiTest
