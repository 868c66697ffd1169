#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "runtime/json/JsonAdapter.h"
#include "runtime/json/JsonMembers.h"
#include "runtime/util/EnumNames.h"

// The envelope {result, error} of every answer of the cloud back end, and its error record. Both
// travel as JSON written and read with the game profile of the member tables.

namespace OrrenvaleSDK {

// Back-end codes are non-negative; the client's own three sit at the bottom of the 32-bit range so
// that they can never collide with a code the back end adds later.
enum class APIErrorCode : std::int32_t {
    Unknown = 0,
    AccessDenied = 1,
    MissingParameter = 2,
    NotFound = 3,
    InvalidRequest = 4,
    NotImplemented = 5,
    AssertionError = 6,
    NestedError = 7,
    InterServiceCommunicationError = 8,
    InternalServerError = 9,
    ProfaneName = 1000,
    JoinNonOpenTournamentError = 3000,
    TournamentRepeatedLeaveError = 3001,
    TournamentRepeatedJoinError = 3002,
    IncrementScoreAfterLeavingTournamentError = 3003,
    IncrementScoreAfterTournamentEndError = 3004,
    NetworkError = -2147483647 - 1,
    InternalSDKError = -2147483647,
    UnexpectedResponseFormat = -2147483646,
};

}  // namespace OrrenvaleSDK

RUNTIME_ENUM_NAMES(OrrenvaleSDK::APIErrorCode, "OrrenvaleSDK.APIErrorCode", Unknown, AccessDenied, MissingParameter,
                   NotFound, InvalidRequest, NotImplemented, AssertionError, NestedError,
                   InterServiceCommunicationError, InternalServerError, ProfaneName, JoinNonOpenTournamentError,
                   TournamentRepeatedLeaveError, TournamentRepeatedJoinError, IncrementScoreAfterLeavingTournamentError,
                   IncrementScoreAfterTournamentEndError, NetworkError, InternalSDKError, UnexpectedResponseFormat)

namespace OrrenvaleSDK {

struct APIError {
    APIErrorCode errorCode = APIErrorCode::Unknown;
    std::string name;
    std::string message;
    // The back end's nested cause; the client never sets one.
    std::shared_ptr<APIError> internalError;
};
RUNTIME_JSON_MEMBERS(APIError, (errorCode, "errorCode"), (name, "name"), (message, "errorMessage"),
                     (internalError, "internalError"))

// Holds either a result or an error. A parsed envelope can hold neither (the back end answered with
// an empty object); the transport turns that into an UnexpectedResponseFormat error before a caller
// sees it, so callers tell success from Error() alone.
template <class T>
class APIResponse {
public:
    APIResponse() = default;

    static APIResponse Response(T result) {
        APIResponse response;
        response._result = std::move(result);
        response._hasResultMember = true;
        return response;
    }
    static APIResponse ErrorResponse(APIError error) {
        APIResponse response;
        response._error = std::move(error);
        return response;
    }

    const T& Result() const { return _result; }
    T& Result() { return _result; }
    const std::optional<APIError>& Error() const { return _error; }

    // Whether the envelope carries a result that counts as one: for numbers, bools and enumerations a
    // value other than zero or false, for everything else a "result" member that was there and not
    // null (an empty record is still a record).
    bool HasResult() const {
        if (!_hasResultMember) return false;
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            return _result != T{};
        else
            return true;
    }

private:
    friend struct Runtime::JsonAdapter<APIResponse<T>>;

    T _result{};
    std::optional<APIError> _error;
    bool _hasResultMember = false;
};

}  // namespace OrrenvaleSDK

template <class T>
struct Runtime::JsonAdapter<OrrenvaleSDK::APIResponse<T>> {
    using Envelope = OrrenvaleSDK::APIResponse<T>;

    static OrderedJson Write(const Envelope& value, JsonProfile profile) {
        OrderedJson out = OrderedJson::object();
        if (value._hasResultMember && !(profile == JsonProfile::Game && detail::JsonIsDefault(value._result))) {
            OrderedJson result = JsonAdapter<T>::Write(value._result, profile);
            if (!(profile == JsonProfile::Game && result.is_null())) out["result"] = std::move(result);
        }
        if (value._error) {
            out["error"] = JsonAdapter<OrrenvaleSDK::APIError>::Write(*value._error, profile);
        } else if (profile == JsonProfile::Plain) {
            out["error"] = nullptr;
        }
        return out;
    }

    static void Read(const OrderedJson& token, Envelope& value, JsonProfile profile) {
        if (!token.is_object()) detail::JsonThrowExpected("an object", token);
        Envelope read;
        if (auto it = token.find("result"); it != token.end() && !it->is_null()) {
            try {
                JsonAdapter<T>::Read(*it, read._result, profile);
            } catch (JsonError& e) {
                e.PrependMember("result");
                throw;
            }
            read._hasResultMember = true;
        }
        if (auto it = token.find("error"); it != token.end() && !it->is_null()) {
            OrrenvaleSDK::APIError error;
            try {
                JsonAdapter<OrrenvaleSDK::APIError>::Read(*it, error, profile);
            } catch (JsonError& e) {
                e.PrependMember("error");
                throw;
            }
            read._error = std::move(error);
        }
        value = std::move(read);
    }
};
