#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/Task.h"

namespace Runtime {

// What the platform says when asked for the advertising identifier: the identifier (none when it has
// none to give), whether the user allows tracking, and the reason when there is no identifier.
struct AdvertisingIdentifierAnswer {
    std::optional<std::string> advertisingId;
    bool trackingEnabled = false;
    std::string errorText;
};

// The platform's advertising-identifier query. It always answers, at the latest when the time limit
// has passed (then without an identifier and with TimeOutText); it never fails.
class IAdvertisingIdentifierQuery {
public:
    static constexpr std::string_view TimeOutText = "Advertising identifier request timed out";

    virtual ~IAdvertisingIdentifierQuery() = default;
    virtual Task<AdvertisingIdentifierAnswer> Request(std::chrono::milliseconds timeLimit) = 0;
};

// A desktop has no advertising identifier: the local query answers at once, without one. Tests give
// it an identifier with SetAnswer, or make it keep silent (SetAnswersAtOnce(false)) so that the time
// limit decides, measured in unscaled frame time. Main thread only.
class LocalAdvertisingIdentifierQuery final : public IAdvertisingIdentifierQuery {
public:
    static constexpr std::string_view NotAvailableText = "Advertising identifier is not available on this platform";

    Task<AdvertisingIdentifierAnswer> Request(std::chrono::milliseconds timeLimit) override;

    void SetAnswer(AdvertisingIdentifierAnswer answer) { _answer = std::move(answer); }
    void SetAnswersAtOnce(bool value) { _answersAtOnce = value; }

private:
    AdvertisingIdentifierAnswer _answer{std::nullopt, false, std::string(NotAvailableText)};
    bool _answersAtOnce = true;
};

// The process-wide query: a LocalAdvertisingIdentifierQuery until SetCurrent installs another.
class AdvertisingIdentifier {
public:
    static std::shared_ptr<IAdvertisingIdentifierQuery> Current();
    // Null restores a fresh local query. Returns the previous one.
    static std::shared_ptr<IAdvertisingIdentifierQuery> SetCurrent(std::shared_ptr<IAdvertisingIdentifierQuery> query);
};

}  // namespace Runtime
