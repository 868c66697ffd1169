#pragma once

#include <cstdint>

namespace Runtime {
class GameObject;
}  // namespace Runtime

namespace Tarnwick::Spades {

// What the first-time-user flow asks of a bid screen: accept only the bid it teaches, and hand back the
// object it should point at.
class IBidScreenPopup {
public:
    virtual ~IBidScreenPopup() = default;
    virtual Runtime::GameObject* SelectFtueBidAndGetHighlightObject(std::int32_t targetBid) = 0;
};

}  // namespace Tarnwick::Spades
