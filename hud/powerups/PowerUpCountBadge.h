#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Text;
}

namespace Tarnwick {
class IInventory;
}

namespace Tarnwick::Spades {

// The small count on a power-up button: how many of its item the player holds. It shows only while
// that count is above 0; the button decides when to refresh it.
class PowerUpCountBadge : public Runtime::Component {
public:
    static constexpr double PopInDuration = 0.25;

    // Template values.
    Runtime::Ref<Runtime::Text> _countText;

    // Binds the badge to `itemType` and shows its current count, popping in when `animate` is true;
    // hides it when the count is 0 or less (or there is no inventory).
    void SetupBreadcrumb(const std::string& itemType, bool animate);
    void Hide();
    const std::string& ItemType() const { return _itemType; }

private:
    std::shared_ptr<IInventory> _inventory;
    std::string _itemType;
};

}  // namespace Tarnwick::Spades
