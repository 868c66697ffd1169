#pragma once

#include <exception>
#include <string>
#include <typeinfo>

namespace Runtime {

// Readable names and messages for log lines written by the engine layer itself.
class Diagnostics {
public:
    // The demangled C++ name of a type ("Game::Popup" rather than "N4Game5PopupE").
    static std::string TypeName(const std::type_info& type);

    // "what()" of a standard exception, prefixed by its type; a placeholder for anything else.
    static std::string DescribeException(const std::exception_ptr& error);
};

}  // namespace Runtime
