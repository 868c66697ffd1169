#include "services/cloud/CurlHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "foundation/core/ProcessState.h"
#include "runtime/core/Awaitables.h"

namespace OrrenvaleSDK::APIClient {

namespace {

// curl's global set-up runs once a process and is never undone while it lives.
struct CurlGlobalState {
    static constexpr std::string_view Name = "CurlHttpTransport";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Program;
    std::once_flag initialized;
};

void InitializeCurlOnce() {
    std::call_once(Tarnwick::ProcessState::Of<CurlGlobalState>().initialized,
                   [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body as it arrives, up to the request's cap: the chunk that would pass it is refused, which
// makes curl end the transfer there (CURLE_WRITE_ERROR) instead of holding the whole answer.
struct BodyReceiver {
    std::string* body = nullptr;
    std::int64_t limit = 0;
    bool tooLarge = false;
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* receiver = static_cast<BodyReceiver*>(target);
    const std::size_t bytes = size * count;
    if (static_cast<std::int64_t>(receiver->body->size()) + static_cast<std::int64_t>(bytes) > receiver->limit) {
        receiver->tooLarge = true;
        return 0;
    }
    receiver->body->append(data, bytes);
    return bytes;
}

std::string TooLargeText(std::int64_t limit) {
    return "The answer is larger than the limit of " + std::to_string(limit) +
           " bytes (MaxResponseBytes); its transfer was stopped";
}

HttpOutcomeKind KindOf(CURLcode code) {
    switch (code) {
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            return HttpOutcomeKind::DataProcessingError;
        default:
            return HttpOutcomeKind::ConnectionError;
    }
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

CurlHttpTransport::CurlHttpTransport(std::string caBundlePath) : _caBundlePath(std::move(caBundlePath)) {
    InitializeCurlOnce();
}

Runtime::Task<HttpOutcome> CurlHttpTransport::Post(HttpRequest request) {
    return Runtime::RunOnThreadPool(
        [request = std::move(request), caBundlePath = _caBundlePath] { return Perform(request, caBundlePath); });
}

HttpOutcome CurlHttpTransport::Perform(const HttpRequest& request, const std::string& caBundlePath) {
    InitializeCurlOnce();
    HttpOutcome outcome;
    outcome.url = request.url;
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        outcome.errorText = "Could not create a transfer";
        return outcome;
    }
    CURL* curl = handle.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_slist* rawHeaders = nullptr;
    for (const auto& [name, value] : request.headers)
        rawHeaders = curl_slist_append(rawHeaders, (name + ": " + value).c_str());
    // Without this curl holds bodies over a kilobyte back until the server says "100 Continue".
    rawHeaders = curl_slist_append(rawHeaders, "Expect:");
    std::unique_ptr<curl_slist, SlistDeleter> headers(rawHeaders);

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(std::max(1, request.timeoutSeconds)));
    // Workers must not be interrupted by curl's alarm-based name resolution time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundlePath.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caBundlePath.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // The request carries the bearer token: it goes to the back end's address and nowhere else.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    const std::int64_t limit = request.maxResponseBytes > 0 ? request.maxResponseBytes : DefaultMaxResponseBytes;
    // An answer that announces its size is refused before its body comes at all.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
    BodyReceiver receiver{&outcome.responseText, limit, false};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);

    const CURLcode code = curl_easy_perform(curl);
    char* effectiveUrl = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effectiveUrl) == CURLE_OK && effectiveUrl)
        outcome.url = effectiveUrl;
    if (code != CURLE_OK) {
        outcome.kind = KindOf(code);
        if (receiver.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            outcome.errorText = TooLargeText(limit);
        else
            outcome.errorText =
                errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
        outcome.responseText.clear();
        return outcome;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
    if (outcome.status >= 300 && outcome.status <= 399) {
        // Not followed (see above), and its body is no answer of the back end's: what a redirect
        // carries must never pass for a result.
        char* target = nullptr;
        std::string where;
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target)
            where = std::string(" to ") + target;
        outcome.kind = HttpOutcomeKind::ConnectionError;
        outcome.errorText = "Refused a redirect (HTTP " + std::to_string(outcome.status) + ")" + where +
                            ": the client does not follow redirects";
        outcome.responseText.clear();
    } else if (outcome.status >= 400) {
        outcome.kind = HttpOutcomeKind::ProtocolError;
        outcome.errorText = "HTTP/1.1 " + std::to_string(outcome.status);
    } else {
        outcome.kind = HttpOutcomeKind::Success;
    }
    return outcome;
}

}  // namespace OrrenvaleSDK::APIClient
