#include "runtime/core/Diagnostics.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Runtime {

std::string Diagnostics::TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    if (status == 0 && demangled) return demangled.get();
    return type.name();
}

std::string Diagnostics::DescribeException(const std::exception_ptr& error) {
    if (!error) return "no exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace Runtime
