/*
 * Names a caught exception by its dynamic type and joins that name to its message.
 */
#include "core/base/ErrorText.h"

#include <typeinfo>

#include "platform/TypeRegistry.h"

namespace GameFramework::ErrorText {

std::string ShortName(const std::exception& e) {
    std::string name = Engine::TypeRegistry::Demangle(typeid(e).name());
    const size_t cut = name.rfind("::");
    // "std::runtime_error" becomes "runtime_error"; a name without "::" stays whole.
    if (cut != std::string::npos) name.erase(0, cut + 2);
    return name;
}

std::string FullText(const std::exception& e) { return ShortName(e) + ": " + e.what(); }

}  // namespace GameFramework::ErrorText
