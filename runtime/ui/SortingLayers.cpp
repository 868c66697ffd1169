/*
 * Maps layer names to their positions in one fixed list, and positions back to names.
 */
#include "runtime/ui/SortingLayers.h"

namespace Runtime {

// Built on the first call and kept until the program ends, so references to the list stay usable.
const std::vector<std::string>& SortingLayers::Names() {
    static const std::vector<std::string> names = {
        "Default",        "Table",          "TableBottomBar",    "Cards",          "AvatarWidgets",
        "PlayerCards",    "ScoreWidgets",   "TableTopBar",       "EmojiToolTips",  "BiddingView",
        "VFX",            "Window",         "WindowVFX",         "StandardPopups", "StandardPopupsVFX",
        "PriorityPopups", "PriorityPopupsVFX", "Tutorial", "HandPointer"};
    return names;
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// An index outside the list, such as the -1 from IndexOf, gives the first name, "Default".
const std::string& SortingLayers::NameOf(int index) {
    const auto& names = Names();
    return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[static_cast<std::size_t>(index)]
                                                                         : names.front();
}

}  // namespace Runtime
