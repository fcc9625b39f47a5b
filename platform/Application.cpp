/*
 * Derives answers from settings held in static structs, one per class and without a lock: platform
 * names, the streaming-assets path, the layer collision matrix and the quality level. Setters
 * validate or clamp their input before storing, so the readers can use the state as it is.
 */
#include "platform/Application.h"

#include "platform/Log.h"

namespace Engine {

const char* PlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::OSXEditor: return "OSXEditor";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor: return "WindowsEditor";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
        case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
        case RuntimePlatform::WeixinMiniGamePlayer: return "WeixinMiniGamePlayer";
    }
    // Reached by a value cast from an integer with no enumerator, such as 3.
    return "Unknown";
}

std::string Application::streamingAssetsPath() {
    switch (s_.platform) {
        case RuntimePlatform::Android: return "jar:file://" + s_.dataPath + "!/assets";
        case RuntimePlatform::IPhonePlayer: return s_.dataPath + "/Raw";
        default: return s_.dataPath + "/StreamingAssets";
    }
}

void Application::ResetForTests() {
    s_ = ApplicationState{};
    QualitySettings::ResetForTests();
    PhysicsSettings::ResetForTests();
}

namespace {
bool IsLayer(int layer) { return layer >= 0 && layer < PhysicsSettings::kLayerCount; }
}  // namespace

void PhysicsSettings::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Must come before the shifts and row indexing: shifting a 32-bit value by 32 or by a negative
    // count is undefined.
    if (!IsLayer(layer1) || !IsLayer(layer2)) {
        Debug::LogError("IgnoreLayerCollision: layer numbers must be between 0 and 31 (got " + std::to_string(layer1) +
                        ", " + std::to_string(layer2) + ")");
        return;
    }
    // Layers 3 and 5 set bit 5 (0x20) in row 3 and bit 3 (0x08) in row 5; both rows must change
    // together, since the getter reads only layer1's row.
    const uint32_t bit1 = uint32_t{1} << layer1, bit2 = uint32_t{1} << layer2;
    if (ignore) {
        s_.ignoredLayers[static_cast<size_t>(layer1)] |= bit2;
        s_.ignoredLayers[static_cast<size_t>(layer2)] |= bit1;
    } else {
        s_.ignoredLayers[static_cast<size_t>(layer1)] &= ~bit2;
        s_.ignoredLayers[static_cast<size_t>(layer2)] &= ~bit1;
    }
}

bool PhysicsSettings::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!IsLayer(layer1) || !IsLayer(layer2)) return false;
    return (s_.ignoredLayers[static_cast<size_t>(layer1)] >> layer2) & 1u;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    // With six levels, -1 becomes 0 and 9 becomes 5.
    s_.qualityLevel = level < 0 ? 0 : level >= levelCount() ? levelCount() - 1 : level;
    s_.lastSwitchAppliedExpensiveChanges = applyExpensiveChanges;
    // Counts calls, even when the level stays the same.
    ++s_.levelSwitches;
}

}  // namespace Engine
