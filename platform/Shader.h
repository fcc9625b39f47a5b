#pragma once
// A shader asset of the engine stand-in: its name and source text. Nothing draws
// with it; it is there to be loaded and counted.
#include <string>

#include "platform/LoadedObjects.h"

namespace Engine {

class Shader : public LoadedAsset {
public:
    static constexpr const char* kTypeName = "Shader";
    Shader(std::string shaderName, std::string source) : source_(std::move(source)) { setName(std::move(shaderName)); }
    const std::string& source() const { return source_; }

private:
    std::string source_;
};

}  // namespace Engine
