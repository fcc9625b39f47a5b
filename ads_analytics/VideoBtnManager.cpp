/*
 * Keeps one shared map of button rows and fills it on demand. Every lookup passes through
 * LoadVideoBtnData, which returns at once while loaded_ is set; SetVideoBtnData sets that flag
 * too, so a table handed in by the game is not replaced by the configuration's rows.
 */
#include "ads_analytics/VideoBtnManager.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "data/config/ConfigRead.h"

namespace GameFramework {

VideoBtnManager::Row VideoBtnManager::GetVideoBtnData(int32_t id) {
    LoadVideoBtnData();
    // An id can be present with a null row; that counts as not found.
    if (const Row* row = table_->Find(id); row && *row) return *row;
    CLog::ReleaseLog("未找到视频按钮数据===[" + std::to_string(id) + "]");
    return nullptr;
}

void VideoBtnManager::SetVideoBtnData(std::shared_ptr<VideoBtnTable> table) {
    if (!table) {
        CLog::Error("videoBtn:SetVideoBtnData got no table; the table is empty");
        table = std::make_shared<VideoBtnTable>();
    }
    table_ = std::move(table);
    loaded_ = true;
}

void VideoBtnManager::LoadVideoBtnData() {
    if (loaded_) return;
    // Returning with loaded_ still false lets a later lookup try again.
    if (!ConfigRead::configRes && !AppSetting::UseNewRes()) {
        CLog::Error("videoBtn:配置文件AB资源为null");
        return;
    }
    CLog::Log("videoBtn:读取视频按钮数据");
    auto table = std::make_shared<VideoBtnTable>();
    if (std::optional<std::vector<VideoBtnData>> rows = ConfigRead::readConfigList<VideoBtnData>("VideoBtnConfig")) {
        table->reserve(rows->size());
        for (VideoBtnData& row : *rows) {
            // Copied before the row is moved from, since the key is still needed.
            const int32_t id = row.id;
            if (table->ContainsKey(id)) {
                CLog::Error("表[视频表]中有相同键(" + std::to_string(id) + ")");
                continue;
            }
            table->TryAdd(id, std::make_shared<VideoBtnData>(std::move(row)));
        }
    }
    table_ = std::move(table);
    loaded_ = true;
}

void VideoBtnManager::ResetForTests() {
    table_ = std::make_shared<VideoBtnTable>();
    loaded_ = false;
}

}  // namespace GameFramework
