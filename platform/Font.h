#pragma once
// A font asset of the engine stand-in: its name and the font file's bytes
// (TrueType or OpenType, a collection allowed).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/LoadedObjects.h"

namespace Engine {

class Font : public LoadedAsset {
public:
    static constexpr const char* kTypeName = "Font";
    Font(std::string fontName, std::vector<uint8_t> bytes) : data_(std::move(bytes)) { setName(std::move(fontName)); }
    const std::vector<uint8_t>& data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

}  // namespace Engine
