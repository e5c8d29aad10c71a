#pragma once
// The bare name of a type ("BlockManager" for Scripts::BlockSystem::BlockManager),
// which is what objects created for a type are called.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace VelmoraKit::Common {

template <class T>
const std::string& BareTypeName() {
    static const std::string name = [] {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string full = status == 0 && demangled ? demangled.get() : typeid(T).name();
        // Template arguments are part of the name; namespaces before them are not.
        std::size_t args = full.find('<');
        std::size_t cut = full.rfind("::", args);
        return cut == std::string::npos ? full : full.substr(cut + 2);
    }();
    return name;
}

}  // namespace VelmoraKit::Common
