#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/themes/ThemeSO.h"

namespace Tarnwick {
class GenericDisplayDataProvider;
}

namespace Tarnwick::ThemeSystem {

// The themes of one product configuration.
class ThemesDatabaseSO {
public:
    // The asset's name, by which the project configuration selects it.
    std::string assetName;
    std::string gameName;
    // The asset name of the display-data provider that belongs to these themes (the start-up loads the
    // theme's providers under it); the provider itself once someone has loaded it.
    std::string displayDataProviderName;
    std::shared_ptr<GenericDisplayDataProvider> displayDataProvider;
    std::vector<ThemePtr> themesList;
    std::string reviewMe_AndroidURL;
    std::string reviewMe_IOSURL;
    std::string reviewMe_SurveyURL;
};

using ThemesDatabasePtr = std::shared_ptr<ThemesDatabaseSO>;

}  // namespace Tarnwick::ThemeSystem
