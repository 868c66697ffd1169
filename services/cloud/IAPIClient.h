#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "runtime/core/Task.h"
#include "runtime/json/JsonSerializer.h"
#include "services/cloud/APIResponse.h"

namespace OrrenvaleSDK::APIClient {

// One call's envelope as the transport sees it, with the result type erased: the transport reads
// every attempt's response into it and looks at the error to decide whether to try again.
class IAPIResponseReader {
public:
    virtual ~IAPIResponseReader() = default;

    // Parses the response text as the envelope with the game profile, replacing what the reader held.
    // False when there was nothing to parse (an empty text). Throws Runtime::JsonError for text that
    // is not JSON or not an envelope of the wanted result type.
    virtual bool Parse(std::string_view responseText) = 0;
    virtual bool HasResult() const = 0;
    virtual const std::optional<APIError>& Error() const = 0;
    // Replaces the envelope by an error envelope (the client's own failure codes).
    virtual void SetError(APIError error) = 0;
    // For the transport's verbose log.
    virtual std::string ToIndentedJson() const = 0;
};

template <class T>
class APIResponseReader final : public IAPIResponseReader {
public:
    bool Parse(std::string_view responseText) override {
        if (responseText.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            _envelope = APIResponse<T>();
            return false;
        }
        _envelope = Runtime::JsonSerializer::Read<APIResponse<T>>(responseText, Runtime::JsonProfile::Game);
        return true;
    }
    bool HasResult() const override { return _envelope.HasResult(); }
    const std::optional<APIError>& Error() const override { return _envelope.Error(); }
    void SetError(APIError error) override { _envelope = APIResponse<T>::ErrorResponse(std::move(error)); }
    std::string ToIndentedJson() const override {
        return Runtime::JsonSerializer::Write(_envelope, Runtime::JsonProfile::Game, Runtime::JsonFormat::Indented);
    }

    APIResponse<T> Take() { return std::move(_envelope); }

private:
    APIResponse<T> _envelope;
};

// What the transport needs of one call. `serializeBody` gives the body's JSON text (game profile);
// it is called anew for every attempt and may run on a worker thread. `onFailedAttempt`, when set,
// hears of each attempt that ended with an error (the last one included) on the main thread, before
// the wait for the next: for a caller that cannot wait for the retries to be over. It must not throw.
struct APIRequest {
    std::string path;
    std::function<std::string()> serializeBody;
    bool safeToRetry = false;
    std::function<void(const APIError&)> onFailedAttempt;
};

// The one way to call the cloud back end. Failures of the transfer or of reading the answer come
// back as an envelope with an error; only a body that cannot be written fails the awaited call.
class IAPIClient {
public:
    virtual ~IAPIClient() = default;

    // Called on the main thread; completes there with an envelope that holds a result or an error.
    // A null body (std::nullptr_t) is sent as the text null. `onFailedAttempt`: see APIRequest.
    template <class TResult, class TRequest>
    Runtime::Task<APIResponse<TResult>> SendRequest(std::string path, TRequest body, bool safeToRetry,
                                                    std::function<void(const APIError&)> onFailedAttempt = {}) {
        auto reader = std::make_shared<APIResponseReader<TResult>>();
        auto heldBody = std::make_shared<const TRequest>(std::move(body));
        APIRequest request{std::move(path), [heldBody]() -> std::string {
                               if constexpr (std::is_same_v<TRequest, std::nullptr_t>)
                                   return "null";
                               else
                                   return Runtime::JsonSerializer::Write(*heldBody, Runtime::JsonProfile::Game);
                           },
                           safeToRetry, std::move(onFailedAttempt)};
        // Made, then awaited: temporaries inside a co_await expression are not reliably destroyed
        // once by every compiler the game builds with.
        Runtime::Task<> sending = Send(std::move(request), reader);
        co_await sending;
        co_return reader->Take();
    }

protected:
    // Runs the call's attempts; completes (on the main thread) once `reader` holds the last envelope.
    virtual Runtime::Task<> Send(APIRequest request, std::shared_ptr<IAPIResponseReader> reader) = 0;
};

}  // namespace OrrenvaleSDK::APIClient
