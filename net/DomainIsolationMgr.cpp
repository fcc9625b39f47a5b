#include "net/DomainIsolationMgr.h"

#include <boost/json.hpp>
#include <stdexcept>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/AssetBundle.h"
#include "platform/Resources.h"

namespace GameFramework {

void DomainIsolationMgr::LoadDomainCongfig() {
    if (!AppSetting::IsXYXNativeMode()) return;
    table_.clear();
    try {
        const auto asset = Engine::Resources::LoadText("Domain");
        if (!asset) throw std::runtime_error("Domain is missing");
        table_ = asset->text();
        CLog::NetLog("Domain", table_);
    } catch (const std::exception& e) {
        table_.clear();
        CLog::Error(std::string("域名文件加载异常:") + e.what());
    }
}

namespace {

const boost::json::string* StringIn(const boost::json::object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? &v->get_string() : nullptr;
}

}  // namespace

std::string DomainIsolationMgr::GetGameDonmain(const std::string& gameKey, const std::string& bizKey) {
    boost::system::error_code ec;
    const boost::json::value doc = table_.empty() ? boost::json::value() : boost::json::parse(table_, ec);
    if (ec || !doc.is_object()) {
        CLog::Error("获取域名失败：域名集合为空");
        return {};
    }
    const std::string biz = bizKey.empty() ? std::string("default") : bizKey;
    const auto* games = doc.get_object().if_contains("game");
    if (games && games->is_array()) {
        for (const auto& game : games->get_array()) {
            if (!game.is_object()) continue;
            const auto* key = StringIn(game.get_object(), "game_key");
            if (!key || *key != gameKey) continue;
            const auto* domains = game.get_object().if_contains("domains");
            if (!domains || !domains->is_array()) continue;
            for (const auto& entry : domains->get_array()) {
                if (!entry.is_object()) continue;
                const auto* entryBiz = StringIn(entry.get_object(), "biz");
                if (!entryBiz || *entryBiz != biz) continue;
                const auto* domain = StringIn(entry.get_object(), "domain");
                return domain ? std::string(*domain) : std::string();
            }
        }
    }
    CLog::Error("未找到[" + gameKey + "]游戏对应[" + biz + "]业务的游戏域名");
    return {};
}

}  // namespace GameFramework
