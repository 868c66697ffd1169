#include "LocalCloudServer.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace CloudTests {

namespace {

constexpr const char* Prefix = "/client/";

void AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject because it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("LocalCloudServer: could not make a certificate extension");
    // Position -1 appends. The call stores its own copy, so the extension made here is still ours
    // to free.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A self-signed certificate for 127.0.0.1 that is its own authority, so the client can trust it as
// its CA bundle with full verification on.
void MakeCertificate(const std::filesystem::path& certificatePath, const std::filesystem::path& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) throw std::runtime_error("LocalCloudServer: could not make a key");
    X509* certificate = X509_new();
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Starting an hour in the past tolerates small clock differences. The certificate then lasts
    // 24 hours from now, enough because each server makes a new one.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Using the subject as issuer is what makes the certificate self-signed.
    X509_set_issuer_name(certificate, name);
    AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
    // Clients connect by address, so hostname verification needs an IP entry here rather than a
    // DNS name.
    AddExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1");
    // "hash" derives the identifier from the public key, so the key must already be set on the
    // certificate.
    AddExtension(certificate, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers every field and extension set above.
    if (X509_sign(certificate, key, EVP_sha256()) == 0) throw std::runtime_error("LocalCloudServer: could not sign");

    FILE* out = std::fopen(certificatePath.c_str(), "wb");
    if (!out) throw std::runtime_error("LocalCloudServer: cannot write " + certificatePath.string());
    PEM_write_X509(out, certificate);
    std::fclose(out);
    out = std::fopen(keyPath.c_str(), "wb");
    if (!out) throw std::runtime_error("LocalCloudServer: cannot write " + keyPath.string());
    // No cipher or passphrase is given, so the key is written unencrypted and the server can load
    // it without a prompt.
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(certificate);
    EVP_PKEY_free(key);
}

std::string Lower(std::string text) {
    // The cast matters: tolower is undefined for negative char values other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string ErrorEnvelope(const std::string& code, const std::string& message) {
    return R"({"error":{"errorCode":")" + code + R"(","name":")" + code + R"(","errorMessage":")" + message + R"("}})";
}

// Maps a path without the "/client/" prefix to the JSON that AnswerFor places under "result". The
// values are the inner result only, not whole response bodies.
const std::map<std::string, std::string>& DefaultResults() {
    static const std::map<std::string, std::string> results{
        {"v2/login",
         R"({"token":"token-abc","playerId":"player-1","configuration":{"variables":[{"name":"count","type":"Int",)"
         R"("value":7,"resolvedHash":"h7"}],"joinedExperiments":[]},)"
         R"("playerData":{"playerName":"Ace","playerData":{}}})"},
        {"v1/analytics/logEvents", R"({"success":true})"},
        {"v1/player-data/getData", R"({"playerName":"Ace","playerData":{"level":3}})"},
        {"v1/player-data/getName", R"({"playerName":"Ace"})"},
        {"v1/player-data/setName", R"({"success":true})"},
        {"v1/tournaments/getCombinedState", R"({"tournamentDefinition":{"id":"weekly"},"pendingTournaments":[]})"},
        {"v1/tournaments/join", R"({"status":"Running","id":"t-1","definitionId":"weekly","start":1,"end":2})"},
        {"v1/tournaments/leave", R"({"success":true})"},
        {"v1/tournaments/incrementScore", R"({"success":true,"leaderboardEntry":{"score":10}})"},
        {"v1/tournaments/updateExtraInfo", R"({"success":true,"leaderboardEntry":{"score":10}})"},
        {"v1/client/debug/getPreparedExperiments", R"({"experiments":[]})"},
        {"v1/client/debug/getResolvedVariablesForCohort", R"({"variables":[]})"},
    };
    return results;
}

}  // namespace

// Derived from the default results, so a path added there appears here too. The order is the map's
// sorted order, and paths added later through SetResult are not included.
const std::vector<std::string>& LocalCloudServer::Endpoints() {
    static const std::vector<std::string> endpoints = [] {
        std::vector<std::string> names;
        for (const auto& [path, result] : DefaultResults()) names.push_back(path);
        return names;
    }();
    return endpoints;
}

