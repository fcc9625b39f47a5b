#include "resources/bundles/VersionMondule.h"

#include <charconv>
#include <optional>
#include <vector>

#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GamePackQueries.h"
#include "core/settings/KeywordEncryption.h"
#include "core/util/StringTools.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"
#include "resources/queued/ResourcesModule.h"
#include "serialization/files/FileManager.h"

namespace GameFramework {
namespace {

// The list deciphered under the file key; none (and an error line) when the bytes
// do not decipher.
std::optional<std::string> DecryptedText(const std::vector<uint8_t>& bytes) {
    try {
        return Tools::FileManager::Instance().DecryptString(std::span<const uint8_t>(bytes.data(), bytes.size()));
    } catch (const std::exception& e) {
        CLog::Error(std::string("清单文件解密失败：") + e.what());
        return std::nullopt;
    }
}

}  // namespace

void VersionMondule::Init(const ObjectArray& /*args*/) {
    if (IsInitialized) {
        CompleteInit();
        return;
    }
    if (AppSetting::UseNewRes()) {
        CompleteInit();
        return;
    }
    UpdateManager::Instance().StartCoroutine(LoadBundleListRoutine());
}

Engine::Routine VersionMondule::LoadBundleListRoutine() {
    co_await KeywordEncryption::LoadKeywordTable();
    co_await AppSetting::LoadProjectSetting();
    if (GamePackQueries::AwaitLoadGameInfo) co_await GamePackQueries::AwaitLoadGameInfo();
    const std::string game = AppSetting::MineGameName();
    const GPAssetPackType packType =
        GamePackQueries::GetGameAssetType ? GamePackQueries::GetGameAssetType(game) : GPAssetPackType::Disable;
    if (packType == GPAssetPackType::Disable) {
        co_await Engine::NextFrame{};
        if (auto cached = servicesByGame_.find(game); cached != servicesByGame_.end()) {
            loadedServices_ = cached->second;
            FinishInit();
        } else {
            UpdateManager::Instance().StartCoroutine(ReadStreamingListRoutine());
        }
        co_return;
    }
    CLog::GFDefaultLog("资源进行了谷歌资源分包");
    co_await Engine::WaitForSeconds{0.5f};
    std::string packPath = GamePackQueries::GetGoogleAssetPath ? GamePackQueries::GetGoogleAssetPath(game) : "";
    if (packPath.empty()) {
        CLog::Error("谷歌资源未下载完成");
        if (GamePackQueries::ShowToast) GamePackQueries::ShowToast("警告：谷歌资源未下载完成");
        co_return;
    }
    std::string text;
    if (packType == GPAssetPackType::InstallTime) {
        // Only the leading "assets" segment of the pack path is the app's assets folder.
        if (packPath == "assets" || packPath.rfind("assets/", 0) == 0)
            packPath = Engine::Application::streamingAssetsPath() + packPath.substr(6);
        const std::string address = packPath + "/ABFiles.txt";
        CLog::GFDefaultLog("开始加载谷歌分包资源abfile文件:" + address);
        auto request = Engine::WebRequest::Get(address);
        co_await request->SendWebRequest();
        if (request->result() != Engine::WebRequestResult::Success)
            CLog::Error("加载谷歌资源abfile错误：" + request->error());
        else
            text = DecryptedText(request->data()).value_or(std::string());
    } else {
        const std::string path = packPath + "/ABFiles.txt";
        CLog::GFDefaultLog("开始读取abfile文件Ondemand:" + path);
        try {
            text = Tools::FileManager::Instance().ReadFilByEncrypt(path);
        } catch (const std::exception& e) {
            CLog::Error(std::string("清单文件解密失败：") + e.what());
        }
    }
    if (text.empty()) {
        CLog::Error("谷歌资源abfile文件为空");
        co_return;
    }
    if (AppSetting::UseNewRes()) co_return;
    auto services = std::make_shared<SandboxBundleServices>(text, packPath, packType);
    if (!services->manifest()) co_return;  // the malformed list has its error line
    ResourcesModule::bundleServices = services;
    IsInitialized = true;
    CLog::GFDefaultLog("初始化VersionMondule完成");
    CompleteInit();
}

Engine::Routine VersionMondule::ReadStreamingListRoutine() {
    for (const auto& [game, file] : AppSetting::DynamicABFileList) CLog::Log("gameName[" + game + "] abfile[" + file + "]");
    const std::string game = AppSetting::MineGameName();
    std::string address = AppSetting::StreamingAssetsURL() + AppSetting::ABFiles;
    if (AppSetting::IsDYResMode_Web()) {
        if (auto it = AppSetting::DynamicABFileList.find(game); it != AppSetting::DynamicABFileList.end()) {
            CLog::Log("DynamicABFileList=" + it->second);
            address = AppSetting::StreamingAssetsURL() + it->second;
        } else if (!AppSetting::DynamicABFile.empty()) {
            CLog::Log("DynamicABFile=" + AppSetting::DynamicABFile);
            address = AppSetting::StreamingAssetsURL() + AppSetting::DynamicABFile;
        }
    }
    CLog::ReleaseLog("StreamingABFiles" + address);
    auto request = Engine::WebRequest::Get(address);
    co_await request->SendWebRequest();
    if (request->result() != Engine::WebRequestResult::Success) {
        CLog::Error("加载ABFileStreaming错误：" + request->error());
        co_return;
    }
    std::string text;
    if (AppSetting::IsReleaseAB()) {
        auto plain = DecryptedText(request->data());
        if (!plain) co_return;  // the error line is written
        text = std::move(*plain);
        CLog::ReleaseLog("ABFileStreaming正式：");
    } else {
        text = request->text();
        CLog::ReleaseLog("ABFileStreaming测试：");
    }
    auto services = std::make_shared<StreamingBundleServices>();
    if (!services->ReadStreamingPatchManifest(text)) co_return;  // the malformed list has its error line
    loadedServices_ = services;
    if (servicesByGame_.count(game))
        CLog::Warning("已经缓存了ABFile文件，又重新加载了一遍");
    else
        servicesByGame_.emplace(game, services);
    FinishInit();
}

void VersionMondule::FinishInit() {
    if (!AppSetting::UseNewRes()) {
        GameFrameEntry::GetModule<ResourcesModule>();
        ResourcesModule::bundleServices = loadedServices_;
    }
    IsInitialized = true;
    CLog::GFDefaultLog("初始化VersionMondule完成");
    CompleteInit();
}

Engine::Routine VersionMondule::TestReadListRoutine(std::string folder) {
    const std::string address = "file://" + folder + "/ABFiles.txt";
    CLog::ReleaseLog("测试WebRequest加载,abFiles=" + address);
    auto request = Engine::WebRequest::Get(address);
    co_await request->SendWebRequest();
    if (request->result() != Engine::WebRequestResult::Success) {
        Engine::Debug::Log(request->error());
    } else if (AppSetting::IsReleaseAB()) {
        if (DecryptedText(request->data())) Engine::Debug::Log("ABFilePersistent正式：");
    } else {
        Engine::Debug::Log("ABFilePersistent测试：");
    }
}

std::string ABResFile::GetFileString() const {
    return File + "|" + MD5 + "|" + std::to_string(Size) + "|" + (isStreaming ? "True" : "False") + "|" +
           std::to_string(Version);
}

ABResInfo::ABResInfo(std::string_view text, bool isStreaming) {
    auto split = [](std::string_view s, char sep) {
        return StringTools::SplitStr(s, sep).value_or(std::vector<std::string>{std::string()});
    };
    auto number = [](std::string_view s, auto& out) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size();
    };
    const auto lines = split(text, '\n');
    const auto header = split(lines.front(), '|');
    if (!number(header[0], Version)) {
        CLog::Error("ABResInfo: 版本号格式错误");
        return;
    }
    if (header.size() > 1) VersionData = std::string(header[1]);
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto f = split(lines[i], '|');
        if (f.size() < 4) continue;
        ABResFile e;
        e.File = std::string(f[0]);
        e.ObfuscatorName = std::string(f[1]);
        e.MD5 = std::string(f[2]);
        if (!number(f[3], e.Size) || dicFileInfo.count(e.File)) {
            CLog::Error("ABResInfo: 第" + std::to_string(i + 1) + "行格式错误");
            dicFileInfo.clear();
            return;
        }
        e.isStreaming = isStreaming;
        e.Version = isStreaming ? Version : 0;
        std::string key = e.File;
        dicFileInfo.emplace(std::move(key), std::move(e));
    }
}

}  // namespace GameFramework
