// The user facade's login side: the one-shot login callback, the account-ended
// subscribers, the platform's four login callbacks and the game server's
// login-invalid codes.
#include <algorithm>
#include <any>

#include "core/events/GlobalEventType.h"
#include "core/log/CLog.h"
#include "platform/Application.h"
#include "platform/JsonUtility.h"
#include "platform/Log.h"
#include "sdk/AppUserManager.h"
#include "sdk/Util.h"
#include "serialization/files/FileCryptoHelper.h"

namespace GameFramework {

// On creation: the instance, the banner object, the login-invalid listener (bound
// to this component, so a send after it is gone skips it).
void AppUserManager::Awake() {
    SdkFacade<AppUserManager>::Awake();
    CreateAntiAddiction();
    MsgDispatcher::AddEventListener(GlobalEventType::HttpServerErrorCode,
                                    MsgDispatcher::EventHandler(this, &AppUserManager::OnHttpServerErrorCode));
}

void AppUserManager::OnDestroy() {
    // The handler is built from the same object and method as in Awake, so that it names the same
    // registration; it is removed before the base class tears down.
    MsgDispatcher::RemoveEventListener(GlobalEventType::HttpServerErrorCode,
                                       MsgDispatcher::EventHandler(this, &AppUserManager::OnHttpServerErrorCode));
    SdkFacade<AppUserManager>::OnDestroy();
}

// Stored before the platform call, so an answer arriving inside it finds the callback. A new call
// replaces one still waiting.
void AppUserManager::LoginComStatic_Override(int32_t inOrOut, LoginCallBackType callback) {
    LoginCallBack = std::move(callback);
    LoginComStatic(inOrOut);
}

// The returned id is the subscriber's only handle for removal. Ids count upwards, so a removed one
// is not handed out again.
int AppUserManager::AddSDKLoginOutUserOver(std::function<void()> subscriber) {
    const int id = ++nextSubscriber_;
    m_serverLoginUserOver.emplace(id, std::move(subscriber));
    return id;
}

void AppUserManager::RemoveSDKLoginOutUserOver(int id) { m_serverLoginUserOver.erase(id); }

bool AppUserManager::OnMessage(const std::string& method, const std::string& arg) {
    using Callback = void (AppUserManager::*)(const std::string&);
    // The texts are the names the platform sends and must match exactly. The table is built on the
    // first call and shared afterwards.
    static const std::map<std::string, Callback, std::less<>> callbacks = {
        {"loginCallback", &AppUserManager::loginCallback},
        {"serverLoginResultCallBack", &AppUserManager::serverLoginResultCallBack},
        {"serverLoginStateExitCallBack", &AppUserManager::serverLoginStateExitCallBack},
        {"serverLoginUserOverCallBack", &AppUserManager::serverLoginUserOverCallBack},
    };
    const auto it = callbacks.find(method);
    if (it == callbacks.end()) return false;
    (this->*(it->second))(arg);
    return true;
}

void AppUserManager::loginCallback(const std::string& data) {
    CLog::SDKLog("Login:收到登陆回调" + Util::RedactedPayload(data));
    const CallbackData payload(data);
    int32_t code = 0;
    std::string userInfo;
    // A payload that is no object still goes on, with code 0 and empty user info, so the procedure
    // and the waiting callback get an answer.
    if (payload.IsObject()) {
        code = payload.Int("code");
        userInfo = payload.Text("userInfo");
    } else {
        Engine::Debug::LogWarning("登录回调数据解析异常 len=" + std::to_string(data.size()));
    }
    if (LoginProcedure) {
        LoginProcedure->loginCallback(code, userInfo);
    } else {
        Engine::Debug::LogWarning("登录流程为null");
    }
    // One-shot: cleared after it ran (a copy runs, so it may replace itself).
    if (LoginCallBack) {
        LoginCallBackType callback = LoginCallBack;
        callback(code, userInfo);
    }
    LoginCallBack = nullptr;
}

// The kind is type * 10 + subType: type 2 with subType 1 gives 21 and so "2", type 5 with subType
// 0 gives 50 and so "0", the guest. An unlisted kind has no value.
SdkText AppUserManager::AccountKindType(int32_t kind) {
    switch (kind) {
        case 21: return std::string("2");
        case 22: return std::string("1");
        case 23: return std::string("7");
        case 26: return std::string("5");
        case 27: return std::string("8");
        case 28: return std::string("11");
        case 50: return std::string("0");
        default: return std::nullopt;
    }
}

// The payload only tells the outcome. For type 1 the user record is fetched by a separate call,
// parsed and handed to the login procedure; any other type is passed on without a user.
void AppUserManager::serverLoginResultCallBack(const std::string& data) {
    CLog::SDKLog("Login:收到3.0登陆回调" + Util::RedactedPayload(data));
    const int32_t type = CallbackData(data).Int("type");
    if (type != 1) {
        if (LoginProcedure) LoginProcedure->loginCallback3p0(type, nullptr);
        return;
    }
    const SdkText userText = ServerLoginGetUserInfoStatic();
    std::optional<SDKLoginInfo> info;
    // Only text that passes DataParse reaches the JSON reader; a missing text or a failed parse
    // leaves info empty.
    if (userText && Util::DataParse(*userText)) info = Engine::JsonUtility::FromJson<SDKLoginInfo>(*userText);
    if (!info) {
        // Without a readable record there is nobody to log in.
        CLog::Error("Login:登录异常，SDK返回的用户信息无法解析 len=" + std::to_string(userText.value_or("").size()));
        // Type 0 replaces the platform's 1, so the procedure does not take this for a login.
        if (LoginProcedure) LoginProcedure->loginCallback3p0(0, nullptr);
        return;
    }
    CLog::Log("Login:解析SDK用户信息");
    LoginUserData user;
    // Only the first account decides the type. With an empty list the type stays unset, but the
    // login still goes on with the ids below.
    if (!info->accountInfo.empty()) {
        const AccountInfo& first = info->accountInfo.front();
        user.type = AccountKindType(first.type * 10 + first.subType);
    } else {
        CLog::Error("Login:登录异常，SDK返回的accountInfo账号信息为空");
    }
    user.userId = info->userId;
    user.deviceId = info->userInfo.deviceId;
    // Must follow the assignment of userId above, which would otherwise overwrite the device id.
    if (user.type && *user.type == "0") {
        CLog::Log("Login:当前账号是游客，设备ID作为userid");
        user.userId = user.deviceId;
    }
    // The ids are the player's: the line keeps their place, not their values.
    CLog::Log("Login:登录用户信息 type[" + user.type.value_or("") + "]  userId[]  deviceId[]");
    // The record is a local: the procedure has to copy what it wants to keep before it returns.
    if (LoginProcedure) LoginProcedure->loginCallback3p0(1, &user);
}

// The result tells the caller whether data was cleared; the callback name serves only the warning.
bool AppUserManager::ClearLocalDataInServerMode(const char* callback) {
    if (!IsUseServer()) {
        Engine::Debug::LogWarning(std::string(callback) + ": 非登录服务器模式，不清除本地数据");
        return false;
    }
    FileCryptoHelper::ClearLocalData();
    return true;
}

void AppUserManager::serverLoginStateExitCallBack(const std::string&) {
    CLog::GFDefaultLog("收到登出回调：serverLoginStateExitCallBack");
    // Quits only after a clear; outside server mode the app keeps running with its data.
    if (ClearLocalDataInServerMode("serverLoginStateExitCallBack")) Engine::Application::Quit();
}

// Subscribers run first, then the login procedure, and local data is cleared last, so both still
// run before it goes. Unlike the exit callback, this one does not quit.
void AppUserManager::serverLoginUserOverCallBack(const std::string&) {
    CLog::GFDefaultLog("收到注销回调：serverLoginUserOverCallBack");
    // Iterating over a copy lets a subscriber add or remove entries safely: one removed during the
    // loop still runs this time, one added waits for the next.
    const auto subscribers = m_serverLoginUserOver;
    for (const auto& [id, subscriber] : subscribers)
        if (subscriber) subscriber();
    if (LoginProcedure) LoginProcedure->SdkLinginOutCallBack();
    ClearLocalDataInServerMode("serverLoginUserOverCallBack");
}

void AppUserManager::OnHttpServerErrorCode(ObjectArray* args) {
    if (!args || args->size() < 2) return;
    int32_t code = 0;
    // std::any_cast matches the exact type only, so the code is tried as both integer widths; any
    // other type is ignored.
    if (const auto* i = std::any_cast<int32_t>(&args->at(0))) {
        code = *i;
    } else if (const auto* l = std::any_cast<int64_t>(&args->at(0))) {
        code = static_cast<int32_t>(*l);
    } else {
        return;
    }
    if (std::find(std::begin(kLoginInvalidCodes), std::end(kLoginInvalidCodes), code) == std::end(kLoginInvalidCodes))
        return;
    // Set before the procedure is told, and also without one, so the state is not lost when no
    // procedure is installed.
    ILoginProcedure::IsLoginInvalid = true;
    if (LoginProcedure) {
        // Both overloads run for one event, the plain one first, so an implementation of both must
        // expect two calls.
        LoginProcedure->LoginInvalid();
        LoginProcedure->LoginInvalid(code);
    }
}

}  // namespace GameFramework
