#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace Runtime {

// A failed file operation. `message` is complete on its own and names the path, so callers can log it
// as it is.
struct IoError {
    std::filesystem::path path;
    std::error_code code;
    std::string message;
};

// The thrown form of an IoError, for callers that treat a failure as fatal.
class IoException : public std::runtime_error {
public:
    explicit IoException(IoError error) : std::runtime_error(error.message), _error(std::move(error)) {}
    const IoError& Error() const { return _error; }
    const std::filesystem::path& Path() const { return _error.path; }
    std::error_code Code() const { return _error.code; }

private:
    IoError _error;
};

// The outcome of a file operation: a value or an IoError. Value() on a failure throws IoException.
template <class T>
class IoResult {
public:
    IoResult(T value) : _state(std::move(value)) {}
    IoResult(IoError error) : _state(std::move(error)) {}

    bool Ok() const { return _state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    const T& Value() const& {
        ThrowIfFailed();
        return std::get<0>(_state);
    }
    T&& Value() && {
        ThrowIfFailed();
        return std::get<0>(std::move(_state));
    }
    // Only meaningful when !Ok(); throws std::logic_error otherwise.
    const IoError& Error() const {
        if (Ok()) throw std::logic_error("IoResult::Error() asked of a successful result");
        return std::get<1>(_state);
    }

private:
    void ThrowIfFailed() const {
        if (!Ok()) throw IoException(std::get<1>(_state));
    }

    std::variant<T, IoError> _state;
};

template <>
class IoResult<void> {
public:
    IoResult() = default;
    IoResult(IoError error) : _error(std::move(error)), _failed(true) {}

    bool Ok() const { return !_failed; }
    explicit operator bool() const { return Ok(); }
    void ThrowIfFailed() const {
        if (_failed) throw IoException(_error);
    }
    const IoError& Error() const {
        if (!_failed) throw std::logic_error("IoResult::Error() asked of a successful result");
        return _error;
    }

private:
    IoError _error;
    bool _failed = false;
};

using IoStatus = IoResult<void>;

}  // namespace Runtime
