#include "net/DomainIsolationMgr.h"

#include <boost/json.hpp>
#include <stdexcept>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/AssetBundle.h"
#include "platform/JsonUtility.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace GameFramework {

namespace DomainIsolationDetail {

constexpr const char* kNotSupported = "当前渠道不支持框架控制域名隔离";

// The table of the resource's text: none for an empty text or a JSON null; throws
// with the reason when the text is no JSON object.
std::optional<GameDonmainInfo> ParseTable(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(text, ec);
    if (ec) throw std::runtime_error(ec.message());
    if (doc.is_null()) return std::nullopt;
    if (!doc.is_object()) throw std::runtime_error("the text is not a JSON object");
    GameDonmainInfo table;
    Engine::JsonUtility::FillFromObject(doc.get_object(), table);
    return table;
}

}  // namespace DomainIsolationDetail

void DomainIsolationMgr::LoadDomainCongfig() {
    isUse_ = false;
    donmainInfo_.reset();
    if (!AppSetting::IsXYXNativeMode()) return;
    isUse_ = true;
    try {
        CLog::Log("加载小游戏域名隔离文件");
        const auto asset = Engine::Resources::LoadText(DomainDefine::DomainFileName);
        if (!asset) throw std::runtime_error("the resource \"Domain\" is missing");
        const std::string& text = asset->text();
        if (text.empty())
            CLog::Error("完成加载小游戏域名隔离文件为空");
        else
            CLog::Log("完成加载域名隔离文件：" + text);
        donmainInfo_ = DomainIsolationDetail::ParseTable(text);
        if (donmainInfo_) donmainInfo_->Log(1);
    } catch (const std::exception& e) {
        CLog::Error(std::string("域名文件加载异常:") + e.what());
    }
}

void DomainIsolationMgr::LogDonmainInfo() {
    if (!isUse_) return;
    CLog::GFDefaultLog("LogDonmainInfo");
    if (donmainInfo_) donmainInfo_->Log(1);
}

const GameDonmainInfo::Game::Domains* DomainIsolationMgr::FindGameDomain(const std::string& gameKey,
                                                                          const std::string& bizKey) {
    if (!donmainInfo_) {
        CLog::Error("获取域名失败：域名集合为空");
        return nullptr;
    }
    const std::string biz = bizKey.empty() ? std::string(DomainDefine::DefaultBiz) : bizKey;
    for (const GameDonmainInfo::Game& game : donmainInfo_->game) {
        if (game.game_key != gameKey) continue;
        for (const GameDonmainInfo::Game::Domains& entry : game.domains)
            if (entry.biz == biz) return &entry;
    }
    CLog::Error("未找到[" + gameKey + "]游戏对应[" + biz + "]业务的游戏域名");
    return nullptr;
}

std::string DomainIsolationMgr::GetGameDonmain(const std::string& gameKey, const std::string& bizKey) {
    const auto* entry = FindGameDomain(gameKey, bizKey);
    return entry ? entry->domain : std::string();
}

std::pair<int, std::string> DomainIsolationMgr::GetGameDonmainPort(const std::string& gameKey,
                                                                   const std::string& bizKey) {
    const auto* entry = FindGameDomain(gameKey, bizKey);
    return entry ? std::pair<int, std::string>(entry->port, entry->protocol) : std::pair<int, std::string>(0, "");
}

std::optional<std::vector<std::string>> DomainIsolationMgr::GetSDKDomain(const std::vector<std::string>& keys) {
    if (!isUse_) {
        CLog::ReleaseLog(DomainIsolationDetail::kNotSupported);
        return std::nullopt;
    }
    if (!donmainInfo_) {
        CLog::Error("获取SDK公共域名失败：域名集合为空");
        return std::nullopt;
    }
    std::vector<std::string> domains;
    domains.reserve(keys.size());
    for (const std::string& key : keys) {
        const auto it = donmainInfo_->sdk.find(key);
        if (it != donmainInfo_->sdk.end()) {
            domains.push_back(it->second.domain);
        } else {
            CLog::Error("未找到[" + key + "]公共SDK对应域名");
            domains.emplace_back();
        }
    }
    return domains;
}

std::optional<std::vector<std::string>> DomainIsolationMgr::GetSDKDomain(const std::vector<XYXSDKBiz>& keys) {
    if (!isUse_) {
        CLog::ReleaseLog(DomainIsolationDetail::kNotSupported);
        return std::nullopt;
    }
    std::vector<std::string> names;
    names.reserve(keys.size());
    for (const XYXSDKBiz biz : keys) names.push_back(XYXSDKBizName(biz));
    return GetSDKDomain(names);
}

std::optional<std::string> DomainIsolationMgr::GetPubliish() {
    if (!isUse_) {
        CLog::ReleaseLog(DomainIsolationDetail::kNotSupported);
        return std::nullopt;
    }
    if (!donmainInfo_) {
        CLog::Error("获取主体隐私域名失败：域名信为空");
        return std::nullopt;
    }
    const GameDonmainInfo::Publish& publish = donmainInfo_->publish;
    CLog::Log("获取[" + publish.keyword + "]主体隐私域名[" + publish.domain + "]");
    return publish.domain;
}

std::optional<std::string> DomainIsolationMgr::GetCDN(const std::string& cdnKey) {
    if (!isUse_) {
        Engine::Debug::Log(DomainIsolationDetail::kNotSupported);
        return std::nullopt;
    }
    if (!donmainInfo_) {
        CLog::Error("获取CDN域名失败：域名信息为空");
        return std::nullopt;
    }
    if (cdnKey.empty()) {
        CLog::Error("获取CDN域名失败：CDNKey为空");
        return std::nullopt;
    }
    const auto it = donmainInfo_->cdn.find(cdnKey);
    if (it == donmainInfo_->cdn.end()) {
        CLog::Error("获取CDN域名失败：未找到对于的CDN地址配置");
        return std::string();
    }
    CLog::Log("获取CDN域名地址[" + it->second.domain + "]");
    return it->second.domain;
}

}  // namespace GameFramework
