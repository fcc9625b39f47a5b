#pragma once
// The engine's clipboard. The stand-in keeps it in memory: what was copied reads
// back until the next copy; it starts empty and is not shared with the system.
#include <string>

namespace Engine {

class GUIUtility {
public:
    static const std::string& systemCopyBuffer() { return buffer_; }
    static void setSystemCopyBuffer(std::string text) { buffer_ = std::move(text); }
    static void ResetForTests() { buffer_.clear(); }

private:
    static inline std::string buffer_;
};

}  // namespace Engine
