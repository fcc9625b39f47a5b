#include "net/DomainIsolationMgr.h"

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

}  // namespace GameFramework
