#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Runtime {

// Raised for text that is not JSON, a token that does not fit the type it is read into, or a value
// that cannot be written. The path names where in the document the problem sits
// ("configuration.variables[3].type"); it is built up while the error travels out of the nested
// readers, so the readers never pay for path bookkeeping on the good path.
class JsonError : public std::runtime_error {
public:
    explicit JsonError(std::string detail, std::string path = {});

    const std::string& Path() const noexcept { return _path; }
    const std::string& Detail() const noexcept { return _detail; }

    // Called by the enclosing reader as the error leaves a member, list element or map entry.
    void PrependMember(std::string_view name);
    void PrependIndex(std::size_t index);
    void PrependKey(std::string_view key);

    const char* what() const noexcept override { return _message.c_str(); }

private:
    void Prepend(std::string segment);

    std::string _detail;
    std::string _path;
    std::string _message;
};

}  // namespace Runtime
