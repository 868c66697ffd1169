#include "runtime/json/JsonError.h"

namespace Runtime {

namespace {
std::string Compose(const std::string& path, const std::string& detail) {
    return path.empty() ? detail : path + ": " + detail;
}
}  // namespace

JsonError::JsonError(std::string detail, std::string path)
    : std::runtime_error(std::string()), _detail(std::move(detail)), _path(std::move(path)),
      _message(Compose(_path, _detail)) {}

void JsonError::Prepend(std::string segment) {
    // A member name that follows needs its dot; an index or key that follows brings its bracket.
    if (!_path.empty() && _path.front() != '[') segment += '.';
    _path = std::move(segment) + _path;
    _message = Compose(_path, _detail);
}

void JsonError::PrependMember(std::string_view name) {
    Prepend(std::string(name));
}

void JsonError::PrependIndex(std::size_t index) { Prepend("[" + std::to_string(index) + "]"); }

void JsonError::PrependKey(std::string_view key) {
    std::string segment = "[\"";
    segment += key;
    segment += "\"]";
    Prepend(std::move(segment));
}

}  // namespace Runtime
