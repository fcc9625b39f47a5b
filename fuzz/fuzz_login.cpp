// Fuzz target: the user facade's login callbacks by name over arbitrary payloads,
// with the platform's user information (the answer of serverLoginGetUserInfoStatic)
// taken from the input too, with and without a login flow, in and out of
// login-server mode, and the login-invalid message over arbitrary codes. The first
// byte picks the mode and where the input splits into payload and user information.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/settings/AppSetting.h"
#include "core/startup/FrameworkTypes.h"
#include "data/login/ILoginProcedure.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "sdk/AppUserManager.h"
#include "sdk/SdkBridge.h"
#include "sdk/ZelSDKManager.h"

namespace {
// A flow that reads everything it is handed.
struct ReadingLogin : GameFramework::ILoginProcedure {
    size_t seen = 0;
    void Init(const std::string&, const std::string&) override {}
    void loginCallback(int32_t, const std::string& info) override { seen += info.size(); }
    void loginCallback3p0(int32_t, const GameFramework::LoginUserData* user) override {
        if (user) seen += user->type.value_or("").size() + user->userId.value_or("").size();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    // Clearing the local data in login-server mode deletes folders under the data
    // root: the target's root is a folder of its own.
    static const std::string root = [] {
        Engine::Debug::SetStderrSink(false);
        RegisterAllTypes();
        char pattern[] = "/tmp/fuzz_login_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        return std::string(made);
    }();
    Engine::Application::setPersistentDataPath(root);
    if (size == 0) return 0;
    const uint8_t how = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t cut = rest.empty() ? 0 : (how * 7u) % (rest.size() + 1);
    const std::string payload = rest.substr(0, cut), userInfo = rest.substr(cut);

    SdkBridge::Register();
    AppSetting::IsIgnoreSDK = false;
    AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
    ZelSDKManager::InitSDK();
    Engine::EngineLoop::Step();
    ReadingLogin flow;
    AppUserManager* user = AppUserManager::Instance();
    if (user && (how & 1)) user->LoginProcedure = &flow;
    ILoginProcedure::accountType = (how & 2) ? AccountType::Account : AccountType::None;
    if (how & 4) {
        Engine::AndroidLibrary::Answer("serverLoginGetUserInfoStatic", Engine::AndroidText(userInfo));
    } else {
        Engine::AndroidLibrary::Answer("serverLoginGetUserInfoStatic", Engine::AndroidText());
    }
    if (user && (how & 8)) user->LoginComStatic_Override(1, [](int32_t, const std::string&) {});
    static const char* const kCallbacks[] = {"loginCallback", "serverLoginResultCallBack", "serverLoginStateExitCallBack",
                                             "serverLoginUserOverCallBack"};
    for (const char* method : kCallbacks)
        Engine::AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, method, payload);
    Engine::EngineLoop::Step();
    ObjectArray args{static_cast<int32_t>(how) * 8 + 1000, payload};
    MsgDispatcher::SendMessage(GlobalEventType::HttpServerErrorCode, &args);
    if (user) user->LoginProcedure = nullptr;
    FrameworkTypes::ResetForTests();
    Engine::EngineLoop::ResetForTests();
    return 0;
}