// Certificate files must exist before the TLS server is built, and the port must be bound before
// the listening thread starts. The results are copied, so SetResult affects this server alone.
LocalCloudServer::LocalCloudServer(const std::filesystem::path& folder)
    : _certificatePath(folder / "cloud-cert.pem"), _keyPath(folder / "cloud-key.pem"), _results(DefaultResults()) {
    std::filesystem::create_directories(folder);
    MakeCertificate(_certificatePath, _keyPath);
    _server = std::make_unique<httplib::SSLServer>(_certificatePath.c_str(), _keyPath.c_str());
    if (!_server->is_valid()) throw std::runtime_error("LocalCloudServer: the TLS server did not start");
    _server->Post(R"(/client/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        // The captured group drops the prefix: "/client/v2/login" gives "v2/login", the form used
        // as key in all the maps.
        const std::string path = request.matches[1];
        Received received{path, {}, request.body};
        // Lower-case names let tests look headers up without caring how the client spelled them.
        // If a name repeats, the last value wins.
        for (const auto& [name, value] : request.headers) received.headers[Lower(name)] = value;
        {
            // Recording happens before any answer is chosen, so a request that is later held or
            // refused already counts for WaitForRequests.
            std::lock_guard lock(_mutex);
            _received.push_back(std::move(received));
        }
        _changed.notify_all();
        std::optional<LargeBody> large;
        {
            std::lock_guard lock(_mutex);
            // The entry is copied so that the lock can be released before the body is served. A
            // large body wins over a failure set for the same path, and does not use up one of
            // that failure's times.
            if (auto it = _largeBodies.find(path); it != _largeBodies.end()) large = it->second;
        }
        if (large) {
            ServeLargeBody(response, *large);
            return;
        }
        // AnswerFor takes the mutex itself, so it is called with no lock held.
        Answer answer = AnswerFor(path);
        if (!answer.location.empty()) response.set_header("Location", answer.location);
        if (answer.hold) {
            std::chrono::milliseconds hold;
            {
                std::lock_guard lock(_mutex);
                hold = _timeOutHold;
            }
            // The answer is still sent after the hold; a client sees a timeout only if its own
            // limit is shorter.
            HoldUntilStoppedOr(hold);
        }
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
    });
    // The system picks a free port, so several servers can run at once.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("LocalCloudServer: could not bind a port");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls for up to five seconds until the listening thread is running, so that the caller does
    // not race its start.
    while (!_server->is_running() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalCloudServer::~LocalCloudServer() {
    {
        // The flag is set under the lock and announced before stop(), so held answers and large
        // bodies end early and the join does not wait for them.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _server->stop();
    if (_thread.joinable()) _thread.join();
}

std::string LocalCloudServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(_port) + Prefix; }

// The text is inserted into the response as it stands, so it must be valid JSON. A path without a
// default result becomes known this way instead of answering 404.
void LocalCloudServer::SetResult(const std::string& path, std::string resultJson) {
    std::lock_guard lock(_mutex);
    _results[path] = std::move(resultJson);
}

// Replaces any earlier failure for the path, including its remaining count.
void LocalCloudServer::Fail(const std::string& path, Failure failure) {
    std::lock_guard lock(_mutex);
    _failures[path] = std::move(failure);
}

void LocalCloudServer::FailWithStatus(const std::string& path, int status, int times) {
    Failure failure;
    // 404 becomes a ClientError; 503, like any status outside 400 to 499, becomes a ServerError.
    // The kind selects the error envelope, while the given status is sent unchanged.
    failure.kind = status >= 400 && status <= 499 ? FailureKind::ClientError : FailureKind::ServerError;
    failure.status = status;
    failure.times = times;
    Fail(path, failure);
}

void LocalCloudServer::Succeed(const std::string& path) {
    std::lock_guard lock(_mutex);
    _failures.erase(path);
}

void LocalCloudServer::AnswerWithLargeBody(const std::string& path, std::size_t bytes, bool announceLength) {
    std::lock_guard lock(_mutex);
    _largeBodies[path] = {bytes, announceLength};
}

// A running total over all large bodies since construction. It counts bytes the sink accepted,
// which may exceed what the client has read.
std::size_t LocalCloudServer::LargeBodyBytesSent() const {
    std::lock_guard lock(_mutex);
    return _largeBodyBytesSent;
}

void LocalCloudServer::ServeLargeBody(httplib::Response& response, const LargeBody& large) {
    // A valid start, so that only the size can be what the client refuses.
    auto piece = [](std::size_t offset, std::size_t length) {
        static const std::string head = R"({"result":{"token":")";
        std::string text(length, 'x');
        // Overlays the opening JSON on the filler wherever the piece overlaps it. The opening is
        // 20 characters, so only the first piece of a normal body differs from plain 'x'.
        for (std::size_t i = 0; i < length && offset + i < head.size(); ++i) text[i] = head[offset + i];
        return text;
    };
    const std::size_t PieceBytes = 64 * 1024;
    const std::size_t total = large.bytes;
    // The provider runs after the request handler has returned, so it captures the size by value
    // instead of referring to the caller's LargeBody.
    auto provide = [this, piece, total, PieceBytes](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
            sink.done();
            return true;
        }
        // A body of 150000 bytes goes out as 65536, 65536 and 18928.
        const std::size_t length = std::min(PieceBytes, total - offset);
        const std::string text = piece(offset, length);
        if (!sink.write(text.data(), text.size())) return false;
        std::lock_guard lock(_mutex);
        _largeBodyBytesSent += text.size();
        // Returning false breaks off the transfer, so a long body cannot delay shutdown.
        return !_stopping;
    };
    // An announced length lets a client refuse from the header alone; the chunked form makes it
    // notice the size while reading.
    if (large.announceLength) {
        response.set_content_provider(total, "application/json",
                                      [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          return provide(offset, sink);
                                      });
    } else {
        response.set_chunked_content_provider("application/json", provide);
    }
}

