#include "runtime/platform/AdvertisingIdentifier.h"

#include "runtime/core/Awaitables.h"

namespace Runtime {

namespace {
std::mutex& SlotMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<IAdvertisingIdentifierQuery>& Slot() {
    static std::shared_ptr<IAdvertisingIdentifierQuery> query = std::make_shared<LocalAdvertisingIdentifierQuery>();
    return query;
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
    std::lock_guard lock(SlotMutex());
    return Slot();
}

std::shared_ptr<IAdvertisingIdentifierQuery> AdvertisingIdentifier::SetCurrent(
    std::shared_ptr<IAdvertisingIdentifierQuery> query) {
    if (!query) query = std::make_shared<LocalAdvertisingIdentifierQuery>();
    std::lock_guard lock(SlotMutex());
    auto previous = std::move(Slot());
    Slot() = std::move(query);
    return previous;
}

}  // namespace Runtime
