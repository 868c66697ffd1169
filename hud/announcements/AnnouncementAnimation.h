#pragma once

#include <string>

namespace Tarnwick::Spades {

// A data asset naming one announcement template.
struct AnnouncementAnimation {
    std::string experience;
};

}  // namespace Tarnwick::Spades
