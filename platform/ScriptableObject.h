#pragma once
// Base of data assets of the engine stand-in: an object that holds data and is
// loaded like any other asset (derived types add the data).
#include "platform/LoadedObjects.h"

namespace Engine {

class ScriptableObject : public LoadedAsset {
public:
    static constexpr const char* kTypeName = "ScriptableObject";

protected:
    ScriptableObject() = default;
    ScriptableObject(const ScriptableObject&) = default;
};

}  // namespace Engine
