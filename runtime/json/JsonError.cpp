/*
 * Keeps an error's detail, path and source apart and rebuilds the stored message after each
 * change, so what() only returns text that is already there.
 */
#include "runtime/json/JsonError.h"

namespace Runtime {

JsonError::JsonError(std::string detail, std::string path)
    : std::runtime_error(std::string()), _detail(std::move(detail)), _path(std::move(path)) {
    Compose();
}

std::string JsonError::WithoutSource() const { return _path.empty() ? _detail : _path + ": " + _detail; }

void JsonError::Compose() {
    _message = WithoutSource();
    if (!_source.empty()) _message = _source + ": " + _message;
}

// Segments arrive innermost first: with "[3].type" held, "variables" gives "variables[3].type"
// without a dot, then "configuration" gives "configuration.variables[3].type".
void JsonError::Prepend(std::string segment) {
    // A member name that follows needs its dot; an index or key that follows brings its bracket.
    if (!_path.empty() && _path.front() != '[') segment += '.';
    _path = std::move(segment) + _path;
    Compose();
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

void JsonError::SetSource(std::string_view source) {
    // An empty source leaves the place open for an outer caller that knows the name.
    if (source.empty() || !_source.empty()) return;
    _source = std::string(source);
    Compose();
}

}  // namespace Runtime
