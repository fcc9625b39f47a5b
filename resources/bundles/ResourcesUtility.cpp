#include "resources/bundles/ResourcesUtility.h"

namespace GameFramework::Utility {

const char* GetPlatformFolderName(Engine::RuntimePlatform platform) {
    switch (platform) {
        case Engine::RuntimePlatform::WeixinMiniGamePlayer: return "WebGL";
        case Engine::RuntimePlatform::Android: return "Android";
        case Engine::RuntimePlatform::IPhonePlayer: return "iOS";
        case Engine::RuntimePlatform::WebGLPlayer: return "WebGL";
        case Engine::RuntimePlatform::OSXPlayer: return "OSX";
        case Engine::RuntimePlatform::WindowsPlayer: return "Windows";
        default: return nullptr;
    }
}

const char* GetPlatformName() { return GetPlatformFolderName(Engine::Application::platform()); }

}  // namespace GameFramework::Utility
