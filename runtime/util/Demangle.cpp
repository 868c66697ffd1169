/*
 * Turns an ABI type name into readable text, or returns it unchanged when demangling fails.
 */
#include "runtime/util/Demangle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Runtime {

std::string DemangleRaw(const char* mangled) {
    int status = 0;
    // The ABI allocates this buffer with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}


}  // namespace Runtime
