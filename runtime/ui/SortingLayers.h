#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Runtime {

// The named sorting layers of the game's canvases, drawn in this order (the first at the back).
class SortingLayers {
public:
    static const std::vector<std::string>& Names();
    // -1 for a name that is not a layer.
    static int IndexOf(std::string_view name);
    static const std::string& NameOf(int index);
};

}  // namespace Runtime
