/*
 * Answers what build and platform the game runs on, derives the folders and addresses its
 * resources come from, and loads ProjectSetting.json. Resource paths flow from MineGameName
 * through GameFolder, which translates and checks the name, into the path builders; a refused name
 * makes those builders return an empty string. On RPWebGL_DY with a remote address set, two of the
 * builders switch to that address. Language numbers from the file stay raw until VerifyLangValue
 * accepts them.
 */
#include "core/settings/AppSetting.h"

#include <filesystem>

#include "core/log/CLog.h"
#include "core/settings/KeywordEncryption.h"
#include "core/settings/PathComponent.h"
#include "core/util/Utility.h"
#include "platform/Application.h"
#include "platform/JsonUtility.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"

namespace GameFramework {

const char* ToString(EReleasePlatform p) {
    // Without a default label a compiler can warn when a new enumerator is missing here. A value
    // outside the enumerators falls through to the "None" at the end.
    switch (p) {
        case EReleasePlatform::None: return "None";
        case EReleasePlatform::RPAndroid: return "RPAndroid";
        case EReleasePlatform::RPGoogle: return "RPGoogle";
        case EReleasePlatform::RPIOS: return "RPIOS";
        case EReleasePlatform::RPWebGL: return "RPWebGL";
        case EReleasePlatform::RPWebGL_WX: return "RPWebGL_WX";
        case EReleasePlatform::RPWebGL_DY: return "RPWebGL_DY";
    }
    return "None";
}

const char* ToString(MineGameModel m) {
    switch (m) {
        case MineGameModel::None: return "None";
        case MineGameModel::LevelModel: return "LevelModel";
        case MineGameModel::InterminableModel: return "InterminableModel";
        case MineGameModel::PVPModel: return "PVPModel";
        case MineGameModel::Customize: return "Customize";
    }
    return "None";
}

std::string AppSetting::MineGameName() {
    // Derived once and then kept; an empty result is not remembered, so the next call tries again.
    if (mineGameName_.empty()) {
        // The app's folder name: the second-last piece of the data-folder path; a
        // path of one piece gives that piece, an empty path nothing.
        const std::string& data = Engine::Application::dataPath();
        std::vector<std::string> pieces;
        size_t start = 0;
        for (;;) {
            const size_t slash = data.find('/', start);
            pieces.push_back(data.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        // "/work/MyGame/Assets" splits into "", "work", "MyGame" and "Assets", which gives
        // "MyGame". A trailing slash adds an empty last piece, so "MyGame/Assets/" gives "Assets".
        if (pieces.size() >= 2)
            mineGameName_ = pieces[pieces.size() - 2];
        else
            mineGameName_ = pieces.empty() ? std::string() : pieces.back();
    }
    return mineGameName_;
}

std::string AppSetting::PlatformName() {
    // The null check matters because building a std::string from a null pointer is undefined
    // behaviour.
    const char* name = Utility::GetPlatformName();
    return name ? name : std::string();
}

std::string AppSetting::DataPath() { return Engine::Application::dataPath() + "/"; }

std::string AppSetting::PersistentDataPath() {
    return Engine::Application::persistentDataPath() + "/" + PlatformName() + "/";
}

std::string AppSetting::PersistentDataURL() { return "file:///" + PersistentDataPath(); }

// The single gate between the game name and the file system: the translated name must pass as one
// path component. Callers must treat the empty string as a refusal and not join it into a path.
std::string AppSetting::GameFolder() {
    const std::string folder = KeywordEncryption::GetValue(MineGameName());
    if (!IsSafePathComponent(folder)) {
        CLog::Error("游戏文件夹名称不合法，已拒绝：[" + folder + "]");
        return std::string();
    }
    return folder;
}

std::string AppSetting::StreamingAssetsPath() {
    const std::string folder = GameFolder();
    // Joining an empty folder would yield a path to the platform folder itself, so the refusal is
    // passed on instead.
    if (folder.empty()) return std::string();
    return Engine::Application::streamingAssetsPath() + "/" + PlatformName() + "/" + folder + "/";
}

std::string AppSetting::ABStreamingAssetsPath() {
    // The platform test comes first, so on other platforms IsDYResMode_Web is not called from here
    // and its one-time log flag stays untouched.
    if (ePlatformType_ == EReleasePlatform::RPWebGL_DY && IsDYResMode_Web()) {
        const std::string folder = GameFolder();
        if (folder.empty()) return std::string();
        return Webgl_dy_RemoteURL + "/" + PlatformName() + "/" + folder + "/";
    }
    return StreamingAssetsPath();
}

std::string AppSetting::StreamingAssetsURL() {
    if (ePlatformType_ == EReleasePlatform::RPWebGL_DY && IsDYResMode_Web()) {
        const std::string folder = GameFolder();
        if (folder.empty()) return std::string();
        return Webgl_dy_RemoteURL + "/" + PlatformName() + "/" + folder + "/";
    }
    return StreamingAssetsPath();
}

std::string AppSetting::ExportResBaseDir() {
    std::error_code ec;
    // Resolved against the current working directory, so the result changes with it. The
    // error_code overload reports failure through an empty path instead of throwing, and the
    // function then returns an empty string.
    std::string full = std::filesystem::absolute("ProtoConfig/Product/AssetBundles/", ec).string();
    for (char& c : full)
        if (c == '\\') c = '/';
    return full;
}

bool AppSetting::IsXYXNativeMode() {
    const bool on = ePlatformType_ == EReleasePlatform::RPWebGL_DY;
    // The flag is set by the first call whatever the answer, so that call alone decides whether
    // the line is logged; later calls just return the current value.
    if (!xyxLogged_) {
        xyxLogged_ = true;
        if (on) CLog::Log(LogTAG::GameTAG1, "启动抖音Native模式,SDK接口将转入小游戏DYISDK");
    }
    return on;
}

bool AppSetting::IsDYResMode_Web() {
    // Needs both the platform and a non-empty remote address, since the path builders prefix their
    // result with that address.
    const bool on = ePlatformType_ == EReleasePlatform::RPWebGL_DY && !Webgl_dy_RemoteURL.empty();
    if (!dyResLogged_) {
        dyResLogged_ = true;
        if (on) CLog::Log(LogTAG::GameTAG1, "抖音Native模式，资源选择放在云存储");
    }
    return on;
}

bool AppSetting::IsXYXEnvironment() {
    // Logs on each call, unlike the two queries above, which makes it a poor fit for per-frame
    // code.
    Engine::Debug::Log(std::string("当前环境：") + ToString(ePlatformType_));
    return ePlatformType_ == EReleasePlatform::RPWebGL_DY;
}

// Only records the name; an empty name is stored for the mini-game player.
void AppSetting::SetCultureBasedOnSetting() { cultureName_ = isMiniGamePlayer_ ? std::string() : "en-US"; }

Engine::Routine AppSetting::LoadProjectSetting() {
    if (projectSettingLoaded_) co_return;
    auto request = Engine::WebRequest::Get(Engine::Application::streamingAssetsPath() + "/ProjectSetting.json");
    co_await request->SendWebRequest();
    // Set once the request has finished, before its result is looked at, so a failed or malformed
    // load is not repeated by later calls. PSetting keeps its previous value in those cases.
    projectSettingLoaded_ = true;
    if (request->result() != Engine::WebRequestResult::Success) {
        CLog::Warning("工程设置：" + request->error());
        co_return;
    }
    auto file = Engine::JsonUtility::FromJson<ProjectSettingFile>(request->text());
    if (!file) {
        // Not a JSON object: the same outcome as an unreadable file.
        CLog::Warning(std::string("工程设置：") + "ProjectSetting.json is not a JSON object");
        co_return;
    }
    // Filled completely before it is assigned to PSetting, so readers do not meet a half-filled
    // record. The numbers are copied unchecked; the typed DefaultLang and LangLibrary are set by
    // VerifyLangValue.
    auto setting = std::make_shared<ProjectSetting>();
    setting->langLibrary = file->langLibrary;
    setting->defaultLang = file->defaultLang;
    PSetting = std::move(setting);
}

void AppSetting::ResetForTests() {
    ePlatformType_ = EReleasePlatform::None;
    releasePlatform_ = EReleasePlatform::RPAndroid;
    isReleaseAB_ = false;
    isMiniGamePlayer_ = false;
    // Clearing the cached name makes the next MineGameName derive it from the data path again.
    mineGameName_.clear();
    gameCode_.clear();
    mineGameModel_ = MineGameModel::None;
    mineGameModelName_ = "None";
    useNewRes_ = isGameColletion_ = autoSaveData_ = isSmallPackage_ = unt_ = false;
    // With these flags down, the next LoadProjectSetting sends a request again and the one-time
    // log lines can appear once more.
    projectSettingLoaded_ = xyxLogged_ = dyResLogged_ = false;
    cultureName_.clear();
    IsIgnoreSDK = IsVersionPackage = false;
    Webgl_dy_RemoteURL.clear();
    DynamicABFile.clear();
    DynamicABFileList.clear();
    IsPortrait = false;
    isHeightCtrWidthFixedWidth = true;
    IsBangs = false;
    BangsPixel = 0;
    appBuildTestApkVer.clear();
    PSetting.reset();
}

bool ProjectSetting::VerifyLangValue() {
    if (defaultLang < 0 || defaultLang > 14) {
        CLog::Log(LogTAG::GameTAG1, "DefaultLang格式错误");
        return false;
    }
    // -1 is accepted beside the range 1 to 32766, while 0 is refused.
    if (langLibrary != -1 && (langLibrary < 1 || langLibrary > 32766)) {
        CLog::Log(LogTAG::GameTAG1, std::string("LangLibrary格式错误") + std::to_string(langLibrary));
        return false;
    }
    // Both numbers are checked before either is stored, so a failure leaves the typed fields as
    // they were: defaultLang 3 with langLibrary 0 returns false and does not change DefaultLang.
    DefaultLang = static_cast<ELangType>(defaultLang);
    LangLibrary = static_cast<LocalELangLibrary>(langLibrary);
    return true;
}

}  // namespace GameFramework
