#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace OrrenvaleSDK::Authentication {

// The headers that authenticate one attempt of a call; asked anew for every attempt, so a token set
// while a call waits between attempts is used by its next one. Main thread only.
class IRequestAuthenticator {
public:
    virtual ~IRequestAuthenticator() = default;
    virtual std::map<std::string, std::string> GetAuthenticationHeaders() const = 0;
};

// "authorization: Bearer <token>" once the login has given a token; nothing before.
class BearerAuthenticator final : public IRequestAuthenticator {
public:
    const std::optional<std::string>& Token() const { return _token; }
    void SetToken(std::optional<std::string> token) { _token = std::move(token); }

    std::map<std::string, std::string> GetAuthenticationHeaders() const override {
        std::map<std::string, std::string> headers;
        if (_token && !_token->empty()) headers.emplace("authorization", "Bearer " + *_token);
        return headers;
    }

private:
    std::optional<std::string> _token;
};

class NullAuthenticator final : public IRequestAuthenticator {
public:
    std::map<std::string, std::string> GetAuthenticationHeaders() const override { return {}; }
};

}  // namespace OrrenvaleSDK::Authentication
