#include "core/settings/GamePath.h"

#include <filesystem>
#include <memory>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/PathComponent.h"
#include "core/util/Utility.h"
#include "platform/Application.h"

namespace GameFramework {
namespace {
// Creates a folder with its missing parents; failures reach the caller as
// filesystem errors.
void CreateIfMissing(const std::string& path) {
    if (!std::filesystem::exists(path)) std::filesystem::create_directories(path);
}

// The game name as a folder name, or empty (with an error line) when it is not one
// plain path component.
std::string SafeGameName() {
    const std::string name = AppSetting::MineGameName();
    if (!IsSafePathComponent(name)) {
        CLog::Error("游戏名称不能作为文件夹名，已拒绝：[" + name + "]");
        return std::string();
    }
    return name;
}

}  // namespace

GamePath& GamePath::Instance() { return InstanceSlot<GamePath>::Get(); }

void GamePath::ResetForTests() { InstanceSlot<GamePath>::ResetForTests(); }

GamePath::GamePath() {
    if (!initialised_) InitPaths();
}

void GamePath::InitPaths() {
    if (initialised_) return;
    const std::string base = BaseFolder();
    rootPath_ = base + "LocalFile/";
    logPath_ = rootPath_ + "Log/";
    userDataPath_ = rootPath_ + "UserData/";
    assetsDataPath_ = rootPath_ + "AssetsData/";
    InitStreamingAssetsPath();
    CreateIfMissing(rootPath_);
    CreateIfMissing(logPath_);
    CreateIfMissing(userDataPath_);
    CreateIfMissing(assetsDataPath_);
    initialised_ = true;
}

std::string GamePath::BaseFolder() {
    const auto platform = Engine::Application::platform();
    if (platform == Engine::RuntimePlatform::Android || platform == Engine::RuntimePlatform::IPhonePlayer)
        return Engine::Application::persistentDataPath() + "/";
    const std::string& data = Engine::Application::dataPath();
    const size_t slash = data.rfind('/');
    return slash == std::string::npos ? data : data.substr(0, slash + 1);
}

std::string GamePath::UserFolderName(const std::string& userId) {
    if (userId.empty() || IsSafePathComponent(userId)) return userId;
    // "@" never appears in a safe id, so a mapped name never meets a kept one.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = "@";
    if (userId.size() * 2 + 1 <= kMaxComponentLength) {
        for (unsigned char c : userId) {
            name.push_back(kHex[c >> 4]);
            name.push_back(kHex[c & 15]);
        }
    } else {
        name += Utility::Verifier::GetMD5(reinterpret_cast<const uint8_t*>(userId.data()), userId.size());
    }
    // The mapped name gives the id back (its hex, or a digest of it): only the length is logged.
    CLog::Error("用户ID不能直接作为文件夹名，已改用其编码 len=" + std::to_string(userId.size()));
    return name;
}

void GamePath::InitStreamingAssetsPath() {
    using Engine::RuntimePlatform;
    const auto& data = Engine::Application::dataPath();
    switch (Engine::Application::platform()) {
        case RuntimePlatform::Android: streamingAssetsPath_ = "jar:file://" + data + "!/assets"; break;
        case RuntimePlatform::IPhonePlayer: streamingAssetsPath_ = "file://" + data + "/Raw"; break;
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::OSXPlayer: streamingAssetsPath_ = data + "/StreamingAssets"; break;
        case RuntimePlatform::WindowsPlayer:
            streamingAssetsPath_ = "file://" + Engine::Application::streamingAssetsPath();
            break;
        default: streamingAssetsPath_ = Engine::Application::streamingAssetsPath(); break;
    }
}

void GamePath::ReshMineGameDataPath() {
    const std::string game = SafeGameName();
    if (game.empty()) {
        mineGameDataBasePath_.clear();
        mineGameDataPath_.clear();
        return;
    }
    mineGameDataBasePath_ = rootPath_ + game + "/";
    const std::string user = UserFolderName(LoginUserIdQuery ? LoginUserIdQuery() : std::string());
    mineGameDataPath_ = mineGameDataBasePath_;
    if (!user.empty()) mineGameDataPath_ += user + "/";
}

void GamePath::FindMineGamePath() {
    ReshMineGameDataPath();
    if (mineGameDataBasePath_.empty()) return;
    CreateIfMissing(mineGameDataPath_);
    CreateIfMissing(mineGameDataBasePath_);
    InitPatchPaths();
}

void GamePath::InitPatchPaths() {
    const std::string game = SafeGameName();
    if (game.empty()) return;
    patchMainfestPath_ = assetsDataPath_ + game + "/";
    patchAseetsPath_ = assetsDataPath_ + game + "/Data/";
    CreateIfMissing(patchMainfestPath_);
    CreateIfMissing(patchAseetsPath_);
}

void GamePath::CreateUserFolder(const std::string& userId) {
    if (userId.empty()) {
        CLog::GFDefaultLog("创建用户文件夹失败，用户ID为空");
        return;
    }
    const std::string game = SafeGameName();
    if (game.empty()) return;
    CreateIfMissing(rootPath_ + game + "/" + UserFolderName(userId) + "/");
}

std::string GamePath::GetXcodeIosPath() {
    if (Engine::Application::platform() != Engine::RuntimePlatform::IPhonePlayer) {
        CLog::Warning("当前平台不是IOS，此方法返回null");
        return std::string();
    }
    return std::string();
}

}  // namespace GameFramework
