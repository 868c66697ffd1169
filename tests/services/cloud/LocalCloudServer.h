#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
struct Response;
}

namespace CloudTests {

// A stand-in for the cloud back end: HTTPS on 127.0.0.1 (a free port) with a self-signed certificate
// made for the run, answering the game's twelve endpoints under "/client/" with their envelopes. A
// test tells it to fail per endpoint and reads back what it received. The client must trust
// CaBundlePath(). Thread-safe: the server answers on its own threads.
class LocalCloudServer {
public:
    // One request as the server saw it; header names in lower case.
    struct Received {
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;

        std::string Header(const std::string& name) const {
            auto it = headers.find(name);
            return it == headers.end() ? std::string() : it->second;
        }
        bool HasHeader(const std::string& name) const { return headers.count(name) > 0; }
    };

    enum class FailureKind {
        ServerError,    // 500 with an error envelope
        ClientError,    // 4xx (status given) with an error envelope
        TimeOut,        // no answer until the client has given up
        MalformedBody,  // 200 with a body that is not JSON
        NotSuccessful,  // 200 with {"result": {"success": false}}
        Raw,            // the given status and body as they are
        Redirect,       // the given 3xx status (302 when none) to `location`, with the given body
    };

    struct Failure {
        FailureKind kind = FailureKind::ServerError;
        int status = 0;
        std::string body;
        // How many requests fail; then the endpoint answers normally again. Negative: all of them.
        int times = -1;
        // Of a redirect: a URL, or a path under "/client/" of this server.
        std::string location = {};
    };

    // The twelve paths, as the client passes them.
    static const std::vector<std::string>& Endpoints();

    // Makes the certificate and key in `folder` and starts listening.
    explicit LocalCloudServer(const std::filesystem::path& folder);
    ~LocalCloudServer();
    LocalCloudServer(const LocalCloudServer&) = delete;
    LocalCloudServer& operator=(const LocalCloudServer&) = delete;

    int Port() const { return _port; }
    // "https://127.0.0.1:<port>/client/".
    std::string BaseUrl() const;
    std::string CaBundlePath() const { return _certificatePath.string(); }

    // The "result" of an endpoint's successful answer, as JSON text.
    void SetResult(const std::string& path, std::string resultJson);
    void Fail(const std::string& path, Failure failure);
    void FailWithStatus(const std::string& path, int status, int times = -1);
    void Succeed(const std::string& path);
    // A time-out answer is held back this long (real time), or until the server stops.
    void SetTimeOutHold(std::chrono::milliseconds hold);
    // Every answer of `path` becomes a 200 whose body is `bytes` long (the start of an envelope, then
    // padding), sent in pieces as the client reads it, with its length announced or chunked. The
    // server stops sending once the client has gone.
    void AnswerWithLargeBody(const std::string& path, std::size_t bytes, bool announceLength);
    // Bytes of large bodies the server managed to hand to the connection so far.
    std::size_t LargeBodyBytesSent() const;

    std::vector<Received> Requests() const;
    std::vector<Received> Requests(const std::string& path) const;
    std::size_t CountOf(const std::string& path) const;
    // Waits (real time, bounded) until `path` has received `count` requests.
    bool WaitForRequests(const std::string& path, std::size_t count,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    struct Answer {
        int status = 200;
        std::string body;
        bool hold = false;
        std::string location = {};
    };
    struct LargeBody {
        std::size_t bytes = 0;
        bool announceLength = false;
    };
    Answer AnswerFor(const std::string& path);
    void ServeLargeBody(httplib::Response& response, const LargeBody& large);
    void HoldUntilStoppedOr(std::chrono::milliseconds hold);

    std::filesystem::path _certificatePath;
    std::filesystem::path _keyPath;
    std::unique_ptr<httplib::SSLServer> _server;
    std::thread _thread;
    int _port = 0;

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    bool _stopping = false;
    std::chrono::milliseconds _timeOutHold{3000};
    std::map<std::string, std::string> _results;
    std::map<std::string, Failure> _failures;
    std::map<std::string, LargeBody> _largeBodies;
    std::size_t _largeBodyBytesSent = 0;
    std::vector<Received> _received;
};

}  // namespace CloudTests
