#pragma once

#include <memory>
#include <string>

#include "rules/display/EngineDisplayData.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class GameObject;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// A list row of the developer screens: a name line, a description line and an icon. Any of the three
// may be missing from a row (a row without an icon keeps its texts only).
class GenericDisplayable : public Runtime::Component {
public:
    static constexpr float RowHeight = 150;
    static constexpr float IconSize = 120;

    Runtime::Ref<Runtime::Text> displayName;
    Runtime::Ref<Runtime::Text> description;
    Runtime::Ref<Runtime::Image> icon;
    // The row's card: the screens tint it to mark a selected row.
    Runtime::Ref<Runtime::Image> background;

    void Set(const std::string& nameLine, const std::string& descriptionLine);
    // A null sprite clears the icon (its image is hidden).
    void Set(const std::string& nameLine, const std::string& descriptionLine, std::shared_ptr<const Runtime::Sprite> sprite);
    // The display asset's name, description and icon, each only into a line the row has.
    void Set(const GenericDisplayData& displayData);

    // Fills `row` (a child of a vertical layout group) as a light card `height` tall: the icon on its
    // left when `withIcon`, the name in bold and the description under it. The texts start empty.
    static GenericDisplayable& Build(Runtime::GameObject& row, bool withIcon = true, float height = RowHeight);
};

}  // namespace Tarnwick::Spades
