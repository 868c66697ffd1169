/*
 * Builds the text for log lines from a type or a caught error.
 */
#include "runtime/core/Diagnostics.h"

#include "runtime/util/Demangle.h"

namespace Runtime {

std::string Diagnostics::TypeName(const std::type_info& type) { return DemangledName(type); }

std::string Diagnostics::DescribeException(const std::exception_ptr& error) {
    if (!error) return "no exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // The typeid of a reference gives the thrown type, not std::exception:
        // "std::runtime_error: disk full".
        return TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace Runtime
