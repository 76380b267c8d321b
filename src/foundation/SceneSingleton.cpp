/*
 * Reports the end of a singleton with its object's name and its readable dynamic type.
 */
#include "foundation/SceneSingleton.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

namespace RidizuZO {

void ReportSingletonDestroyed(const Component& component) {
    // __cxa_demangle allocates with malloc, so free releases the name; it returns null on failure.
    const std::unique_ptr<char, decltype(&std::free)> type(
        abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, nullptr), std::free);
    console::Info(fmt::format("OnDestroy:{} ({})", component.Object().Name(), type ? type.get() : "?"));
}

}  // namespace RidizuZO
