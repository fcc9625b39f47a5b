#pragma once
// The framework's argument array: a list of values of any type. Messages of the
// event bus and module initialisations carry their arguments in one.
#include <any>
#include <vector>

namespace GameFramework {

using ObjectArray = std::vector<std::any>;

}  // namespace GameFramework
