#pragma once

#include <cstdint>
#include <string_view>

#include "rules/values/IValueFetcher.h"

namespace Tarnwick {

// The rules' value fetcher, registered as IValueFetcher. Keeps no state: the inventory, the
// statistics and remote configuration are taken from the service locator on every read that needs
// them. Every remote read goes through the two FetchFromStaticKey operations, so a variant that
// overrides them (the developer tools' one) answers "remoteFloat" and condition overrides as well.
//
// Results that do not fit a 64-bit integer (a huge float in the context, a modifier that overflows)
// are held to the 64-bit range; a result that is not a number gives 0.
class ValueFetcher : public IValueFetcher {
public:
    static constexpr double DefaultRemoteFloat = 1.025;

    std::int64_t FetchValue(std::string_view contextKey, const Context& context, std::string_view measure) override;
    std::int64_t FetchValue(float number, std::string_view contextKey, const Context& context, std::string_view measure,
                            std::string_view modifyType) override;
    std::int64_t FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) override;
    double FetchFromStaticKey(std::string_view key, double defaultValue) override;
    std::int64_t ModifiedValue(float modifierNumber, std::int64_t value, std::string_view modifyType) override;
    std::int64_t FetchOutsideContext(std::string_view key, std::string_view measure) override;
};

}  // namespace Tarnwick
