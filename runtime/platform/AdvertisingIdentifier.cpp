#include "runtime/platform/AdvertisingIdentifier.h"

#include "runtime/platform/PlatformSlot.h"

#include "runtime/core/Awaitables.h"

namespace Runtime {

namespace {
PlatformSlot<IAdvertisingIdentifierQuery>& Slot() {
    static PlatformSlot<IAdvertisingIdentifierQuery> slot(&MakeStandIn<IAdvertisingIdentifierQuery, LocalAdvertisingIdentifierQuery>);
    return slot;
}
}  // namespace

Task<AdvertisingIdentifierAnswer> LocalAdvertisingIdentifierQuery::Request(std::chrono::milliseconds timeLimit) {
    if (_answersAtOnce) co_return _answer;
    // Named, not a temporary of the co_await expression (the token argument has a destructor, and the
    // compiler mishandles such temporaries there).
    auto limit = Delay(std::chrono::nanoseconds(timeLimit), DelayType::Unscaled);
    co_await limit;
    co_return AdvertisingIdentifierAnswer{std::nullopt, false, std::string(TimeOutText)};
}

std::shared_ptr<IAdvertisingIdentifierQuery> AdvertisingIdentifier::Current() {
    return Slot().Current();
}

std::shared_ptr<IAdvertisingIdentifierQuery> AdvertisingIdentifier::SetCurrent(
    std::shared_ptr<IAdvertisingIdentifierQuery> query) {
    return Slot().Set(std::move(query));
}

}  // namespace Runtime
