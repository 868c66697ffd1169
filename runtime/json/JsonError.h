#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Runtime {

// Raised for text that is not JSON, a token that does not fit the type it is read into, or a value
// that cannot be written. The path names where in the document the problem sits
// ("configuration.variables[3].type"); it is built up while the error travels out of the nested
// readers, so the readers never pay for path bookkeeping on the good path. The source names the file
// or stored key the text came from, when the reader was told: the message then starts with it
// ("ObjectiveStorage: [2].value: expected ...").
class JsonError : public std::runtime_error {
public:
    explicit JsonError(std::string detail, std::string path = {});

    const std::string& Path() const noexcept { return _path; }
    const std::string& Detail() const noexcept { return _detail; }
    const std::string& Source() const noexcept { return _source; }
    // The message without the source, for callers that name the file themselves.
    std::string WithoutSource() const;

    // Called by the enclosing reader as the error leaves a member, list element or map entry.
    void PrependMember(std::string_view name);
    void PrependIndex(std::size_t index);
    void PrependKey(std::string_view key);
    // Called where the text was read. The innermost source wins: a text read out of another one (a
    // JSON value held as a string) is the one that is wrong.
    void SetSource(std::string_view source);

    const char* what() const noexcept override { return _message.c_str(); }

private:
    void Prepend(std::string segment);
    void Compose();

    std::string _detail;
    std::string _path;
    std::string _source;
    std::string _message;
};

}  // namespace Runtime
