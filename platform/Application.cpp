#include "platform/Application.h"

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

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    s_.qualityLevel = level < 0 ? 0 : level >= levelCount() ? levelCount() - 1 : level;
    s_.lastSwitchAppliedExpensiveChanges = applyExpensiveChanges;
    ++s_.levelSwitches;
}

}  // namespace Engine
