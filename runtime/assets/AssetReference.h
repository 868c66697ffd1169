#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/util/Guid.h"

namespace Runtime {

// A reference of the keyed asset system: the runtime key of one asset (the text of its GUID), and,
// for messages, the address it was authored under.
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string runtimeKey, std::string address = {})
        : _runtimeKey(std::move(runtimeKey)), _address(std::move(address)) {}

    const std::string& RuntimeKey() const { return _runtimeKey; }
    const std::string& Address() const { return _address; }
    // A key is valid when it is the text of a GUID.
    bool RuntimeKeyIsValid() const { return Guid::TryParse(_runtimeKey).has_value(); }
    // "[key]", or "[key] address" when the address is known.
    std::string ToString() const { return "[" + _runtimeKey + "]" + (_address.empty() ? "" : " " + _address); }

    friend bool operator==(const AssetReference& a, const AssetReference& b) { return a._runtimeKey == b._runtimeKey; }

private:
    std::string _runtimeKey;
    std::string _address;
};

// The asset system's error for a reference whose runtime key is not valid.
class InvalidKeyException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace Runtime
