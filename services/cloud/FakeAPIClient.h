#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/TaskCompletionSource.h"
#include "services/cloud/IAPIClient.h"

namespace OrrenvaleSDK::APIClient {

// A transport for tests: answers each path from a queue of canned response bodies (one per call;
// the last one stays for later calls) and records every call. It reads a body the way the real
// transport does (an empty body or an envelope without result and error is an
// UnexpectedResponseFormat error, unreadable JSON an InternalSDKError) but makes one attempt only and
// completes at once.
class FakeAPIClient final : public IAPIClient {
public:
    struct Call {
        std::string path;
        std::string body;
        bool safeToRetry = false;
    };

    // The raw response body of the next call of `path`.
    void Respond(const std::string& path, std::string responseBody) { _responses[path].push_back(std::move(responseBody)); }
    // A transfer that fails (the client-side network error).
    void FailWithNetworkError(const std::string& path) { _responses[path].push_back(std::nullopt); }

    const std::vector<Call>& Calls() const { return _calls; }

protected:
    Runtime::Task<> Send(APIRequest request, std::shared_ptr<IAPIResponseReader> reader) override {
        _calls.push_back({request.path, request.serializeBody(), request.safeToRetry});
        std::optional<std::string> body;
        if (auto it = _responses.find(request.path); it != _responses.end() && !it->second.empty()) {
            body = it->second.front();
            if (it->second.size() > 1) it->second.pop_front();
        } else {
            body = std::string();
        }
        if (!body) {
            reader->SetError({APIErrorCode::NetworkError, "ConnectionError. URL: " + request.path, "fake network error", {}});
        } else {
            try {
                const bool parsed = reader->Parse(*body);
                if (!parsed || (!reader->Error() && !reader->HasResult()))
                    reader->SetError({APIErrorCode::UnexpectedResponseFormat, "UnexpectedResponseFormat",
                                      "Could not parse the APIResponse. Response body: " +
                                          (body->empty() ? std::string("empty")
                                                         : std::to_string(body->size()) + " bytes") +
                                          ". URL: " + request.path,
                                      {}});
            } catch (const std::exception& e) {
                reader->SetError({APIErrorCode::InternalSDKError, "JsonError", e.what(), {}});
            }
        }
        if (reader->Error() && request.onFailedAttempt) request.onFailedAttempt(*reader->Error());
        return Runtime::CompletedTask();
    }

private:
    std::map<std::string, std::deque<std::optional<std::string>>> _responses;
    std::vector<Call> _calls;
};

}  // namespace OrrenvaleSDK::APIClient
