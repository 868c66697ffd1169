#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Runtime {

// Readable C++ name of a type, for error messages ("Tarnwick::IDebug", not "N8Tarnwick6IDebugE").
std::string DemangleRaw(const char* mangled);
inline std::string DemangledName(const std::type_info& type) { return DemangleRaw(type.name()); }
inline std::string DemangledName(std::type_index type) { return DemangleRaw(type.name()); }

}  // namespace Runtime
