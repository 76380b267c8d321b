/*
 * Names an object by its dynamic type, demangled for log lines, and falls back on the mangled name
 * when demangling fails.
 */
#include "platform/core/Ref.h"

#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>

namespace platform {

std::string Trackable::Describe() const {
    const char* mangled = typeid(*this).name();
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : mangled;
}

}  // namespace platform