void LocalCloudServer::SetTimeOutHold(std::chrono::milliseconds hold) {
    std::lock_guard lock(_mutex);
    _timeOutHold = hold;
}

LocalCloudServer::Answer LocalCloudServer::AnswerFor(const std::string& path) {
    std::lock_guard lock(_mutex);
    auto failure = _failures.find(path);
    if (failure != _failures.end()) {
        Failure current = failure->second;
        // A positive count is used up by one per request: with 2, the first two requests fail and
        // the third gets the normal result. Zero or less keeps failing until Succeed. The failure
        // was copied above because erasing invalidates the iterator.
        if (failure->second.times > 0 && --failure->second.times == 0) _failures.erase(failure);
        switch (current.kind) {
            case FailureKind::ServerError:
                // A status of 0 means none was chosen, so the default for the kind applies.
                return {current.status ? current.status : 500,
                        ErrorEnvelope("InternalServerError", "the server failed")};
            case FailureKind::ClientError:
                return {current.status ? current.status : 400,
                        ErrorEnvelope("InvalidRequest", "the request was refused")};
            case FailureKind::TimeOut:
                return {200, "{\"result\":" + _results[path] + "}", true};
            case FailureKind::MalformedBody:
                return {current.status ? current.status : 200, "<html>not json</html>"};
            case FailureKind::NotSuccessful:
                return {200, R"({"result":{"success":false}})"};
            case FailureKind::Raw:
                return {current.status ? current.status : 200, current.body};
            case FailureKind::Redirect: {
                std::string location = current.location;
                if (location.rfind("https://", 0) != 0) location = BaseUrl() + location;
                return {current.status ? current.status : 302, current.body, false, location};
            }
        }
    }
    auto result = _results.find(path);
    if (result == _results.end()) return {404, ErrorEnvelope("NotFound", "no such endpoint: " + path)};
    return {200, "{\"result\":" + result->second + "}"};
}

void LocalCloudServer::HoldUntilStoppedOr(std::chrono::milliseconds hold) {
    std::unique_lock lock(_mutex);
    // New requests notify the same condition variable; the predicate sends the wait back to sleep
    // unless the server is stopping.
    _changed.wait_for(lock, hold, [this] { return _stopping; });
}

// Returns a copy, so the caller can inspect it while further requests arrive.
std::vector<LocalCloudServer::Received> LocalCloudServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _received;
}

std::vector<LocalCloudServer::Received> LocalCloudServer::Requests(const std::string& path) const {
    std::lock_guard lock(_mutex);
    std::vector<Received> out;
    for (const auto& request : _received)
        if (request.path == path) out.push_back(request);
    return out;
}

std::size_t LocalCloudServer::CountOf(const std::string& path) const { return Requests(path).size(); }

// Counts all requests to the path since construction, not just those after the call. Returns true
// at once if enough have arrived, and false if the limit passes first.
bool LocalCloudServer::WaitForRequests(const std::string& path, std::size_t count,
                                       std::chrono::milliseconds limit) const {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, limit, [&] {
        std::size_t n = 0;
        for (const auto& request : _received) n += request.path == path ? 1 : 0;
        return n >= count;
    });
}

}  // namespace CloudTests
